// The restore tool's window: after Yes to the warning a chosen backup file
// takes the catalogue's place and the installation record is written; the
// main program then starts on the restored catalogue.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "AppFolder.h"
#include "CatalogueBooks.h"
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
#include "tools/CatalogueCopy.h"
#include "ToolWatch.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace tome;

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

    // A chosen file that is not a sound catalogue for the password would
    // leave no catalogue at all: the restore takes its error path and the
    // catalogue, its journal and the record stay as they were.
    void unsoundBackupReplacesNothing_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"not a catalogue", "empty", "truncated", "random bytes",
                                 "other password", "torn", "one bit flipped", "wrong tables"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void unsoundBackupReplacesNothing() {
        QFETCH(QString, kind);
        TempAppFolder folder;
        addBooks(folder.database(), 1, 40);
        writeFile(tools::journalPath(folder.database()), hotJournalBytes());
        const QByteArray catalogue = fileBytes(folder.database());
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath(QStringLiteral("chosen.bdb"));
        QByteArray bytes = catalogue;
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
        }
        const QByteArray chosenBytes = fileBytes(chosen);

        const LogCapture log;
        const RestoreRun run(chosen);
        const ToolWatch& watch = run.watch;
        QCOMPARE(watch.texts(), (QStringList{kWarning, errorBoxText(kRestoreErrorCode)}));
        QCOMPARE(watch.ends, QList<int>{1});
        QCOMPARE(log.warnings(QStringLiteral("tomevale.restore")).size(), 1);
        QVERIFY(!log.all().contains(TempAppFolder::password()));
        QCOMPARE(fileBytes(folder.database()), catalogue);
        QCOMPARE(fileBytes(tools::journalPath(folder.database())), hotJournalBytes());
        QCOMPARE(fileBytes(chosen), chosenBytes); // the check writes nothing
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 (QStringList{"Data_Main.mdb", "Data_Main.mdb-journal", "Tomevale.conf"}));
        QVERIFY(watch.writes.isEmpty());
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
        TempAppFolder folder;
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
                if (::geteuid() != 0)
                    QSKIP("Needs root to run a copy as another user.");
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
