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

// Throws DbError unless SQLite's PRAGMA quick_check finds the open database
// sound.
void quickCheck(Connection& connection);

// Throws DbError unless the file, read exactly as it lies, opens with the
// password and is a sound catalogue: the six tables, the counter row and a
// clean quick_check. Writes nothing.
void checkCatalogueFile(const QString& path, const QString& password);

} // namespace catalogue
} // namespace tome
