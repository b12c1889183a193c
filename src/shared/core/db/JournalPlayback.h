#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace tome::catalogue {

// What SQLite would write into the database if it played the rollback
// journal back, read by the rules of its own playback: the header (magic
// number, record count, checksum seed, the database's size in pages before
// the change, sector size, page size), then the page records (page number,
// the page as it was, checksum) segment by segment, each segment starting
// with a header of its own on a sector boundary. Playback stops at the first
// record that is cut short, names page 0, or whose checksum does not hold;
// a record of a page past the old size is passed over.
struct JournalPlayback {
    // A journal SQLite would play back: the magic number is there.
    bool hot = false;
    // Its header's sizes are ones SQLite accepts; otherwise the open fails
    // without a page put back.
    bool accepted = false;
    // The size of the pages the journal holds.
    quint32 pageSize = 0;
    // The size, in pages, the database is cut or grown to before any page
    // is put back.
    quint32 pagesBefore = 0;
    // Where in the journal the content of each page that would be put back
    // starts. Records are written in turn, so of two records of one page the
    // later one is what the database ends up with.
    QHash<quint32, qint64> pageAt;
    // For each record of page 1 that would be put back, its first 16 bytes:
    // in an encrypted catalogue, the salt of the catalogue it was taken from.
    QList<QByteArray> firstPageStarts;
};

JournalPlayback readPlayback(const QString& journal);

} // namespace tome::catalogue
