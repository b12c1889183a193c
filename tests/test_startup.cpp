// The program's start: one copy at a time, a catalogue that must really be
// one, the installation record, and the splash's hand-over.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "CatalogueBooks.h"
#include "CatalogueCopy.h"
#include "db/CatalogueJournal.h"
#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "ErrorBox.h"
#include "forms/frmSplash.h"
#include "forms/frmTomevale.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "RunningCopy.h"
#include "SettingsStore.h"
#include "SingleInstance.h"
#include "start/Startup.h"
#include "TestSupport.h"

#include <QtTest>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;
using namespace tome::start;

namespace {

struct Watch {
    msg::Script boxes;
    QList<settingsstore::SettingWrite> writes;
    QList<int> ends;

    Watch() {
        settingsstore::setObserver([this](const settingsstore::SettingWrite& w) { writes << w; });
        setEndHandler([this](int code) { ends << code; });
    }
    ~Watch() {
        settingsstore::setObserver({});
        setEndHandler({});
    }
};

constexpr uid_t kNobody = 65534;

const QString kAlreadyRunning = QStringLiteral("Application is already running!");

// Sets the process's umask while it lives; children started meanwhile
// inherit it.
struct Umask {
    mode_t old;
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
};

// An authorizer on every new connection that makes SQLite pass over any
// setting of the durability level without a word, as it may.
int ignoreDurabilitySettings(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_set_authorizer(
        db,
        [](void*, int action, const char* pragma, const char* value, const char*, const char*) {
            const bool setsDurability =
                action == SQLITE_PRAGMA && pragma && value && qstricmp(pragma, "synchronous") == 0;
            return setsDurability ? SQLITE_IGNORE : SQLITE_OK;
        },
        nullptr);
    return SQLITE_OK;
}

void closeAllForms() {
    if (formLoaded<frmSplash>())
        delete form<frmSplash>();
    if (formLoaded<frmTomevale>())
        delete form<frmTomevale>();
    DbConnection().close();
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir locks_;
    QString lockFile() const { return locks_.filePath(QStringLiteral("Tomevale.lock")); }

private slots:
    void initTestCase() { setUpTomevale(*qobject_cast<QApplication*>(qApp)); }
    void cleanup() { closeAllForms(); }

    void secondCopyOnlyWarns() {
        TempAppFolder folder;
        SingleInstance first(lockFile());
        QVERIFY(first.tryAcquire());
        Watch watch;
        SingleInstance second(lockFile());
        QCOMPARE(Main(second), StartResult::AlreadyRunning);
        QCOMPARE(watch.boxes.shown().size(), 1);
        QCOMPARE(watch.boxes.shown().first().text,
                 QStringLiteral("Application is already running!"));
        QCOMPARE(watch.boxes.shown().first().icon, msg::Icon::Exclamation);
        QCOMPARE(watch.boxes.shown().first().buttons, msg::Buttons::Ok);
        QCOMPARE(watch.boxes.shown().first().title, QStringLiteral("Tomevale 1.0"));
        QVERIFY(watch.writes.isEmpty());
        QVERIFY(!QFile::exists(settingsstore::storeFile(QStringLiteral("Tomevale"))));
        QVERIFY(!DbConnection().isOpen());
        QVERIFY(!formLoaded<frmSplash>());
    }

    // A lock file that no running copy holds never keeps the program out,
    // whatever it holds; one held by a running copy always does.
    void lockThatNamesNoLiveCopyIsTakenOver_data() {
        QTest::addColumn<QByteArray>("content");
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("killed copy") << QByteArray("999999\nTomevale\n" + host + "\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\xff not a lock \x7f\n\n\n\n");
        QTest::newRow("a live process that is not the program")
            << QByteArray::number(qint64(::getpid())) + "\nTomevale\n" + host + "\n";
    }
    void lockThatNamesNoLiveCopyIsTakenOver() {
        QFETCH(QByteArray, content);
        writeFile(lockFile(), content);
        {
            SingleInstance instance(lockFile());
            QVERIFY(instance.tryAcquire());
            QVERIFY(SingleInstance::isRunning(lockFile()));
            SingleInstance second(lockFile());
            QVERIFY(!second.tryAcquire());
            QVERIFY(SingleInstance::isRunning(lockFile()));
        }
        QVERIFY(!QFile::exists(lockFile()));
    }

    // The lock lies beside the catalogue: a copy started from another
    // session (another runtime folder) or by another user of the folder is
    // seen all the same, whatever umask its user has. A first copy of
    // another user takes over the lock file that a killed copy of this user
    // left behind.
    void copyOfAnotherSessionOrUserIsSeen_data() {
        QTest::addColumn<std::optional<uid_t>>("firstUser");
        QTest::addColumn<std::optional<uid_t>>("secondUser");
        QTest::newRow("another session") << std::optional<uid_t>() << std::optional<uid_t>();
        QTest::newRow("another user runs first")
            << std::optional<uid_t>(kNobody) << std::optional<uid_t>();
        QTest::newRow("another user starts second")
            << std::optional<uid_t>() << std::optional<uid_t>(kNobody);
    }
    void copyOfAnotherSessionOrUserIsSeen() {
        QFETCH(std::optional<uid_t>, firstUser);
        QFETCH(std::optional<uid_t>, secondUser);
        if ((firstUser || secondUser) && ::geteuid() != 0)
            QSKIP("Needs root to run a copy as another user.");
        // What another user is handed lies where every user may pass.
        std::optional<SharedTempFolder> shared;
        if (firstUser || secondUser)
            shared.emplace();
        const QString base = shared ? shared->path() : QDir::tempPath();
        TempAppFolder folder(TempAppFolder::Catalogue::Create, base);
        QTemporaryDir secondConfig(base + QStringLiteral("/config-XXXXXX"));
        if (firstUser || secondUser) {
            for (const QString& path : {folder.path(), folder.configHome()})
                giveToUser(path, kNobody);
        }
        if (secondUser)
            giveToUser(secondConfig.path(), *secondUser);
        if (firstUser)
            writeFile(folder.path() + QStringLiteral("/Tomevale.lock"), "999999\nTomevale\n");

        const Umask privateFiles(077);
        RunningCopy first(folder.path(), {firstUser, {}});
        QVERIFY(first.waitUntilRunning());
        const QByteArray catalogue = fileBytes(folder.database());
        const StartRun second =
            runStartup(folder.path(), QString(), secondUser, secondConfig.path());
        QCOMPARE(second.code, 2);
        QCOMPARE(second.boxes, QStringList{kAlreadyRunning});
        QVERIFY(QDir(secondConfig.path()).isEmpty());
        QCOMPARE(fileBytes(folder.database()), catalogue);

        const StartRun ended = first.finish();
        QCOMPARE(ended.code, 0);
        QVERIFY(ended.boxes.isEmpty());
        QCOMPARE(runStartup(folder.path(), QString(), secondUser, secondConfig.path()).code, 0);
    }

    // A copy held between opening (or making) its lock file and locking it,
    // while other copies start, run and end: at no moment do two run.
    void copyHeldBeforeItsLockNeverRunsBesideAnother_data() {
        QTest::addColumn<bool>("secondStays");
        QTest::addColumn<bool>("thirdStarts");
        QTest::addColumn<int>("heldCopyCode");
        QTest::newRow("a second copy runs on") << true << false << 2;
        QTest::newRow("a second copy ends, a third runs on") << false << true << 2;
        QTest::newRow("a second copy ends") << false << false << 0;
    }
    void copyHeldBeforeItsLockNeverRunsBesideAnother() {
        QFETCH(bool, secondStays);
        QFETCH(bool, thirdStarts);
        QFETCH(int, heldCopyCode);
        TempAppFolder folder;
        QTemporaryDir gates;
        RunningCopy held(folder.path(), {{}, gates.filePath(QStringLiteral("gate"))});
        QVERIFY(held.waitAtGate());

        std::optional<RunningCopy> second;
        std::optional<RunningCopy> third;
        if (secondStays) {
            second.emplace(folder.path());
            QVERIFY(second->waitUntilRunning());
        } else {
            QCOMPARE(runStartup(folder.path(), QString()).code, 0);
        }
        if (thirdStarts) {
            third.emplace(folder.path());
            QVERIFY(third->waitUntilRunning());
        }

        held.openGate();
        const StartRun run = held.finish();
        QCOMPARE(run.code, heldCopyCode);
        QCOMPARE(run.boxes, heldCopyCode == 2 ? QStringList{kAlreadyRunning} : QStringList());
        // The copy that ran on was never disturbed.
        for (std::optional<RunningCopy>* other : {&second, &third}) {
            if (*other)
                QCOMPARE((*other)->finish().code, 0);
        }
    }

    // A lock file that cannot serve as a lock tells nothing of another copy:
    // the start refuses it as the error it is, with nothing written, and it
    // is never taken for a running copy.
    void lockThatCannotServeIsAStartupError_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("an empty folder") << "empty folder";
        QTest::newRow("a folder holding a file") << "folder";
        QTest::newRow("a file its user cannot open") << "unreadable";
    }
    void lockThatCannotServeIsAStartupError() {
        QFETCH(QString, kind);
        TempAppFolder folder;
        std::optional<uid_t> user;
        const QString lock = folder.path() + QStringLiteral("/Tomevale.lock");
        if (kind == QLatin1String("unreadable")) {
            if (::geteuid() != 0)
                QSKIP("Needs root to make a file that another user cannot open.");
            user = kNobody;
            for (const QString& path : {folder.path(), folder.configHome()})
                giveToUser(path, *user);
            writeFile(lock, QByteArray());
            QVERIFY(QFile::setPermissions(lock, QFile::ReadOwner | QFile::WriteOwner));
        } else {
            QVERIFY(QDir().mkdir(lock));
            if (kind == QLatin1String("folder"))
                writeFile(lock + QStringLiteral("/inside"), "x");
        }
        const QByteArray catalogue = fileBytes(folder.database());
        const StartRun run = runStartup(folder.path(), QString(), user);
        QCOMPARE(run.code, 1);
        QCOMPARE(run.boxes, QStringList{errorBoxText(QString::fromLatin1(kStartupErrorCode))});
        QCOMPARE(fileBytes(folder.database()), catalogue);
        QVERIFY(!QFile::exists(folder.configHome() + QStringLiteral("/Tomevale.ini")));
        QVERIFY(QFileInfo::exists(lock));
    }

