/*
 * Parses a rollback journal the way SQLite's playback would, recording where in the journal the
 * content of each page to be restored lies, without touching the database. The first header sets
 * hot, and then sets accepted if its sector and page sizes are powers of two within range.
 * Segments are then walked record by record, each one checked. Any stop returns the result with
 * what was gathered up to that point.
 */
#include "db/JournalPlayback.h"

#include <cstring>
#include <QFile>

namespace tome::catalogue {

namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr qsizetype kHeaderBytes = 28;
constexpr qsizetype kSaltBytes = 16;
// The page that holds SQLite's lock bytes is never written; a record of it
// ends the playback as page 0 does.
constexpr quint32 kLockByteOffset = 0x40000000;

// Journal fields are stored big-endian.
quint32 be32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// value & (value - 1) clears the lowest set bit, so it is zero only for a power of two: 4096
// passes, 3072 does not.
bool powerOfTwoWithin(quint32 value, quint32 low, quint32 high) {
    return value >= low && value <= high && (value & (value - 1)) == 0;
}

// The checksum of a page record: the segment's seed plus every 200th byte
// of the page, counted back from 200 bytes before its end.
quint32 recordChecksum(quint32 seed, const QByteArray& page) {
    // For a 1024-byte page, i runs 824, 624, 424, 224, 24, so five bytes are added to the seed.
    quint32 sum = seed;
    for (qsizetype i = page.size() - 200; i > 0; i -= 200)
        sum += quint32(static_cast<unsigned char>(page[i]));
    return sum;
}

} // namespace

JournalPlayback readPlayback(const QString& journal) {
    JournalPlayback playback;
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return playback;
    const qint64 size = file.size();
    QByteArray header = file.read(kHeaderBytes);
    if (header.size() < kHeaderBytes ||
        std::memcmp(header.constData(), kJournalMagic, sizeof kJournalMagic) != 0)
        return playback;
    playback.hot = true;
    // Header offsets 16, 20 and 24 hold the old page count, sector size and page size; offsets 8
    // and 12 hold each segment's record count and seed, read below.
    const quint32 sector = be32(header.constData() + 20);
    const quint32 pageSize = be32(header.constData() + 24);
    if (!powerOfTwoWithin(pageSize, 512, 65536) || !powerOfTwoWithin(sector, 32, 65536))
        return playback;
    playback.accepted = true;
    playback.pageSize = pageSize;
    playback.pagesBefore = be32(header.constData() + 16);
    // With 4096-byte pages this is page 262145.
    const quint32 lockPage = kLockByteOffset / pageSize + 1;
    const qint64 recordBytes = qint64(pageSize) + 8;
    qint64 headerAt = 0;
    for (;;) {
        quint32 records = be32(header.constData() + 8);
        const quint32 seed = be32(header.constData() + 12);
        // A count of all ones is replaced by as many whole records as fit in the file after the
        // first sector.
        if (records == 0xffffffff)
            records = quint32((size - sector) / recordBytes);
        // A segment's records start one sector past its header.
        qint64 at = headerAt + sector;
        for (quint32 r = 0; r < records; ++r, at += recordBytes) {
            if (at + recordBytes > size || !file.seek(at))
                return playback;
            const QByteArray record = file.read(recordBytes);
            if (record.size() != recordBytes)
                return playback;
            const quint32 page = be32(record.constData());
            if (page == 0 || page == lockPage)
                return playback;
            // The file is cut to pagesBefore pages, so such a page would be dropped anyway; it is
            // skipped before its checksum is checked.
            if (page > playback.pagesBefore)
                continue;
            const QByteArray content = record.mid(4, pageSize);
            if (recordChecksum(seed, content) != be32(record.constData() + 4 + pageSize))
                return playback;
            // Stores where the content starts, past the 4-byte page number; insert replaces, so
            // the last valid record of a page is kept.
            playback.pageAt.insert(page, at + 4);
            if (page == 1)
                playback.firstPageStarts << content.left(kSaltBytes);
        }
        // The next segment's header starts on the next sector boundary.
        headerAt = (at + sector - 1) / sector * sector;
        // Records ending at offset 5000 with 512-byte sectors put the next header at 5120. A
        // header that would not fill a whole sector, or that lacks the magic number, ends the walk
        // with what was gathered, so this loop ends only by return.
        if (headerAt + sector > size || !file.seek(headerAt))
            return playback;
        header = file.read(kHeaderBytes);
        if (header.size() < kHeaderBytes ||
            std::memcmp(header.constData(), kJournalMagic, sizeof kJournalMagic) != 0)
            return playback;
    }
}

} // namespace tome::catalogue
