#pragma once

#include <QString>

namespace tome {

class Connection;

// The layout of the catalogue database, its first contents and the test that
// a file really is one.
namespace catalogue {

inline constexpr int kSchemaVersion = 1;

// Creates the tables, indexes and the counter row in an empty database.
void createSchema(Connection& connection);

// Creates a new, empty catalogue file keyed with the password. Refuses to
// touch a file that already exists.
void createCatalogueFile(const QString& path, const QString& password);

// Throws DbError unless the open database holds the six tables with their
// columns and the counter row. Reads only.
void verifyCatalogue(Connection& connection);

} // namespace catalogue
} // namespace tome
