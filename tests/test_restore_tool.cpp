// The restore tool's window: after Yes to the warning a chosen backup file
// takes the catalogue's place and the installation record is written; the
// main program then starts on the restored catalogue.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "AppFolder.h"
#include "CatalogueBooks.h"
#include "CatalogueCopy.h"
#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "ErrorBox.h"
#include "FileCopy.h"
#include "forms/frmSplash.h"
#include "forms/frmTomevale.h"
#include "frmBackup.h"
#include "frmRestore.h"
#include "RunningCopy.h"
#include "SingleInstance.h"
#include "start/Startup.h"
#include "TestSupport.h"
#include "ToolWatch.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <atomic>
#include <fcntl.h>
#include <optional>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;
using namespace tome::start;

namespace {

const QString kWarning = QStringLiteral("Are you sure do you want to delete the current database "
                                        "and install new? This option cannot reverse!");

void press(QWidget& window, const char* button) {
    auto* control = window.findChild<QPushButton*>(QLatin1String(button));
    QVERIFY(control);
    QTest::mouseClick(control, Qt::LeftButton);
}

void verifyInstallRecord(const QList<settingsstore::SettingWrite>& writes, const QString& folder) {
    using W = settingsstore::SettingWrite;
    const QList<W> expected{
        {"Tomevale", "V100", "Name", "Tomevale 1.0"}, {"Tomevale", "V100", "Code", "QMP0042170"},
        {"Tomevale", "V100", "Version", "1.0.0"},     {"Tomevale", "V100", "Path", folder},
        {"Corvane", "Apps", "QMP0042170", folder},
    };
    QCOMPARE(writes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(writes[i].application, expected[i].application);
        QCOMPARE(writes[i].section, expected[i].section);
        QCOMPARE(writes[i].key, expected[i].key);
        QCOMPARE(writes[i].value, expected[i].value);
    }
    QCOMPARE(settingsstore::getSetting("Tomevale", "V100", "Path"), folder);
    QCOMPARE(settingsstore::getSetting("Corvane", "Apps", "QMP0042170"), folder);
}

// The restore tool's window after Restore was pressed, Yes answered to the
// warning and `chosen` picked in the file dialog.
struct RestoreRun {
    frmRestore window;
    ToolWatch watch{&window};

    explicit RestoreRun(const QString& chosen) {
        watch.answers << msg::Answer::Yes;
        watch.dialogs.pick(chosen);
        press(window, "cmdRestore");
    }
};

bool settingsStoreUntouched() {
    return !QFile::exists(settingsstore::storeFile(QStringLiteral("Tomevale"))) &&
           !QFile::exists(settingsstore::storeFile(QStringLiteral("Corvane")));
}

} // namespace

class TestRestoreTool : public QObject {
    Q_OBJECT

private:
    QTemporaryDir locks_;

private slots:
    // Set up as the program's own start sets it up, so that the message
    // boxes carry the title the program gives them.
    void initTestCase() { setUpRestoreTool(*qobject_cast<QApplication*>(qApp)); }

    void cleanup() {
        if (formLoaded<frmSplash>())
            delete form<frmSplash>();
        if (formLoaded<frmTomevale>())
            delete form<frmTomevale>();
        DbConnection().close();
    }

    void windowShowsWarningUnderTheButton() {
        frmRestore window;
        window.show();
        QCOMPARE(window.objectName(), QStringLiteral("frmRestore"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tomevale - Restore Tool"));
        QCOMPARE(window.size(), ui::twSize(7185, 3570));
        QVERIFY(!window.windowIcon().isNull());
        QVERIFY(!window.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Click 'Restore Now' button to start restore process."));
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("cmdRestore"))->text(),
                 QStringLiteral("Restore Now"));
        auto* line = window.findChild<QFrame*>(QStringLiteral("Line1"));
        QVERIFY(line);
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->geometry().top(), ui::px(3120));
        auto* warning = window.findChild<QLabel*>(QStringLiteral("Label2"));
        QCOMPARE(warning->text(), QStringLiteral("ATTENTION : By clicking 'Restore Now' you'll "
                                                 "lost all current data in the database."));
        QCOMPARE(warning->palette().color(QPalette::WindowText), QColor(192, 0, 0));
        QVERIFY(warning->font().italic());
        QCOMPARE(warning->geometry(), ui::twRect(120, 3240, 6975, 255));
    }

