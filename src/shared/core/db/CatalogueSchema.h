#pragma once

#include <functional>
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
// columns and the counter row, each an ordinary table (not a view or a
// virtual table of that name), and the programs' inserts can write each
// table. Reads only.
void verifyCatalogue(Connection& connection);

// Throws DbError unless SQLite's PRAGMA quick_check finds the open database
// sound.
void quickCheck(Connection& connection);

// Throws DbError unless the open database's own header accounts for every
// byte of its file of `fileSize` bytes: a file longer than its pages was
// not written by SQLite as it is. Reads page 1 only.
void verifyFileLength(Connection& connection, qint64 fileSize);

// Throws DbError unless SQLite's PRAGMA integrity_check finds the open
// database sound: besides quick_check's pages and records, every index
// agrees with its table. Reads every page; `pulse` runs often meanwhile.
void integrityCheck(Connection& connection, const std::function<void()>& pulse = {});

} // namespace catalogue
} // namespace tome
