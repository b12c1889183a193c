// How a hot journal beside the catalogue is judged before an open plays it
// back: page 1 read through its encryption, and the catalogue read as the
// playback would leave it, with nothing written.

#include "CatalogueBooks.h"
#include "db/CatalogueJournal.h"
#include "db/JournalJudge.h"
#include "db/PageCipher.h"
#include "TestSupport.h"

#include <QDir>
#include <QtTest>
#include <sqlite3.h>

using namespace tome;
using catalogue::JournalVerdict;

Q_DECLARE_METATYPE(catalogue::JournalVerdict)

namespace {

constexpr int kBooks = 60;

QByteArray pageOf(const QByteArray& file, int page, int pageSize) {
    return file.mid(qsizetype(page - 1) * pageSize, pageSize);
}

// Every file of the folder with its bytes.
QMap<QString, QByteArray> folderBytes(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, fileBytes(folder + u'/' + name));
    return files;
}

} // namespace

class TestJournalJudge : public QObject {
    Q_OBJECT

private slots:
    // Page 1 reads only with the password and the page size it was written
    // with; the header's fixed fields show that it did.
    void firstPageReadsOnlyWithItsKeyAndPageSize_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("reads");
        const QString key = TempAppFolder::password();
        QTest::newRow("a catalogue of 4 KB pages") << "new" << key << 4096 << 1 << true;
        QTest::newRow("a catalogue of 1 KB pages") << "old" << key << 1024 << 1 << true;
        QTest::newRow("another password") << "new" << key + u'x' << 4096 << 1 << false;
        QTest::newRow("another page size") << "new" << key << 1024 << 1 << false;
        QTest::newRow("a page that is not page 1") << "new" << key << 4096 << 2 << false;
        QTest::newRow("a database stored as it is") << "plain" << QString() << 4096 << 1 << true;
        QTest::newRow("an encrypted page read as stored")
            << "new" << QString() << 4096 << 1 << false;
    }
    void firstPageReadsOnlyWithItsKeyAndPageSize() {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(int, pageSize);
        QFETCH(int, page);
        QFETCH(bool, reads);
        TempAppFolder folder;
        if (file == QLatin1String("old")) {
            QVERIFY(QFile::remove(folder.database()));
            QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/catalogue-1k-pages.mdb"),
                                folder.database()));
        } else if (file == QLatin1String("plain")) {
            QVERIFY(QFile::remove(folder.database()));
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(folder.database()).constData(), &db);
            QCOMPARE(sqlite3_exec(db, "PRAGMA page_size = 4096; CREATE TABLE t (a)", nullptr,
                                  nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        const QByteArray bytes = fileBytes(folder.database());
        const catalogue::FirstPageReader reader(password.toUtf8(), bytes.left(16), pageSize);
        const QByteArray content = reader.contentOf(pageOf(bytes, page, pageSize));
        QCOMPARE(!content.isEmpty(), reads);
        if (reads)
            QCOMPARE((quint8(content[0]) << 8) | quint8(content[1]), pageSize);
    }

    // The catalogue's own journal is played back: at once when the file's
    // page 1 is the one the journal would put back, after reading the
    // catalogue as the playback would leave it when the change had written
    // page 1. Another state's journal is refused. Judging writes nothing.
    void journalIsJudgedByWhatItWouldLeave_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<JournalVerdict>("verdict");
        QTest::newRow("the change not yet in the file")
            << "before" << JournalVerdict::FirstPageUnchanged;
        QTest::newRow("the change in the file, all but page 1")
            << "as left" << JournalVerdict::FirstPageUnchanged;
        QTest::newRow("the change in the file, page 1 among it")
            << "page 1 written" << JournalVerdict::PlaybackSound;
        QTest::newRow("a backup of 3 books fewer in its place")
            << "backup" << JournalVerdict::Refused;
    }
    void journalIsJudgedByWhatItWouldLeave() {
        QFETCH(QString, file);
        QFETCH(JournalVerdict, verdict);
        TempAppFolder folder;
        const QString database = folder.database();
        addBooks(database, 1, kBooks - 3);
        const QByteArray backup = fileBytes(database);
        addBooks(database, kBooks - 2, 3);
        const QByteArray before = fileBytes(database);
        // A later state of the same catalogue, for the page 1 a commit writes.
        TempAppFolder later;
        writeFile(later.database(), before);
        addBooks(later.database(), kBooks + 1, 2);
        interruptChange(database);
        if (file == QLatin1String("before")) {
            writeFile(database, before);
        } else if (file == QLatin1String("page 1 written")) {
            QByteArray bytes = fileBytes(database);
            bytes.replace(0, 4096, fileBytes(later.database()).left(4096));
            writeFile(database, bytes);
        } else if (file == QLatin1String("backup")) {
            writeFile(database, backup);
        }
        const QMap<QString, QByteArray> files = folderBytes(folder.path());

        const catalogue::JournalJudgement judgement =
            catalogue::judgeHotJournal(database, TempAppFolder::password());
        QCOMPARE(judgement.verdict, verdict);
        QCOMPARE(folderBytes(folder.path()), files);
        if (verdict == JournalVerdict::Refused) {
            QVERIFY(judgement.cause.contains(catalogue::journalPath(database)));
            return;
        }
        QVERIFY(judgement.cause.isEmpty());
        QCOMPARE(bookCount(database), kBooks);
        QCOMPARE(fileBytes(database).size(), before.size());
        QCOMPARE(quickCheckOf(database), QStringLiteral("ok"));
    }
};

QTEST_MAIN(TestJournalJudge)
#include "test_journal_judge.moc"
