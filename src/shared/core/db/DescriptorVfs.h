#pragma once

#include <QByteArray>

// SQLite on a file known only by an open descriptor: a copy being staged has
// no name yet, and a chosen file is read through the descriptor it was
// checked on, never again by a name that may meanwhile name another file.
namespace tome::db {

// The URI that opens the file behind `fd` (SQLITE_OPEN_URI). As it lies:
// read-only, without locks or a journal looked at. Otherwise read-write for
// a file no other program knows: the journal or write-ahead log a change
// needs is an anonymous temporary file, and none is ever looked for beside
// the file.
QByteArray descriptorUri(int fd, bool asItLies);

} // namespace tome::db
