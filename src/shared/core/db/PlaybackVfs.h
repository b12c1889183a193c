#pragma once

#include <QByteArray>
#include <QString>

// SQLite on a catalogue as playing back the hot journal beside it would
// leave it, without playing it back: the journal's pages over the file's,
// the whole cut or grown to the size the journal gives. Nothing is written,
// nothing is locked, and the journal is read by SQLite's own rules of
// playback (JournalPlayback). A journal record holds a page encrypted as the
// catalogue stores it, so SQLCipher reads the view as it would read the
// played-back file.
namespace tome::db {

// The URI (SQLITE_OPEN_URI, read-only) that opens the view of the database
// at `path`. The journal is read when SQLite opens it; one that SQLite
// would not play back fails the open.
QByteArray playbackUri(const QString& path);

} // namespace tome::db
