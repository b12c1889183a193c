/*
 * Decides whether the hot rollback journal beside a catalogue may be played back. judgeHotJournal
 * first uses readPlayback and ownerOf to find whose journal it is, and refuses one that is of
 * another catalogue or unproven. For the catalogue's own journal, it compares page 1 as the
 * journal would restore it with the file's page 1. If they differ, it opens a read-only
 * played-back view and runs the length, catalogue and integrity checks on it.
 * refuseJournalNotItsOwn turns a refusal into a thrown DbError.
 */
#include "db/JournalJudge.h"

#include "db/CatalogueJournal.h"
#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/JournalPlayback.h"
#include "db/PageCipher.h"

#include <QFile>
#include <sqlite3.h>

namespace tome::catalogue {

namespace {

constexpr qsizetype kSaltBytes = 16;

// A failed seek or short read gives an array that is not a whole page; contentOf rejects it, so
// such a read never counts as unchanged.
QByteArray readAt(QFile& file, qint64 offset, qint64 size) {
    return file.seek(offset) ? file.read(size) : QByteArray();
}

JournalJudgement refusal(const QString& database, const QString& why) {
    return {JournalVerdict::Refused,
            QStringLiteral("The journal beside the catalogue (%1) %2; it is not played back. "
                           "Moved away, it leaves the catalogue to open as it is.")
                .arg(journalPath(database), why)};
}

// Whether the file's page 1 is, decrypted, the one the journal would put
// back: then the change had written nothing the journal does not hold.
bool firstPageUnchanged(const QString& database, const JournalPlayback& playback,
                        const QString& password) {
    QFile file(database);
    QFile journal(journalPath(database));
    if (!file.open(QIODevice::ReadOnly) || !journal.open(QIODevice::ReadOnly))
        return false;
    const QByteArray filePage = readAt(file, 0, playback.pageSize);
    const QByteArray journalPage = readAt(journal, playback.pageAt.value(1), playback.pageSize);
    // The key is drawn from the salt in the file's own first 16 bytes, and both stored copies are
    // decrypted under it and compared by content, since each copy carries its own IV.
    const FirstPageReader reader(password.toUtf8(), filePage.left(kSaltBytes),
                                 int(playback.pageSize));
    const QByteArray before = reader.contentOf(journalPage);
    // An empty result means page 1 did not decrypt; that must not count as equal, even when the
    // file's page fails too.
    return !before.isEmpty() && before == reader.contentOf(filePage);
}

} // namespace

JournalJudgement judgeHotJournal(const QString& database, const QString& password) {
    const JournalPlayback playback = readPlayback(journalPath(database));
    switch (ownerOf(playback, database)) {
    case JournalOwner::NoHotJournal:
        return {JournalVerdict::NoHotJournal, {}};
    case JournalOwner::AnotherCatalogue:
        return refusal(database, QStringLiteral("belongs to another catalogue"));
    case JournalOwner::Unproven:
        return refusal(database, QStringLiteral("cannot be shown to be its own"));
    case JournalOwner::ThisCatalogue:
        break;
    }
    if (firstPageUnchanged(database, playback, password))
        return {JournalVerdict::FirstPageUnchanged, {}};
    // Another state of this catalogue shares its salt and key; the pages it
    // would leave tell whether it is this state's.
    try {
        Connection view;
        view.open(database, password, Connection::OpenMode::AsPlayedBack);
        // The view must have the length the journal gives, pagesBefore times pageSize: 10 pages of
        // 4096 bytes give 40960.
        verifyFileLength(view, qint64(playback.pagesBefore) * playback.pageSize);
        verifyCatalogue(view);
        integrityCheck(view);
    } catch (const DbError& error) {
        return refusal(database, QStringLiteral("is of another state of the catalogue: played "
                                                "back, it would leave a damaged catalogue (%1)")
                                     .arg(QString::fromUtf8(error.what())));
    }
    return {JournalVerdict::PlaybackSound, {}};
}

// NoHotJournal and both verdicts that allow playback return quietly; only Refused throws.
void refuseJournalNotItsOwn(const QString& database, const QString& password) {
    const JournalJudgement judgement = judgeHotJournal(database, password);
    if (judgement.verdict == JournalVerdict::Refused)
        throw DbError(SQLITE_CANTOPEN, judgement.cause);
}

} // namespace tome::catalogue