    void answerNoTouchesNothing() {
        TempAppFolder folder;
        const QByteArray catalogue = fileBytes(folder.database());
        frmRestore window;
        ToolWatch watch(&window);
        watch.answers << msg::Answer::No;
        press(window, "cmdRestore");
        QCOMPARE(watch.texts(), QStringList{kWarning});
        QCOMPARE(watch.boxes[0].request.icon, msg::Icon::Question);
        QCOMPARE(watch.boxes[0].request.buttons, msg::Buttons::YesNo);
        QCOMPARE(watch.boxes[0].request.title, QStringLiteral("Restore Tool"));
        QVERIFY(watch.dialogs.requests().isEmpty());
        QCOMPARE(fileBytes(folder.database()), catalogue);
        QVERIFY(watch.writes.isEmpty());
        QVERIFY(settingsStoreUntouched());
        QVERIFY(watch.ends.isEmpty());
    }

    void yesThenCancelWritesOnlyTheRecord() {
        TempAppFolder folder;
        const QByteArray catalogue = fileBytes(folder.database());
        frmRestore window;
        ToolWatch watch(&window);
        watch.answers << msg::Answer::Yes;
        watch.dialogs.cancel();
        press(window, "cmdRestore");
        QCOMPARE(watch.texts(), QStringList{kWarning});
        QCOMPARE(watch.dialogs.requests().size(), 1);
        const CommonDialog::Request& dialog = watch.dialogs.requests().first();
        QCOMPARE(dialog.mode, CommonDialog::Mode::Open);
        QCOMPARE(dialog.filter, QStringLiteral("Backup Files (*.bdb)|*.bdb"));
        QCOMPARE(dialog.flags, 0);
        QCOMPARE(dialog.fileName, QString());
        QCOMPARE(fileBytes(folder.database()), catalogue);
        verifyInstallRecord(watch.writes, folder.path());
        QVERIFY(watch.ends.isEmpty());
    }