    // A catalogue that cannot be written would be found out at the first
    // save, losing the book being typed: the start refuses it. Run as a
    // user whose rights the file system enforces.
    void unwritableCatalogueIsAStartupError_data() {
        QTest::addColumn<bool>("folderReadOnly");
        QTest::newRow("catalogue read-only") << false;
        QTest::newRow("folder read-only") << true;
    }
    void unwritableCatalogueIsAStartupError() {
        QFETCH(bool, folderReadOnly);
        std::optional<uid_t> user;
        std::optional<SharedTempFolder> shared;
        if (::geteuid() == 0) {
            user = 65534; // nobody
            shared.emplace();
        }
        TempAppFolder folder(TempAppFolder::Catalogue::Create, shared ? shared->path() : QString());
        const QString lockFile = folder.runtimeFolder() + QStringLiteral("/Tomevale.lock");
        if (user) {
            for (const QString& path : {folder.path(), folder.configHome(), folder.runtimeFolder()})
                giveToUser(path, *user);
        }
        const QString target = folderReadOnly ? folder.path() : folder.database();
        QVERIFY(QFile::setPermissions(target, folderReadOnly ? QFile::ReadOwner | QFile::ExeOwner
                                                             : QFile::ReadOwner));
        const QByteArray before = fileBytes(folder.database());
        const StartRun run = runStartup(folder.path(), lockFile, user);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(run.code, 1);
        QCOMPARE(run.boxes, QStringList{errorBoxText(QString::fromLatin1(kStartupErrorCode))});
        QCOMPARE(fileBytes(folder.database()), before);
        QVERIFY(!QFile::exists(folder.configHome() + QStringLiteral("/Tomevale.ini")));
        // The same catalogue, writable again, starts.
        QCOMPARE(runStartup(folder.path(), lockFile, user).code, 0);
    }

