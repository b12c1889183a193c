// Copying the catalogue both ways: a copy is either complete and in place or
// not there at all; a backup is only taken of a catalogue at rest; a restore
// is not spoiled by the journal of the catalogue it replaces.

#include "CatalogueBooks.h"
#include "CatalogueCopy.h"
#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "FileCopy.h"
#include "FolderSteps.h"
#include "TestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <QProcess>
#include <QtTest>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tome;
using namespace tome::tools;

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// SQLite's integrity_check of the catalogue, and its books' numbers, read
// after the catalogue program's own start-up has settled the folder.
QString integrityOf(const QString& database) {
    Connection connection;
    connection.open(database, TempAppFolder::password());
    Query check(connection, SqlStatement(QStringLiteral("PRAGMA integrity_check")));
    return check.next() ? check.text(0) : QString();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// Makes a catalogue hold `bytes` more, in a table of its own.
void addFiller(const QString& database, int bytes) {
    Connection connection;
    connection.open(database, TempAppFolder::password());
    connection.execute(SqlStatement(QStringLiteral("CREATE TABLE filler (x BLOB)")));
    connection.execute(
        SqlStatement(QStringLiteral("INSERT INTO filler VALUES (zeroblob(?))"), {bytes}));
}

// A sound catalogue of several of the copy's blocks.
void makeLargeCatalogue(const QString& path) {
    catalogue::createCatalogueFile(path, TempAppFolder::password());
    addFiller(path, 3 * 1024 * 1024);
}

// Another program starts, and settles the catalogue's folder, just before
// a copy is renamed over `target`; in place while it lives.
struct SettleBeforeRename : foldersteps::Layer {
    QString database;
    QString target;
    int settled = 0;

    SettleBeforeRename(const QString& database, const QString& target)
        : database(database), target(target) {
        foldersteps::setLayer(this);
    }
    ~SettleBeforeRename() override { foldersteps::setLayer(nullptr); }
    SettleBeforeRename(const SettleBeforeRename&) = delete;
    SettleBeforeRename& operator=(const SettleBeforeRename&) = delete;

    int rename(const char* from, const char* to) override {
        if (QFile::decodeName(to) == target) {
            catalogue::settleInterruptedRestore(database);
            ++settled;
        }
        return Layer::rename(from, to);
    }
};

BackupRetry quickRetry(int attempts, std::function<void()> pause = {}) {
    BackupRetry retry;
    retry.attempts = attempts;
    retry.pause = pause ? std::move(pause) : [] {
    };
    return retry;
}

} // namespace