    // A backup taken by the backup tool and restored by the restore tool
    // brings the catalogue back byte for byte, and the main program starts
    // on it.
    void restoreBringsBackTheBackedUpCatalogue() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 5);
        const QByteArray backedUp = fileBytes(folder.database());
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath(QStringLiteral("five.bdb"));
        {
            frmBackup backupWindow;
            ToolWatch watch(&backupWindow);
            watch.dialogs.pick(backup);
            press(backupWindow, "cmdBackup");
            QVERIFY(watch.ends.isEmpty());
        }
        addBooks(folder.database(), 6, 20);

        frmRestore window;
        window.show();
        ToolWatch watch(&window);
        watch.answers << msg::Answer::Yes;
        watch.dialogs.pick(backup);
        press(window, "cmdRestore");
        QCOMPARE(watch.texts(), (QStringList{kWarning, QStringLiteral("Restore completed!")}));
        QCOMPARE(watch.boxes[1].request.icon, msg::Icon::Information);
        // Busy while copying, idle again before the message.
        QCOMPARE(watch.duringCopy, (QList<QPair<bool, bool>>{{false, true}}));
        QVERIFY(watch.boxes[1].windowEnabled);
        QVERIFY(!watch.boxes[1].waitCursor);
        QCOMPARE(watch.boxes[1].settingsWrittenBefore, 0); // the message comes first
        verifyInstallRecord(watch.writes, folder.path());
        QCOMPARE(fileBytes(folder.database()), backedUp);
        QCOMPARE(fileBytes(folder.database()), fileBytes(backup));
        QVERIFY(watch.ends.isEmpty());

        msg::Script startBoxes;
        SingleInstance instance(locks_.filePath(QStringLiteral("Tomevale.lock")));
        QCOMPARE(Main(instance), StartResult::Running);
        QVERIFY(startBoxes.shown().isEmpty());
        DbConnection().close();
        QCOMPARE(bookCount(folder.database()), 5);
    }

    // A chosen file that is not a sound catalogue for the password, or one
    // the catalogue program could not write, would leave no catalogue at
    // all: the restore takes its error path and the catalogue, its journal
    // and the record stay as they were. What can be told where the file
    // lies is told before a byte of it is copied: a file that is not a
    // regular file (a pipe would block the tool for good, a device never
    // ends) or is longer than its own header says would otherwise fill the
    // disk first.
    void unsoundBackupReplacesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refusedWhereItLies");
        for (const char* kind :
             {"not a catalogue", "empty", "truncated", "random bytes", "other password", "torn",
              "one bit flipped", "wrong tables", "index torn from its table"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << false;
        for (const char* table :
             {"tblBookData", "tblCategory", "tblAuthorData", "tblPublisherData", "tblImages"})
            QTest::addRow("%s has a column that needs a value", table)
                << QStringLiteral("unwritable ") + QLatin1String(table) << true;
        // Same name, same columns, but the first book or picture saved
        // would end the catalogue program.
        for (const char* table : {"tblBookData", "tblCategory", "tblAuthorData", "tblPublisherData",
                                  "tblImages", "tblClacData"})
            QTest::addRow("%s is a view", table)
                << QStringLiteral("view ") + QLatin1String(table) << true;
        QTest::newRow("tblImages is a virtual table") << "virtual tblImages" << true;
        for (const char* kind :
             {"a pipe", "a device", "20 GB of zeros", "a catalogue with 1 GB more behind it"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << true;
    }
    void unsoundBackupReplacesNothing() {
        QFETCH(QString, kind);
        QFETCH(bool, refusedWhereItLies);
        TempAppFolder folder;
        addBooks(folder.database(), 1, 40);
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath(QStringLiteral("chosen.bdb"));
        QByteArray bytes = fileBytes(folder.database());
        if (kind == QLatin1String("not a catalogue")) {
            bytes = "not a catalogue at all";
        } else if (kind == QLatin1String("empty")) {
            bytes.clear();
        } else if (kind == QLatin1String("truncated")) {
            bytes.truncate(bytes.size() / 2);
        } else if (kind == QLatin1String("random bytes")) {
            for (qsizetype i = 0; i < bytes.size(); ++i)
                bytes[i] = char((i * 7919 + 13) >> 3);
        } else if (kind == QLatin1String("torn")) {
            bytes.replace(bytes.size() / 2, 2048, QByteArray(2048, '\0'));
        } else if (kind == QLatin1String("one bit flipped")) {
            bytes[bytes.size() / 2 + 100] = char(bytes[bytes.size() / 2 + 100] ^ 0x10);
        } else if (kind == QLatin1String("index torn from its table")) {
            QTemporaryDir scratch;
            const QString copy = scratch.filePath(QStringLiteral("copy.bdb"));
            writeFile(copy, bytes);
            bytes = tornIndexCopy(copy);
        }
        writeFile(chosen, bytes);
        if (kind == QLatin1String("other password")) {
            QFile::remove(chosen);
            catalogue::createCatalogueFile(chosen, QStringLiteral("another secret"));
        } else if (kind == QLatin1String("wrong tables")) {
            QFile::remove(chosen);
            Connection other;
            other.open(chosen, TempAppFolder::password(), Connection::OpenMode::CreateIfMissing);
            other.execute(SqlStatement(QStringLiteral("CREATE TABLE tblBookData (x TEXT)")));
        } else if (kind.startsWith(QLatin1String("unwritable "))) {
            addColumn(chosen, kind.section(QLatin1Char(' '), 1),
                      QStringLiteral("Extra TEXT NOT NULL"));
        } else if (kind.startsWith(QLatin1String("view ")) ||
                   kind.startsWith(QLatin1String("virtual "))) {
            replaceTable(chosen, kind.section(QLatin1Char(' '), 1),
                         kind.startsWith(QLatin1String("view ")) ? TableStandIn::View
                                                                 : TableStandIn::VirtualTable);
        } else if (kind == QLatin1String("20 GB of zeros")) {
            QFile::remove(chosen);
            QFile sparse(chosen);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.resize(20LL << 30));
        } else if (kind == QLatin1String("a catalogue with 1 GB more behind it")) {
            QFile longer(chosen);
            QVERIFY(longer.open(QIODevice::ReadWrite));
            QVERIFY(longer.resize(longer.size() + (1LL << 30)));
        }
        QString picked = chosen;
        if (kind == QLatin1String("a pipe")) {
            QFile::remove(chosen);
            QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
        } else if (kind == QLatin1String("a device")) {
            picked = QStringLiteral("/dev/zero");
        }
        const QFileInfo info(picked);
        const bool small = info.isFile() && info.size() < (1 << 24);
        const QByteArray chosenBytes = small ? fileBytes(picked) : QByteArray();
        writeFile(tools::journalPath(folder.database()), hotJournalBytes());
        const QByteArray catalogue = fileBytes(folder.database());

        const LogCapture log;
        // Opening a pipe that no one writes to waits for a writer: if the
        // restore is still waiting after a while, one comes and goes, so
        // that the fault fails the test instead of hanging it.
        std::atomic<bool> restoreDone{false};
        std::atomic<bool> pipeUnblocked{false};
        std::thread watchdog([&] {
            for (int i = 0; i < 50 && !restoreDone; ++i)
                QThread::msleep(100);
            if (!restoreDone && kind == QLatin1String("a pipe")) {
                const int fd = ::open(QFile::encodeName(chosen).constData(),
                                      O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    pipeUnblocked = true;
                    ::close(fd);
                }
            }
        });
        std::optional<RestoreRun> run;
        run.emplace(picked);
        restoreDone = true;
        watchdog.join();
        const ToolWatch& watch = run->watch;
        QVERIFY(!pipeUnblocked);
        QCOMPARE(watch.texts(), (QStringList{kWarning, errorBoxText(kRestoreErrorCode)}));
        QCOMPARE(watch.ends, QList<int>{1});
        QCOMPARE(log.warnings(QStringLiteral("tomevale.restore")).size(), 1);
        QVERIFY(!log.all().contains(TempAppFolder::password()));
        QCOMPARE(fileBytes(folder.database()), catalogue);
        QCOMPARE(fileBytes(tools::journalPath(folder.database())), hotJournalBytes());
        if (small)
            QCOMPARE(fileBytes(picked), chosenBytes); // the check writes nothing
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 (QStringList{"Data_Main.mdb", "Data_Main.mdb-journal", "Tomevale.conf"}));
        QVERIFY(watch.writes.isEmpty());
        if (refusedWhereItLies)
            QCOMPARE(watch.copied, QList<qint64>());
    }

    // The damaged index the check must catch: quick_check, which compares
    // no index with its table, finds nothing wrong with it.
    void tornIndexPassesQuickCheck() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 40);
        QTemporaryDir elsewhere;
        const QString torn = elsewhere.filePath(QStringLiteral("torn.bdb"));
        writeFile(torn, tornIndexCopy(folder.database()));
        QCOMPARE(quickCheckOf(torn), QStringLiteral("ok"));
    }

    // A backup in write-ahead mode would have the catalogue program keep its
    // saves in a log beside the catalogue, out of every later backup. The
    // restored copy is taken back to the rollback journal; the chosen file
    // stays as it was.
    void backupInWriteAheadModeIsRestoredWithARollbackJournal() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 5);
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath(QStringLiteral("five.bdb"));
        copyWholeFile(folder.database(), backup);
        setWriteAheadMode(backup);
        QCOMPARE(journalModeOf(backup), QStringLiteral("wal"));
        const QByteArray backupBytes = fileBytes(backup);
        addBooks(folder.database(), 6, 20);

        const RestoreRun run(backup);
        QCOMPARE(run.watch.texts(), (QStringList{kWarning, QStringLiteral("Restore completed!")}));
        QCOMPARE(fileBytes(backup), backupBytes);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"five.bdb"});
        QCOMPARE(journalModeOf(folder.database()), QStringLiteral("delete"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 (QStringList{"Data_Main.mdb", "Tomevale.conf"}));
        QCOMPARE(bookCount(folder.database()), 5);
    }

    // Extra columns that take a row without a value (null, or with a
    // default) do not keep the catalogue program from saving.
    void extraColumnsThatNeedNoValueAreRestored() {
        TempAppFolder folder;
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath(QStringLiteral("extra.bdb"));
        catalogue::createCatalogueFile(backup, TempAppFolder::password());
        addColumn(backup, QStringLiteral("tblBookData"), QStringLiteral("Shelf TEXT"));
        addColumn(backup, QStringLiteral("tblBookData"),
                  QStringLiteral("Copies INTEGER NOT NULL DEFAULT 1"));
        addColumn(backup, QStringLiteral("tblAuthorData"), QStringLiteral("Born TEXT"));

        const RestoreRun run(backup);
        QCOMPARE(run.watch.texts(), (QStringList{kWarning, QStringLiteral("Restore completed!")}));
        addBooks(folder.database(), 1, 2);
        QCOMPARE(bookCount(folder.database()), 2);
    }

    // A running catalogue program would go on with the replaced file: the
    // restore refuses while it holds its lock, and leaves that lock alone.
    void restoreRefusesWhileTheCatalogueProgramRuns() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 3);
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath(QStringLiteral("three.bdb"));
        copyWholeFile(folder.database(), backup);
        addBooks(folder.database(), 4, 2);
        const QByteArray catalogue = fileBytes(folder.database());
        const QString lock = lockFilePath();
        {
            SingleInstance running(lock);
            QVERIFY(running.tryAcquire());
            const LogCapture log;
            const RestoreRun run(backup);
            const ToolWatch& watch = run.watch;
            QCOMPARE(watch.texts(), (QStringList{kWarning, errorBoxText(kRestoreErrorCode)}));
            // The box shows only the code; the cause goes to the standard
            // error stream.
            QCOMPARE(log.warnings(QStringLiteral("tomevale.restore")),
                     QStringList{"The restore failed: The catalogue is in use."});
            QCOMPARE(watch.ends, QList<int>{1});
            QCOMPARE(fileBytes(folder.database()), catalogue);
            QVERIFY(watch.writes.isEmpty());
            QVERIFY(SingleInstance::isRunning(lock)); // still held by its owner
            SingleInstance another(lock);
            QVERIFY(!another.tryAcquire());
        }
        // Once it has ended, the same restore goes through and leaves no lock.
        const RestoreRun run(backup);
        const ToolWatch& watch = run.watch;
        QCOMPARE(watch.texts(), (QStringList{kWarning, QStringLiteral("Restore completed!")}));
        QCOMPARE(fileBytes(folder.database()), fileBytes(backup));
        QVERIFY(!SingleInstance::isRunning(lock));
    }

    // The catalogue program's lock is seen whoever runs it, from whichever
    // session; a lock file that cannot serve tells nothing of it. Either way
    // the restore refuses with nothing replaced and no record written, and a
    // running copy goes on undisturbed.
    void restoreRefusesWhileAnyCopyMayRun_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a copy of another session") << "session";
        QTest::newRow("a copy of another user") << "user";
        QTest::newRow("the lock is a folder") << "folder";
    }
    void restoreRefusesWhileAnyCopyMayRun() {
        QFETCH(QString, kind);
        if (kind == QLatin1String("user") && ::geteuid() != 0)
            QSKIP("Needs root to run a copy as another user.");
        // What another user is handed lies where every user may pass.
        std::optional<SharedTempFolder> shared;
        if (kind == QLatin1String("user"))
            shared.emplace();
        TempAppFolder folder(TempAppFolder::Catalogue::Create, shared ? shared->path() : QString());
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath(QStringLiteral("kept.bdb"));
        copyWholeFile(folder.database(), backup);
        addBooks(folder.database(), 1, 2);
        const QByteArray catalogue = fileBytes(folder.database());
        std::optional<RunningCopy> running;
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(lockFilePath()));
        } else {
            RunningCopy::Options options;
            if (kind == QLatin1String("user")) {
                options.user = 65534; // nobody
                for (const QString& path : {folder.path(), folder.configHome()})
                    giveToUser(path, *options.user);
            }
            running.emplace(folder.path(), options);
            QVERIFY(running->waitUntilRunning());
        }

        const RestoreRun run(backup);
        const ToolWatch& watch = run.watch;
        QCOMPARE(watch.texts(), (QStringList{kWarning, errorBoxText(kRestoreErrorCode)}));
        QCOMPARE(watch.ends, QList<int>{1});
        QCOMPARE(fileBytes(folder.database()), catalogue);
        QVERIFY(watch.writes.isEmpty());
        if (running)
            QCOMPARE(running->finish().code, 0);
    }

    // Once the catalogue is in place the program may start on it, even
    // while "Restore completed!" waits on the screen.
    void catalogueProgramStartsWhileRestoreCompletedIsShown() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 4);
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath(QStringLiteral("four.bdb"));
        copyWholeFile(folder.database(), backup);
        addBooks(folder.database(), 5, 3);

        frmRestore window;
        ToolWatch watch(&window);
        watch.dialogs.pick(backup);
        std::optional<StartRun> startMeanwhile;
        msg::setHandler([&](const msg::Request& request) {
            if (request.text == QLatin1String("Restore completed!"))
                startMeanwhile = runStartup(folder.path(), QString());
            return msg::Answer::Yes;
        });
        press(window, "cmdRestore");
        QVERIFY(startMeanwhile);
        QCOMPARE(startMeanwhile->code, 0);
        QVERIFY(startMeanwhile->boxes.isEmpty());
        QVERIFY(watch.ends.isEmpty());
        QCOMPARE(bookCount(folder.database()), 4);
    }

    // A journal left by a catalogue program that died mid-change would be
    // played back onto the restored catalogue at its next start. Another
    // catalogue's journal, for which the start refuses the catalogue, goes
    // the same way: a restore is the way out.
    void leftoverJournalGoesWithTheReplacedCatalogue_data() {
        QTest::addColumn<bool>("another");
        QTest::newRow("its own") << false;
        QTest::newRow("another catalogue's") << true;
    }
    void leftoverJournalGoesWithTheReplacedCatalogue() {
        QFETCH(bool, another);
        TempAppFolder folder;
        addBooks(folder.database(), 1, 2);
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath(QStringLiteral("two.bdb"));
        copyWholeFile(folder.database(), backup);
        addBooks(folder.database(), 3, 30);
        if (another)
            writeFile(tools::journalPath(folder.database()), anotherCataloguesJournal(40));
        else
            interruptChange(folder.database());
        QVERIFY(QFile::exists(tools::journalPath(folder.database())));

        const RestoreRun run(backup);
        const ToolWatch& watch = run.watch;
        QCOMPARE(watch.texts(), (QStringList{kWarning, QStringLiteral("Restore completed!")}));
        QVERIFY(!QFile::exists(tools::journalPath(folder.database())));
        QCOMPARE(bookCount(folder.database()), 2);
        QCOMPARE(fileBytes(folder.database()), fileBytes(backup));
        QCOMPARE(runStartup(folder.path(), locks_.filePath(QStringLiteral("l"))).code, 0);
    }

    // A chosen file that cannot be read (a typed name of a missing file, a
    // folder) ends the program with the error box: the catalogue and its
    // journal stay, and this press writes no record.
    void unreadableBackupEndsWithTheErrorBox_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << "missing.bdb";
        QTest::newRow("a folder") << "folder";
    }
    void unreadableBackupEndsWithTheErrorBox() {
        QFETCH(QString, name);
        TempAppFolder folder;
        const QByteArray catalogue = fileBytes(folder.database());
        writeFile(tools::journalPath(folder.database()), "its journal");
        QTemporaryDir elsewhere;
        QVERIFY(QDir(elsewhere.path()).mkdir(QStringLiteral("folder")));
        const RestoreRun run(elsewhere.filePath(name));
        const ToolWatch& watch = run.watch;
        QCOMPARE(watch.texts(), (QStringList{kWarning, errorBoxText(kRestoreErrorCode)}));
        QCOMPARE(watch.boxes[1].request.icon, msg::Icon::Critical);
        QCOMPARE(watch.ends, QList<int>{1});
        QCOMPARE(fileBytes(folder.database()), catalogue);
        QCOMPARE(fileBytes(tools::journalPath(folder.database())), QByteArray("its journal"));
        QVERIFY(watch.writes.isEmpty());
        QVERIFY(settingsStoreUntouched());
    }

    // A failing settings write takes the error path too.
    void failingRecordEndsWithTheErrorBox() {
        TempAppFolder folder;
        // A file where the settings folder should be makes every write fail.
        QTemporaryDir home;
        writeFile(home.filePath(QStringLiteral("config")), "not a folder");
        const QByteArray oldHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        frmRestore window;
        ToolWatch watch(&window);
        watch.answers << msg::Answer::Yes;
        watch.dialogs.cancel();
        press(window, "cmdRestore");
        qputenv("XDG_CONFIG_HOME", oldHome);
        QCOMPARE(watch.texts(), (QStringList{kWarning, errorBoxText(kRestoreErrorCode)}));
        QCOMPARE(watch.ends, QList<int>{1});
    }
};

QTEST_MAIN(TestRestoreTool)
#include "test_restore_tool.moc"