    // A damaged journal can leave a damaged catalogue once it has been
    // played back: the start checks the catalogue after such a recovery.
    void damagedCatalogueAfterRecoveryIsAStartupError() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 60);
        interruptChange(folder.database());
        const QString journal = catalogue::journalPath(folder.database());
        QByteArray bytes = fileBytes(journal);
        QVERIFY(catalogue::hasHotJournal(folder.database()));
        // One byte of a page that the journal puts back, where the journal's
        // own checksum does not look (it samples every 200th byte from the
        // page's end): the page is played back damaged.
        const auto be32 = [&](qsizetype at) {
            return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
                   (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
        };
        const qsizetype sector = be32(20);
        const qsizetype record = qsizetype(be32(24)) + 8; // page number, page, checksum
        // A page of the book table's rows, past the schema page and the six
        // tables' and fourteen indexes' first pages (which an open reads),
        // among the records of the first header.
        qsizetype damaged = -1;
        for (quint32 i = 0; i < be32(8) && damaged < 0; ++i) {
            if (be32(sector + i * record) > 21)
                damaged = sector + i * record + 4 + 1;
        }
        QVERIFY(damaged > 0);
        bytes[damaged] = char(bytes[damaged] ^ 0x01);
        writeFile(journal, bytes);
        const StartRun run = runStartup(folder.path(), lockFile());
        QCOMPARE(run.code, 1);
        QCOMPARE(run.boxes, QStringList{errorBoxText(QString::fromLatin1(kStartupErrorCode))});
        QVERIFY(!QFile::exists(folder.configHome() + QStringLiteral("/Tomevale.ini")));
    }

    // A sound journal is played back and the catalogue starts with what was
    // committed.
    void interruptedChangeIsRolledBackAtStart() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 60);
        interruptChange(folder.database());
        QCOMPARE(runStartup(folder.path(), lockFile()).code, 0);
        QVERIFY(!QFile::exists(catalogue::journalPath(folder.database())));
        QCOMPARE(bookCount(folder.database()), 60);
    }

    // Opening the catalogue plays a hot journal back before anything can be
    // checked: one that is not shown to be the catalogue's own (by page 1,
    // which holds its salt, among the records SQLite would put back before
    // a torn one) is refused with the start-up error and the catalogue's
    // bytes stay as they were. Another catalogue's journal would overwrite
    // its pages and cut or grow it to the other's size.
    void journalNotShownToBeTheCataloguesIsNeverPlayedBack_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause"); // logged when the start refuses
        const QString another = QStringLiteral("belongs to another catalogue");
        const QString unproven = QStringLiteral("cannot be shown to be its own");
        QTest::newRow("its own, page 1 among later records") << "own" << QString();
        QTest::newRow("another catalogue's") << "another" << another;
        QTest::newRow("another catalogue's, a record before page 1 torn")
            << "another, torn before" << unproven;
        QTest::newRow("its own, page 1 torn") << "own, page 1 torn" << unproven;
        QTest::newRow("its own, a record before page 1 torn") << "own, torn before" << unproven;
        QTest::newRow("a change that wrote pages before page 1") << "spilled" << unproven;
    }
    void journalNotShownToBeTheCataloguesIsNeverPlayedBack() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        const bool starts = cause.isEmpty();
        TempAppFolder folder;
        addBooks(folder.database(), 1, 60);
        const QString journal = catalogue::journalPath(folder.database());
        if (kind.startsWith(QLatin1String("another"))) {
            writeFile(journal, anotherCataloguesJournal(200));
        } else {
            interruptChange(folder.database(), kind != QLatin1String("spilled"));
        }
        QByteArray bytes = fileBytes(journal);
        const QList<JournalRecord> records = journalRecords(bytes);
        qsizetype firstPage = -1;
        for (qsizetype i = 0; i < records.size() && firstPage < 0; ++i)
            firstPage = records[i].page == 1 ? i : -1;
        QCOMPARE(firstPage < 0, kind == QLatin1String("spilled"));
        QVERIFY(firstPage != 0); // pages go into the journal before page 1
        if (kind.endsWith(QLatin1String("torn before")))
            tearRecord(bytes, records[firstPage - 1]);
        else if (kind.endsWith(QLatin1String("page 1 torn")))
            tearRecord(bytes, records[firstPage]);
        writeFile(journal, bytes);
        const QByteArray catalogue = fileBytes(folder.database());

        const StartRun run = runStartup(folder.path(), lockFile());
        if (starts) {
            QCOMPARE(run.code, 0);
            QVERIFY(!QFile::exists(journal));
            QCOMPARE(bookCount(folder.database()), 60);
            return;
        }
        QCOMPARE(run.code, 1);
        QCOMPARE(run.boxes, QStringList{errorBoxText(QString::fromLatin1(kStartupErrorCode))});
        QCOMPARE(fileBytes(folder.database()), catalogue);
        QCOMPARE(fileBytes(journal), bytes);
        QVERIFY(!QFile::exists(folder.configHome() + QStringLiteral("/Tomevale.ini")));
        // The cause is on the standard error stream, the password is not.
        QVERIFY2(run.log.contains(QLatin1String("tomevale.startup: The start failed: ")) &&
                     run.log.contains(cause),
                 qPrintable(run.log));
        QVERIFY(!run.log.contains(TempAppFolder::password()));
    }

    // A journal of another state of the same catalogue has its salt and its
    // key: a backup copied over the catalogue by hand while a crash's journal
    // lay beside it, or a copied folder's journal put beside the original.
    // Played back, it mixes two states' pages into a damaged catalogue, so
    // the start refuses it and changes nothing; moved away, the catalogue
    // opens as it is. The catalogue's own journals are played back, also one
    // the sqlcipher shell leaves.
    void journalOfAnotherStateIsNeverPlayedBack_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("shift"); // the catalogue's books less the journal state's
        QTest::addColumn<bool>("plays");
        QTest::newRow("a backup 3 books older put back by hand") << "backup" << -3 << false;
        QTest::newRow("a backup 20 books older put back by hand") << "backup" << -20 << false;
        QTest::newRow("a backup 3 books newer put back by hand") << "backup" << 3 << false;
        QTest::newRow("a backup 20 books newer put back by hand") << "backup" << 20 << false;
        QTest::newRow("a copied folder's journal") << "copied folder" << 0 << false;
        QTest::newRow("another catalogue's") << "another" << 0 << false;
        QTest::newRow("its own, the change cut short in its commit") << "own" << 0 << true;
        QTest::newRow("its own, the change not yet in the file") << "own, file before" << 0 << true;
        QTest::newRow("its own, left by the sqlcipher shell") << "shell" << 0 << true;
    }
    void journalOfAnotherStateIsNeverPlayedBack() {
        QFETCH(QString, kind);
        QFETCH(int, shift);
        QFETCH(bool, plays);
        constexpr int kJournalBooks = 60;
        TempAppFolder folder;
        const QString database = folder.database();
        const QString journal = catalogue::journalPath(database);
        int books = kJournalBooks + shift;
        if (kind == QLatin1String("backup")) {
            // The backup is taken before or after the state the journal is of.
            const int older = qMin(books, kJournalBooks);
            addBooks(database, 1, older);
            const QByteArray first = fileBytes(database);
            addBooks(database, older + 1, qAbs(shift));
            const QByteArray second = fileBytes(database);
            writeFile(database, shift < 0 ? second : first);
            interruptChange(database);
            writeFile(database, shift < 0 ? first : second);
        } else if (kind == QLatin1String("copied folder")) {
            addBooks(database, 1, kJournalBooks);
            TempAppFolder copy;
            writeFile(copy.database(), fileBytes(database));
            addBooks(copy.database(), kJournalBooks + 1, 150);
            interruptChange(copy.database());
            writeFile(journal, fileBytes(catalogue::journalPath(copy.database())));
        } else if (kind == QLatin1String("another")) {
            addBooks(database, 1, kJournalBooks);
            writeFile(journal, anotherCataloguesJournal(200));
        } else if (kind == QLatin1String("shell")) {
            addBooks(database, 1, kJournalBooks);
            if (!leaveShellJournal(database))
                QSKIP("the sqlcipher shell is not installed");
        } else {
            addBooks(database, 1, kJournalBooks);
            const QByteArray before = fileBytes(database);
            interruptChange(database);
            if (kind.endsWith(QLatin1String("file before")))
                writeFile(database, before);
        }
        QVERIFY(catalogue::hasHotJournal(database));
        const QByteArray catalogueBytes = fileBytes(database);
        const QByteArray journalBytes = fileBytes(journal);

        const StartRun run = runStartup(folder.path(), lockFile());
        if (plays) {
            QCOMPARE(run.code, 0);
            QVERIFY(!QFile::exists(journal));
            QCOMPARE(bookCount(database), books);
            QCOMPARE(quickCheckOf(database), QStringLiteral("ok"));
            return;
        }
        QCOMPARE(run.code, 1);
        QCOMPARE(run.boxes, QStringList{errorBoxText(QString::fromLatin1(kStartupErrorCode))});
        QCOMPARE(fileBytes(database), catalogueBytes);
        QCOMPARE(fileBytes(journal), journalBytes);
        QVERIFY(!QFile::exists(folder.configHome() + QStringLiteral("/Tomevale.ini")));
        // The cause names the journal and the way out; never the password.
        QVERIFY2(run.log.contains(QLatin1String("tomevale.startup: The start failed: ")) &&
                     run.log.contains(journal) && run.log.contains(QLatin1String("Moved away")),
                 qPrintable(run.log));
        QVERIFY(!run.log.contains(TempAppFolder::password()));
        // Moved away, the journal leaves the catalogue to open as it is.
        QVERIFY(QFile::rename(journal, folder.path() + QStringLiteral("/journal.kept")));
        QCOMPARE(runStartup(folder.path(), lockFile()).code, 0);
        QCOMPARE(bookCount(database), books);
    }

    // A catalogue put into write-ahead mode by hand would keep each save in
    // a log beside it, where a backup of the catalogue's file does not find
    // it: the start takes it back to the rollback journal.
    void startTakesTheCatalogueOutOfWriteAheadMode() {
        TempAppFolder folder;
        setWriteAheadMode(folder.database());
        Watch watch;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Running);
        QVERIFY(watch.boxes.shown().isEmpty());
        for (int no = 1; no <= 3; ++no)
            DbConnection().execute(SqlStatement(
                QStringLiteral("INSERT INTO tblBookData (BookNo, BookName) VALUES (?, ?)"),
                {no, QStringLiteral("Saved %1").arg(no)}));
        const QString backup = folder.path() + QStringLiteral("/saved.bdb");
        tools::BackupRetry retry;
        retry.attempts = 2;
        tools::backupCatalogue(folder.database(), backup, retry);
        QCOMPARE(bookCount(backup), 3);
        QCOMPARE(journalModeOf(folder.database()), QStringLiteral("delete"));
    }

    // The box shows only the start-up's code; the cause goes to the
    // standard error stream under "tomevale.startup", without the password.
    void badCatalogueShowsErrorBoxAndTouchesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
        QTest::newRow("zero-length") << "zero"
                                     << "the table tblBookData is missing";
        QTest::newRow("garbage") << "garbage"
                                 << "is not a database";
        QTest::newRow("other password") << "password"
                                        << "is not a database";
        QTest::newRow("plain database") << "plain"
                                        << "is not a database";
        QTest::newRow("wrong tables") << "tables"
                                      << "the table tblBookData is missing";
        QTest::newRow("no password setting") << "nosetting"
                                             << "password is not set";
        QTest::newRow("a table the program cannot write") << "unwritable"
                                                          << "needs a value";
        QTest::newRow("a view in place of a table") << "view"
                                                    << "tblImages is not a table";
    }
    void badCatalogueShowsErrorBoxAndTouchesNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        TempAppFolder folder(TempAppFolder::Catalogue::None);
        const QString db = folder.database();
        if (kind == QLatin1String("zero")) {
            writeFile(db, QByteArray());
        } else if (kind == QLatin1String("garbage")) {
            QByteArray junk;
            for (int i = 0; i < 8192; ++i)
                junk.append(char((i * 131 + 7) & 0xff));
            writeFile(db, junk);
        } else if (kind == QLatin1String("password")) {
            catalogue::createCatalogueFile(db, QStringLiteral("another secret"));
        } else if (kind == QLatin1String("plain")) {
            catalogue::createCatalogueFile(db, QString());
        } else if (kind == QLatin1String("tables")) {
            Connection other;
            other.open(db, TempAppFolder::password(), Connection::OpenMode::CreateIfMissing);
            other.execute(SqlStatement(QStringLiteral("CREATE TABLE t (x TEXT)")));
        } else if (kind == QLatin1String("unwritable")) {
            // Every book saved would be lost with the program.
            catalogue::createCatalogueFile(db, TempAppFolder::password());
            addColumn(db, QStringLiteral("tblBookData"), QStringLiteral("Shelf TEXT NOT NULL"));
        } else if (kind == QLatin1String("view")) {
            // The first picture saved would end the program.
            catalogue::createCatalogueFile(db, TempAppFolder::password());
            replaceTable(db, QStringLiteral("tblImages"), TableStandIn::View);
        } else if (kind == QLatin1String("nosetting")) {
            catalogue::createCatalogueFile(db, TempAppFolder::password());
            QFile::remove(folder.path() + QStringLiteral("/Tomevale.conf"));
        }
        const bool existed = QFile::exists(db);
        const QByteArray before = fileBytes(db);

        Watch watch;
        const LogCapture log;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Failed);

        QCOMPARE(watch.boxes.shown().size(), 1);
        const msg::Request box = watch.boxes.shown().first();
        QCOMPARE(box.text, QStringLiteral("System Error!\r\n(Error Code = QMP0042170#0001)\r\n"
                                          "Contact Corvane Support Center for more information."));
        QCOMPARE(box.icon, msg::Icon::Critical);
        QCOMPARE(box.title, QStringLiteral("Tomevale 1.0"));
        QCOMPARE(watch.ends, QList<int>{1});
        QVERIFY(watch.writes.isEmpty());
        QVERIFY(!formLoaded<frmSplash>());
        QVERIFY(!DbConnection().isOpen());
        QCOMPARE(QFile::exists(db), existed);
        QCOMPARE(fileBytes(db), before);
        QVERIFY(!QFile::exists(db + QStringLiteral("-journal")));
        const QStringList causes = log.warnings(QStringLiteral("tomevale.startup"));
        QCOMPARE(causes.size(), 1);
        QVERIFY2(causes.first().contains(cause), qPrintable(causes.first()));
        QVERIFY(!log.all().contains(TempAppFolder::password()));
    }

    // A save is reported done on the promise that it is on the disk, which
    // rests on the durability level having taken effect: when SQLite passes
    // over the setting, the start refuses with the cause.
    void durabilityThatDoesNotTakeIsAStartupError() {
        TempAppFolder folder;
        const QByteArray before = fileBytes(folder.database());
        const auto entry = reinterpret_cast<void (*)()>(&ignoreDurabilitySettings);
        QCOMPARE(sqlite3_auto_extension(entry), SQLITE_OK);
        const auto cancel = qScopeGuard([entry] { sqlite3_cancel_auto_extension(entry); });
        Watch watch;
        const LogCapture log;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Failed);
        QCOMPARE(watch.boxes.texts(),
                 QStringList{errorBoxText(QString::fromLatin1(kStartupErrorCode))});
        QVERIFY(watch.writes.isEmpty());
        QVERIFY(!formLoaded<frmSplash>());
        const QStringList causes = log.warnings(QStringLiteral("tomevale.startup"));
        QCOMPARE(causes.size(), 1);
        QVERIFY2(causes.first().contains(QLatin1String("PRAGMA synchronous = EXTRA")),
                 qPrintable(causes.first()));
        QCOMPARE(fileBytes(folder.database()), before);
    }

    void unwritableSettingsStoreIsAStartupError() {
        TempAppFolder folder;
        // The configuration folder is a file, so nothing can be stored in it.
        const QString blocked = folder.configHome() + QStringLiteral("/blocked");
        writeFile(blocked, "x");
        qputenv("XDG_CONFIG_HOME", blocked.toUtf8());
        Watch watch;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Failed);
        QCOMPARE(watch.boxes.texts(),
                 QStringList{errorBoxText(QString::fromLatin1(kStartupErrorCode))});
        QVERIFY(watch.writes.isEmpty());
        QVERIFY(!formLoaded<frmSplash>());
    }

    void normalStartWritesRecordInOrderAndShowsSplash() {
        TempAppFolder folder;
        Watch watch;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Running);
        QVERIFY(watch.boxes.shown().isEmpty());
        QVERIFY(DbConnection().isOpen());

        QStringList written;
        for (const auto& w : watch.writes)
            written << QStringList{w.application, w.section, w.key, w.value}.join(QLatin1Char('|'));
        const QString path = folder.path();
        QCOMPARE(written,
                 QStringList({"Tomevale|V100|Name|Tomevale 1.0", "Tomevale|V100|Code|QMP0042170",
                              "Tomevale|V100|Version|1.0.0", "Tomevale|V100|Path|" + path,
                              "Corvane|Apps|QMP0042170|" + path}));
        // The values are really in the per-user store.
        QCOMPARE(settingsstore::getSetting("Tomevale", "V100", "Path"), path);
        QCOMPARE(settingsstore::getSetting("Corvane", "Apps", "QMP0042170"), path);
        QVERIFY(QFile::exists(folder.configHome() + QStringLiteral("/Tomevale.ini")));
        QVERIFY(QFile::exists(folder.configHome() + QStringLiteral("/Corvane.ini")));

        QVERIFY(formLoaded<frmSplash>());
        QVERIFY(form<frmSplash>()->isVisible());
        QVERIFY(!formLoaded<frmTomevale>());
    }

    // Driven through the splash's own timer: the main window is shown
    // disabled at the second tick and enabled at the third.
    void splashHandsOverAtTicksTwoAndThree() {
        TempAppFolder folder;
        Watch watch;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Running);
        frmSplash* splash = form<frmSplash>();
        QPointer<frmSplash> guard(splash);
        auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 500);
        // Only the ticks the test gives from here on.
        timer->stop();
        auto tick = [timer] {
            QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        };

        tick();
        QCOMPARE(splash->splashTicks(), 1);
        QVERIFY(!formLoaded<frmTomevale>());

        tick();
        QVERIFY(formLoaded<frmTomevale>());
        frmTomevale* main = form<frmTomevale>();
        QVERIFY(main->isVisible());
        QVERIFY(!main->isEnabled());
        QCOMPARE(main->windowTitle(), QStringLiteral("Corvane Tomevale 1.0"));
        QVERIFY(splash->isVisible());
        // Nothing the user does reaches it yet: it cannot even be closed.
        QVERIFY(!main->close());
        QVERIFY(watch.ends.isEmpty());

        tick();
        QVERIFY(main->isEnabled());
        QVERIFY(!timer->isActive());
        QTRY_VERIFY(guard.isNull());
        QVERIFY(main->isVisible());
    }

    void realTimerHandsOverInAboutOneAndAHalfSeconds() {
        TempAppFolder folder;
        Watch watch;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Running);
        QPointer<frmSplash> splash(form<frmSplash>());
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
        QVERIFY(formLoaded<frmTomevale>());
        QVERIFY(form<frmTomevale>()->isEnabled());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