class TestCatalogueCopy : public QObject {
    Q_OBJECT

private slots:
    void failedCopyLeavesOldFileWhole_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("missing source") << "missing.bdb"
                                        << "Data_Main.mdb";
        QTest::newRow("source is a folder") << "folder"
                                            << "Data_Main.mdb";
        QTest::newRow("target folder missing") << "backup.bdb"
                                               << "gone/Data_Main.mdb";
        QTest::newRow("target is a folder") << "backup.bdb"
                                            << "folder";
    }
    void failedCopyLeavesOldFileWhole() {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        writeFile(dir.filePath(QStringLiteral("Data_Main.mdb")), "the old catalogue");
        writeFile(dir.filePath(QStringLiteral("backup.bdb")), "a backup");
        const QStringList before = filesIn(dir.path());

        QVERIFY_THROWS_EXCEPTION(FileCopyError,
                                 copyWholeFile(dir.filePath(source), dir.filePath(target)));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 restoreCatalogue(dir.filePath(source), dir.filePath(target),
                                                  TempAppFolder::password()));
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Data_Main.mdb"))),
                 QByteArray("the old catalogue"));
        QCOMPARE(filesIn(dir.path()), before);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    }

    // The disk refuses the copy part-way (here the file size limit): the
    // copy fails, the target keeps its old bytes, and neither a file nor an
    // open handle is left behind, however often it happens.
    void copyThatCannotBeWrittenLeavesNothingBehind() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("backup.bdb"));
        const QString target = dir.filePath(QStringLiteral("Data_Main.mdb"));
        writeFile(source, QByteArray(1024 * 1024, 'b'));
        writeFile(target, "the old catalogue");
        const QStringList before = filesIn(dir.path());
        const auto openFiles = [] {
            return QDir(QStringLiteral("/proc/self/fd")).count();
        };
        const qsizetype openBefore = openFiles();

        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit small{64 * 1024, limit.rlim_max};
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        int failures = 0;
        for (int i = 0; i < 20; ++i) {
            try {
                copyWholeFile(source, target);
            } catch (const FileCopyError&) {
                ++failures;
            }
        }
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, oldSignal);

        QCOMPARE(failures, 20);
        QCOMPARE(fileBytes(target), QByteArray("the old catalogue"));
        QCOMPARE(filesIn(dir.path()), before);
        QCOMPARE(openFiles(), openBefore);
    }

    // The copying process is killed while it is still reading: the target
    // keeps its old bytes and nothing else is left in its folder. The
    // whole-file copy reads from a pipe (the test decides how far it gets);
    // the restore, which refuses a pipe, dies part-way through a backup.
    void copyKilledPartWayLeavesOldFileWhole_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("whole-file copy") << "copy";
        QTest::newRow("restore") << "restore";
    }
    void copyKilledPartWayLeavesOldFileWhole() {
        QFETCH(QString, mode);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        const QString target = dir.filePath(QStringLiteral("Data_Main.mdb"));
        const QString journal = journalPath(target);
        writeFile(target, "the old catalogue");
        writeFile(journal, "the old catalogue's journal");

        QProcess copier;
        if (mode == QLatin1String("copy")) {
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            copier.start(QStringLiteral(CATALOGUE_PROBE), {mode, pipe, target});
            QVERIFY(copier.waitForStarted());
            QFile writer(pipe);
            QVERIFY(writer.open(QIODevice::WriteOnly));
            const QByteArray chunk(256 * 1024, 'n');
            for (int i = 0; i < 12; ++i) // 3 MB: the copier is well into it
                QCOMPARE(writer.write(chunk), chunk.size());
            QVERIFY(writer.flush());
            QTest::qWait(200);
            copier.kill();
            QVERIFY(copier.waitForFinished());
            QCOMPARE(copier.exitStatus(), QProcess::CrashExit);
            QFile::remove(pipe);
        } else {
            QTemporaryDir elsewhere;
            const QString backup = elsewhere.filePath(QStringLiteral("large.bdb"));
            makeLargeCatalogue(backup);
            copier.start(QStringLiteral(CATALOGUE_PROBE),
                         {QStringLiteral("restore-die-at"), QStringLiteral("50"), backup, target});
            QVERIFY(copier.waitForFinished());
            QCOMPARE(copier.exitCode(), 9);
        }
        QCOMPARE(fileBytes(target), QByteArray("the old catalogue"));
        QCOMPARE(fileBytes(journal), QByteArray("the old catalogue's journal"));
        QCOMPARE(filesIn(dir.path()), (QStringList{"Data_Main.mdb", "Data_Main.mdb-journal"}));
    }

    void backupIsExactCopyAtTheChosenName() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 40);
        const QString backup = folder.path() + QStringLiteral("/saved"); // no extension added
        writeFile(backup, "an older backup");
        backupCatalogue(folder.database(), backup, quickRetry(1));
        QCOMPARE(fileBytes(backup), fileBytes(folder.database()));
        QCOMPARE(bookCount(backup), 40);
    }

    // SQLite passes over a journal that is empty or whose header is zeroed
    // (a change that ended, or had not yet touched the catalogue): such a
    // journal is no change under way and does not hold the backup up.
    void backupPassesOverJournalThatSqliteIgnores_data() {
        QTest::addColumn<QByteArray>("journal");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("zeroed header") << QByteArray(28, '\0') + QByteArray(4096, '\x5a');
        QTest::newRow("header not yet written") << QByteArray(512, '\0');
    }
    void backupPassesOverJournalThatSqliteIgnores() {
        QFETCH(QByteArray, journal);
        TempAppFolder folder;
        addBooks(folder.database(), 1, 5);
        writeFile(journalPath(folder.database()), journal);
        const QString backup = folder.path() + QStringLiteral("/b.bdb");
        backupCatalogue(folder.database(), backup, quickRetry(1));
        QCOMPARE(fileBytes(backup), fileBytes(folder.database()));
        QCOMPARE(bookCount(backup), 5);
    }

    // Another catalogue's journal is never played back onto this one: the
    // catalogue beside it is at rest and is copied. A journal that is, or
    // may be, its own is a change under way: the backup waits, then gives
    // up.
    void backupJudgesAJournalByWhoseItIs_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("copied");
        QTest::newRow("another catalogue's") << "another" << true;
        QTest::newRow("its own") << "own" << false;
        QTest::newRow("not shown to be its own") << "spilled" << false;
    }
    void backupJudgesAJournalByWhoseItIs() {
        QFETCH(QString, kind);
        QFETCH(bool, copied);
        TempAppFolder folder;
        addBooks(folder.database(), 1, 30);
        if (kind == QLatin1String("another"))
            writeFile(journalPath(folder.database()), anotherCataloguesJournal(60));
        else
            interruptChange(folder.database(), kind == QLatin1String("own"));
        const QByteArray catalogue = fileBytes(folder.database());
        const QString backup = folder.path() + QStringLiteral("/b.bdb");
        if (copied) {
            backupCatalogue(folder.database(), backup, quickRetry(1));
            QCOMPARE(fileBytes(backup), catalogue);
            QCOMPARE(bookCount(backup), 30);
        } else {
            QVERIFY_THROWS_EXCEPTION(CatalogueBusyError,
                                     backupCatalogue(folder.database(), backup, quickRetry(2)));
            QVERIFY(!QFile::exists(backup));
        }
        QCOMPARE(fileBytes(folder.database()), catalogue);
    }

    // A backup holds the whole catalogue: it is no more readable to others
    // than the catalogue, whatever the umask or the file it replaces; a
    // restored catalogue keeps the rights the catalogue had.
    void copiesKeepTheCataloguesAccessRights_data() {
        QTest::addColumn<int>("catalogueMode");
        QTest::newRow("owner only") << 0600;
        QTest::newRow("owner and group") << 0640;
    }
    void copiesKeepTheCataloguesAccessRights() {
        QFETCH(int, catalogueMode);
        const mode_t oldMask = ::umask(022);
        TempAppFolder folder;
        QCOMPARE(::chmod(QFile::encodeName(folder.database()).constData(), mode_t(catalogueMode)),
                 0);
        const QString fresh = folder.path() + QStringLiteral("/fresh.bdb");
        const QString older = folder.path() + QStringLiteral("/older.bdb");
        writeFile(older, "an older backup");
        QCOMPARE(::chmod(QFile::encodeName(older).constData(), 0644), 0);
        backupCatalogue(folder.database(), fresh, quickRetry(1));
        backupCatalogue(folder.database(), older, quickRetry(1));
        QCOMPARE(modeOf(fresh), mode_t(catalogueMode));
        QCOMPARE(modeOf(older), mode_t(catalogueMode));

        QCOMPARE(::chmod(QFile::encodeName(older).constData(), 0666), 0);
        restoreCatalogue(older, folder.database(), TempAppFolder::password());
        ::umask(oldMask);
        QCOMPARE(modeOf(folder.database()), mode_t(catalogueMode));
    }

    // The restore killed while it copies, or when the copy is on the disk
    // and the old journal moved aside but the rename not done: the next
    // start finds the old catalogue whole, with its journal played back,
    // never a mix of the two and never the old file without its journal;
    // also when the folder was copied elsewhere meanwhile (every file under
    // a new inode).
    void restoreKilledInEitherPhaseLeavesTheOldCatalogue_data() {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("copiedPercent");
        QTest::addColumn<bool>("hotJournal");
        QTest::addColumn<bool>("folderCopied");
        for (const bool hot : {false, true}) {
            const char* journal = hot ? ", hot journal" : "";
            for (const int percent : {10, 50, 90})
                QTest::addRow("copy %d%% done%s", percent, journal)
                    << "copy" << percent << hot << false;
            QTest::addRow("while the copy is checked%s", journal) << "check" << 100 << hot << false;
            for (const bool copied : {false, true})
                QTest::addRow("before the rename%s%s", journal, copied ? ", folder copied" : "")
                    << "rename" << 100 << hot << copied;
        }
    }
    void restoreKilledInEitherPhaseLeavesTheOldCatalogue() {
        QFETCH(QString, phase);
        QFETCH(int, copiedPercent);
        QFETCH(bool, hotJournal);
        QFETCH(bool, folderCopied);
        const bool duringCopy = phase == QLatin1String("copy");
        TempAppFolder folder;
        addBooks(folder.database(), 1, 4);
        // Blocks of the copy are 1 MB: a backup of several lets the restore
        // die at different points of it.
        addFiller(folder.database(), 3 * 1024 * 1024);
        const QString backup = folder.path() + QStringLiteral("/four.bdb");
        backupCatalogue(folder.database(), backup, quickRetry(1));
        addBooks(folder.database(), 5, 40);
        if (hotJournal)
            interruptChange(folder.database());
        QCOMPARE(catalogue::hasHotJournal(folder.database()), hotJournal);
        const QByteArray oldBytes = fileBytes(folder.database());

        QProcess restorer;
        if (duringCopy) {
            restorer.start(QStringLiteral(CATALOGUE_PROBE),
                           {QStringLiteral("restore-die-at"), QString::number(copiedPercent),
                            backup, folder.database()});
            QVERIFY(restorer.waitForFinished());
            QCOMPARE(restorer.exitCode(), 9);
        } else {
            restorer.start(
                QStringLiteral(CATALOGUE_PROBE),
                {QStringLiteral("restore-die-before-rename"), backup, folder.database()});
            QVERIFY(restorer.waitForFinished());
            QCOMPARE(restorer.exitCode(), 9);
            // The rename never came: the old catalogue lies there, and its
            // journal (if it had one) under the moved-aside name.
            QVERIFY(!QFile::exists(journalPath(folder.database())));
        }
        QCOMPARE(fileBytes(folder.database()), oldBytes);

        QTemporaryDir copy;
        QString started = folder.path();
        if (folderCopied) {
            for (const QString& name : filesIn(folder.path()))
                writeFile(copy.filePath(name), fileBytes(folder.path() + u'/' + name));
            started = copy.path();
        }
        const QString database = started + QStringLiteral("/Data_Main.mdb");
        QTemporaryDir locks;
        const StartRun start = runStartup(started, locks.filePath(QStringLiteral("l")));
        QCOMPARE(start.code, 0);
        QCOMPARE(integrityOf(database), QStringLiteral("ok"));
        QCOMPARE(bookCount(database), 44);
        QCOMPARE(filesIn(started), (QStringList{"Data_Main.mdb", "Tomevale.conf", "four.bdb"}));
        if (!hotJournal)
            QCOMPARE(fileBytes(database), oldBytes);
    }

    // Killed after the rename but before the moved-aside journal was
    // removed, the restore has done its work: the leftover journal belongs
    // to the replaced file and is removed, never played onto the new one.
    void journalOfReplacedCatalogueIsDroppedAtStart() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 4);
        const QString backup = folder.path() + QStringLiteral("/four.bdb");
        backupCatalogue(folder.database(), backup, quickRetry(1));
        addBooks(folder.database(), 5, 40);
        interruptChange(folder.database());
        const QString aside = catalogue::asideJournalPath(folder.database());
        QVERIFY(QFile::rename(journalPath(folder.database()), aside));
        copyWholeFile(backup, folder.database()); // the new file, under the name
        catalogue::settleInterruptedRestore(folder.database());
        QVERIFY(!QFile::exists(aside));
        QVERIFY(!QFile::exists(journalPath(folder.database())));
        QCOMPARE(fileBytes(folder.database()), fileBytes(backup));
        QCOMPARE(bookCount(folder.database()), 4);
    }

    // Another program starts (and settles the folder) while a restore has
    // moved the old journal aside but not yet put the new file in place:
    // the journal is the restore's, never put back to be played onto the
    // restored catalogue.
    void settlingDuringARestoreLeavesItsJournalAlone() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 4);
        const QString backup = folder.path() + QStringLiteral("/four.bdb");
        backupCatalogue(folder.database(), backup, quickRetry(1));
        addBooks(folder.database(), 5, 40);
        interruptChange(folder.database());
        setReplaceProbe([&] { catalogue::settleInterruptedRestore(folder.database()); });
        const auto noProbe = qScopeGuard([] { setReplaceProbe({}); });
        restoreCatalogue(backup, folder.database(), TempAppFolder::password());
        QVERIFY(!QFile::exists(journalPath(folder.database())));
        QCOMPARE(filesIn(folder.path()),
                 (QStringList{"Data_Main.mdb", "Tomevale.conf", "four.bdb"}));
        QCOMPARE(fileBytes(folder.database()), fileBytes(backup));
        QCOMPARE(bookCount(folder.database()), 4);
    }

    // Another program starts (and settles the folder) when the restore has
    // named its copy for the rename but not yet renamed it: the copy is the
    // restore's, not one left by a restore cut short.
    void settlingDuringARestorePassesOverItsCopy() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 4);
        const QString backup = folder.path() + QStringLiteral("/four.bdb");
        backupCatalogue(folder.database(), backup, quickRetry(1));
        addBooks(folder.database(), 5, 10);
        SettleBeforeRename layer(folder.database(), folder.database());
        restoreCatalogue(backup, folder.database(), TempAppFolder::password());
        QCOMPARE(layer.settled, 1);
        QCOMPARE(fileBytes(folder.database()), fileBytes(backup));
        QCOMPARE(filesIn(folder.path()),
                 (QStringList{"Data_Main.mdb", "Tomevale.conf", "four.bdb"}));
    }

    // The settling removes what a restore cut short leaves, known by its
    // exact name: the copy named for the rename, or made under a unique name
    // where the file system has no nameless file, and a journal moved aside
    // under the digest of a file since replaced. A file of the user's whose
    // name only looks like one of those, in its form or its letter case,
    // stays as it was.
    void settlingRemovesOnlyWhatARestoreLeaves_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("settled");
        const QString digest = QStringLiteral("0123456789abcdef0123456789abcdef");
        const QString aside = QStringLiteral("Data_Main.mdb-journal.replaced-");
        for (const QString& name :
             {QStringLiteral("Data_Main.mdb.staged0"), QStringLiteral("Data_Main.mdb.staged99"),
              QStringLiteral("Data_Main.mdb.staged~q3ZT0b"), aside + digest})
            QTest::newRow(qPrintable(name)) << name << true;
        for (const QString& name : {
                 QStringLiteral("Data_Main.mdb.staged-bak"),
                 QStringLiteral("data_main.mdb.STAGED-x"),
                 QStringLiteral("data_main.mdb.staged0"),
                 QStringLiteral("Data_Main.mdb.STAGED0"),
                 QStringLiteral("Data_Main.mdb.staged0.bak"),
                 QStringLiteral("Data_Main.mdb.staged00x"),
                 QStringLiteral("Data_Main.mdb.staged00"),
                 QStringLiteral("Data_Main.mdb.staged100"),
                 QStringLiteral("Data_Main.mdb.staged"),
                 QStringLiteral("Data_Main.mdb.stagedq3ZT0"),
                 QStringLiteral("Data_Main.mdb.stagedBackup"),
                 QStringLiteral("Data_Main.mdb.staged~q3ZT0"),
                 QStringLiteral("Data_Main.mdb.staged~q3-T0b"),
                 QStringLiteral("Data_Main.mdb.staged-3ZT0b"),
                 // What a backup saved as "Data_Main.mdb.staged-bak" names
                 // its own copy for the rename.
                 QStringLiteral("Data_Main.mdb.staged-bak.staged0"),
                 aside + QStringLiteral("notes.txt"),
                 aside + digest.left(31),
                 aside + digest + QLatin1Char('0'),
                 aside + digest.toUpper(),
                 QStringLiteral("data_main.mdb-journal.replaced-") + digest,
             })
            QTest::newRow(qPrintable(name)) << name << false;
    }
    void settlingRemovesOnlyWhatARestoreLeaves() {
        QFETCH(QString, name);
        QFETCH(bool, settled);
        TempAppFolder folder;
        addBooks(folder.database(), 1, 4);
        const QString path = folder.path() + u'/' + name;
        const QByteArray bytes = "the file " + name.toUtf8();
        writeFile(path, bytes);
        const QByteArray catalogue = fileBytes(folder.database());
        catalogue::settleInterruptedRestore(folder.database());
        if (settled)
            QVERIFY(!QFile::exists(path));
        else
            QCOMPARE(fileBytes(path), bytes);
        QCOMPARE(fileBytes(folder.database()), catalogue);
        QVERIFY(!QFile::exists(journalPath(folder.database())));
    }

    // A backup saved beside the catalogue under a name like a restore's
    // copy is the user's: a program starting while it is written passes
    // over its copy under way, and the catalogue program's start after it
    // leaves it alone.
    void backupBesideTheCatalogueOutlivesTheStarts() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 4);
        const QString backup = folder.path() + QStringLiteral("/Data_Main.mdb.staged-bak");
        writeFile(backup, "an older backup");
        SettleBeforeRename layer(folder.database(), backup);
        backupCatalogue(folder.database(), backup, quickRetry(1));
        QCOMPARE(layer.settled, 1);
        const QByteArray backedUp = fileBytes(backup);
        QCOMPARE(backedUp, fileBytes(folder.database()));

        QTemporaryDir locks;
        QCOMPARE(runStartup(folder.path(), locks.filePath(QStringLiteral("l"))).code, 0);
        QCOMPARE(fileBytes(backup), backedUp);
        QCOMPARE(bookCount(backup), 4);
        QCOMPARE(filesIn(folder.path()),
                 (QStringList{"Data_Main.mdb", "Data_Main.mdb.staged-bak", "Tomevale.conf"}));
    }

    // A restore holds the half-changed catalogue's journal aside while it
    // puts the new file in place: a backup taken meanwhile would copy the
    // half-changed file as if it were at rest. Whether the restore goes on
    // holding it or is cut short while the backup waits, no backup is made.
    void backupWaitsWhileARestoreHoldsTheJournalAside_data() {
        QTest::addColumn<bool>("cutShort");
        QTest::newRow("restore under way") << false;
        QTest::newRow("restore cut short while the backup waits") << true;
    }
    void backupWaitsWhileARestoreHoldsTheJournalAside() {
        QFETCH(bool, cutShort);
        TempAppFolder folder;
        addBooks(folder.database(), 1, 4);
        addBooks(folder.database(), 5, 40);
        interruptChange(folder.database());
        const QString journal = journalPath(folder.database());
        std::optional<catalogue::JournalHold> hold(std::in_place, journal);
        QVERIFY(QFile::rename(journal, catalogue::asideJournalPath(folder.database())));
        const QString backup = folder.path() + QStringLiteral("/b.bdb");
        const BackupRetry retry = quickRetry(3, [&] {
            if (cutShort)
                hold.reset();
        });
        QVERIFY_THROWS_EXCEPTION(CatalogueBusyError,
                                 backupCatalogue(folder.database(), backup, retry));
        QVERIFY(!QFile::exists(backup));
        // Cut short, the restore's journal is back beside its catalogue.
        QCOMPARE(catalogue::hasHotJournal(folder.database()), cutShort);
        hold.reset();
        QTemporaryDir locks;
        QCOMPARE(runStartup(folder.path(), locks.filePath(QStringLiteral("l"))).code, 0);
        QCOMPARE(integrityOf(folder.database()), QStringLiteral("ok"));
        QCOMPARE(bookCount(folder.database()), 44);
    }

    void backupWaitsForChangeUnderWayToEnd() {
        TempAppFolder folder;
        const QString journal = journalPath(folder.database());
        writeFile(journal, hotJournalBytes());
        const QString backup = folder.path() + QStringLiteral("/b.bdb");
        int pauses = 0;
        backupCatalogue(folder.database(), backup, quickRetry(5, [&] {
                            // The change ends while the backup waits.
                            if (++pauses == 2)
                                QFile::remove(journal);
                        }));
        QCOMPARE(pauses, 2);
        QCOMPARE(fileBytes(backup), fileBytes(folder.database()));
    }

    void backupRetriesWhenCatalogueChangesWhileRead() {
        TempAppFolder folder;
        const QString backup = folder.path() + QStringLiteral("/b.bdb");
        int reads = 0;
        BackupRetry retry = quickRetry(5);
        retry.afterRead = [&] {
            if (++reads == 1) // the catalogue program saves a book meanwhile
                addBooks(folder.database(), 1, 3);
        };
        backupCatalogue(folder.database(), backup, retry);
        QCOMPARE(reads, 2);
        QCOMPARE(fileBytes(backup), fileBytes(folder.database()));
        QCOMPARE(bookCount(backup), 3);
    }

    // The catalogue is read once. A save while it is read that keeps its
    // size and its time (a file system with coarse times) still shows: every
    // commit rewrites the catalogue's first page.
    void backupRetriesWhenAChangeKeepsSizeAndTime() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 3);
        const QString backup = folder.path() + QStringLiteral("/b.bdb");
        const QByteArray file = QFile::encodeName(folder.database());
        int reads = 0;
        BackupRetry retry = quickRetry(5);
        retry.afterRead = [&] {
            if (++reads > 1)
                return;
            struct stat before {};
            QCOMPARE(::stat(file.constData(), &before), 0);
            {
                Connection connection;
                connection.open(folder.database(), TempAppFolder::password());
                connection.execute(SqlStatement(
                    QStringLiteral("UPDATE tblBookData SET BookName = 'Book X' WHERE BookNo = 1")));
            }
            const timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, file.constData(), times, 0), 0);
            QCOMPARE(QFileInfo(folder.database()).size(), qint64(before.st_size));
        };
        backupCatalogue(folder.database(), backup, retry);
        QCOMPARE(reads, 2);
        QCOMPARE(fileBytes(backup), fileBytes(folder.database()));
    }

    // A change that was already writing when the copy began has rewritten
    // the first page before it was read; its journal, there just after that
    // page is read, shows it.
    void backupRetriesWhenAChangeWasWritingAsTheCopyBegan() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 3);
        const QString backup = folder.path() + QStringLiteral("/b.bdb");
        const QString journal = journalPath(folder.database());
        int blocks = 0;
        setBlockProbe([&](qint64, qint64) {
            if (++blocks == 1)
                writeFile(journal, hotJournalBytes());
        });
        const auto noProbe = qScopeGuard([] { setBlockProbe({}); });
        int reads = 0;
        BackupRetry retry = quickRetry(5);
        retry.afterRead = [&] {
            if (++reads == 1) // the change ends before the copy does
                QFile::remove(journal);
        };
        backupCatalogue(folder.database(), backup, retry);
        QCOMPARE(reads, 2);
        QCOMPARE(fileBytes(backup), fileBytes(folder.database()));
    }

    // Saves in a write-ahead log are not in the catalogue's file: a backup
    // of the file alone would leave them out. An empty log holds none.
    void backupWaitsWhileAWriteAheadLogHoldsSaves() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 3);
        const QString log = folder.database() + QStringLiteral("-wal");
        const QString backup = folder.path() + QStringLiteral("/b.bdb");
        writeFile(log, QByteArray(4096, 'w'));
        QVERIFY_THROWS_EXCEPTION(CatalogueBusyError,
                                 backupCatalogue(folder.database(), backup, quickRetry(2)));
        QVERIFY(!QFile::exists(backup));
        writeFile(log, QByteArray());
        backupCatalogue(folder.database(), backup, quickRetry(1));
        QCOMPARE(bookCount(backup), 3);
    }

    // A catalogue that never comes to rest is not copied: the backup file
    // that was there stays, and no new one appears.
    void backupGivesUpOnCatalogueThatNeverRests_data() {
        QTest::addColumn<bool>("journalStays");
        QTest::newRow("journal stays") << true;
        QTest::newRow("changed at every read") << false;
    }
    void backupGivesUpOnCatalogueThatNeverRests() {
        QFETCH(bool, journalStays);
        TempAppFolder folder;
        if (journalStays)
            writeFile(journalPath(folder.database()), hotJournalBytes());
        const QString old = folder.path() + QStringLiteral("/old.bdb");
        const QString fresh = folder.path() + QStringLiteral("/new.bdb");
        writeFile(old, "an older backup");
        int next = 1;
        BackupRetry retry = quickRetry(4);
        retry.afterRead = [&] {
            addBooks(folder.database(), next++, 1);
        };
        QVERIFY_THROWS_EXCEPTION(CatalogueBusyError,
                                 backupCatalogue(folder.database(), old, retry));
        QVERIFY_THROWS_EXCEPTION(CatalogueBusyError,
                                 backupCatalogue(folder.database(), fresh, retry));
        QCOMPARE(fileBytes(old), QByteArray("an older backup"));
        QVERIFY(!QFile::exists(fresh));
        QCOMPARE(filesIn(folder.path()).filter(QStringLiteral(".bdb")), QStringList{"old.bdb"});
    }

    // Choosing the catalogue itself, under its own or another name, leaves
    // it in place: a new file under its name would cut off a catalogue
    // program that has it open.
    void catalogueChosenAsItsOwnCopyStaysInPlace() {
        TempAppFolder folder;
        const QString alias = folder.path() + QStringLiteral("/alias.bdb");
        QVERIFY(QFile::link(folder.database(), alias));
        // Held open the way the catalogue program holds it.
        QFile held(folder.database());
        QVERIFY(held.open(QIODevice::ReadOnly));
        const auto stillTheHeldFile = [&] {
            struct stat byName {};
            struct stat byHandle {};
            return ::stat(QFile::encodeName(folder.database()).constData(), &byName) == 0 &&
                   ::fstat(held.handle(), &byHandle) == 0 && byName.st_ino == byHandle.st_ino;
        };
        const QByteArray bytes = fileBytes(folder.database());
        backupCatalogue(folder.database(), folder.database(), quickRetry(1));
        QVERIFY(stillTheHeldFile());
        backupCatalogue(folder.database(), alias, quickRetry(1));
        QVERIFY(stillTheHeldFile());
        restoreCatalogue(folder.database(), folder.database(), TempAppFolder::password());
        QVERIFY(stillTheHeldFile());
        restoreCatalogue(alias, folder.database(), TempAppFolder::password());
        QVERIFY(stillTheHeldFile());
        QCOMPARE(fileBytes(folder.database()), bytes);
    }

    void backupOfMissingCatalogueFails() {
        TempAppFolder folder(TempAppFolder::Catalogue::None);
        const QString backup = folder.path() + QStringLiteral("/b.bdb");
        QVERIFY_THROWS_EXCEPTION(FileCopyError,
                                 backupCatalogue(folder.database(), backup, quickRetry(2)));
        QVERIFY(!QFile::exists(backup));
    }

    // The catalogue program died in the middle of a change: its file is
    // half-changed and its journal holds the pages to put back. Restoring a
    // backup over it must not let that journal be played onto the backup.
    void restoreIsNotSpoiledByLeftoverJournal() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 3);
        const QString backup = folder.path() + QStringLiteral("/saved.bdb");
        backupCatalogue(folder.database(), backup, quickRetry(1));
        const QByteArray backupBytes = fileBytes(backup);
        addBooks(folder.database(), 4, 30);
        interruptChange(folder.database());
        const QString journal = journalPath(folder.database());
        QVERIFY(QFileInfo(journal).size() > 0);

        // A plain copy would leave the journal beside the backup, where it
        // is of another state of the same catalogue: opening refuses it
        // rather than play it onto the backup's pages.
        QTemporaryDir plain;
        copyWholeFile(backup, plain.filePath(QStringLiteral("Data_Main.mdb")));
        copyWholeFile(journal, plain.filePath(QStringLiteral("Data_Main.mdb-journal")));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 bookCount(plain.filePath(QStringLiteral("Data_Main.mdb"))));
        QCOMPARE(fileBytes(plain.filePath(QStringLiteral("Data_Main.mdb"))), backupBytes);

        // The backup cannot be taken meanwhile: the catalogue is not at rest.
        QVERIFY_THROWS_EXCEPTION(
            CatalogueBusyError,
            backupCatalogue(folder.database(), folder.path() + "/late.bdb", quickRetry(2)));

        restoreCatalogue(backup, folder.database(), TempAppFolder::password());
        QVERIFY(!QFile::exists(journal));
        QCOMPARE(fileBytes(folder.database()), backupBytes);
        QCOMPARE(bookCount(folder.database()), 3);
        QCOMPARE(fileBytes(folder.database()), backupBytes); // opening changed nothing
        QCOMPARE(filesIn(folder.path()),
                 (QStringList{"Data_Main.mdb", "Tomevale.conf", "saved.bdb"}));
    }
};

QTEST_MAIN(TestCatalogueCopy)
#include "test_catalogue_copy.moc"
