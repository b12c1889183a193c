// The backup tool's window: one press of "Backup Now" copies the catalogue
// to the file the user names, or ends the program with its error box.

#include "CatalogueBooks.h"
#include "CatalogueCopy.h"
#include "ErrorBox.h"
#include "frmBackup.h"
#include "RunningCopy.h"
#include "TestSupport.h"
#include "tools/ToolWindow.h"
#include "ToolWatch.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace tome;

namespace {

const QString kImagesHint = QStringLiteral(
    "Backup Tool cannot backup your images which are include with the software. Please backup "
    "them manually. You can find them at \"[Program installation folder]\\Images\"");

void pressBackupNow(QWidget& window) {
    auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdBackup"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestBackupTool : public QObject {
    Q_OBJECT

private slots:
    // Set up as the program's own start sets it up, so that the message
    // boxes carry the title the program gives them.
    void initTestCase() { setUpBackupTool(*qobject_cast<QApplication*>(qApp)); }

    void windowShowsBannerLabelAndButton() {
        frmBackup window;
        window.show();
        QCOMPARE(window.objectName(), QStringLiteral("frmBackup"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tomevale - Backup Tool"));
        QCOMPARE(window.size(), ui::twSize(7185, 3135));
        QVERIFY(!window.windowIcon().isNull());
        QVERIFY(!(window.windowFlags() & Qt::WindowMinMaxButtonsHint));
        auto* banner = window.findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(banner && !banner->pixmap().isNull());
        QCOMPARE(banner->geometry(), ui::twRect(0, -240, 7215, 2655));
        auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
        QCOMPARE(label->text(), QStringLiteral("Click 'Backup Now' button to start backup."));
        auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdBackup"));
        QCOMPARE(button->text(), QStringLiteral("Backup Now"));
        QCOMPARE(button->geometry(), ui::twRect(5640, 2520, 1455, 495));
        QVERIFY(button->isEnabled());
        QCOMPARE(window.palette().color(QPalette::Window), ui::kBackground);
    }

    // Work that holds the window for more than a moment (a restore's check
    // of a large catalogue takes seconds) shows how far it has come in a
    // strip in place of the label, with the window painted meanwhile; the
    // window is as it was once the work ends.
    void longWorkShowsAProgressStrip() {
        frmBackup window;
        window.show();
        auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
        const auto strip = [&] {
            return window.findChild<QProgressBar*>(QStringLiteral("prgBusy"));
        };
        {
            tools::BusyWindow busy(&window);
            QTest::qWait(100);
            busy.report(10, 100);
            QVERIFY(!strip()); // not for a moment's work
            QTest::qWait(tools::BusyWindow::kStripAfterMs);
            busy.report(40, 100);
            QVERIFY(strip() && strip()->isVisible());
            QCOMPARE(strip()->geometry(), label->geometry());
            QVERIFY(!label->isVisible());
            QCOMPARE(strip()->value() * 100 / strip()->maximum(), 40);
            QTest::qWait(100);
            busy.report(0, 0); // no telling how far
            QCOMPARE(strip()->maximum(), 0);
            QVERIFY(!window.isEnabled());
            QVERIFY(QGuiApplication::overrideCursor());
        }
        QVERIFY(!strip());
        QVERIFY(label->isVisible());
        QVERIFY(window.isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void cancelShowsOnlyTheReminder() {
        TempAppFolder folder;
        frmBackup window;
        ToolWatch watch(&window);
        pressBackupNow(window);
        QCOMPARE(watch.texts(), QStringList{kImagesHint});
        QCOMPARE(watch.boxes[0].request.icon, msg::Icon::Information);
        QCOMPARE(watch.boxes[0].request.buttons, msg::Buttons::Ok);
        QCOMPARE(watch.boxes[0].request.title, QStringLiteral("Backup Tool"));
        QCOMPARE(watch.dialogs.requests().size(), 1);
        const CommonDialog::Request& dialog = watch.dialogs.requests().first();
        QCOMPARE(dialog.mode, CommonDialog::Mode::Save);
        QCOMPARE(dialog.filter, QStringLiteral("Backup Files (*.bdb)|*.bdb"));
        QCOMPARE(dialog.flags, 0);
        QCOMPARE(dialog.fileName, QString());
        QVERIFY(watch.ends.isEmpty());
        QVERIFY(window.isEnabled());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 (QStringList{"Data_Main.mdb", "Tomevale.conf"}));
    }

    // The file is written at exactly the name the dialog gives, replacing a
    // file of that name, and the window is idle again before the message.
    void backupCopiesCatalogueToTheChosenName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("existing");
        QTest::newRow("new .bdb file") << "books.bdb" << false;
        QTest::newRow("no extension added") << "books" << false;
        QTest::newRow("existing file replaced") << "books.bdb" << true;
    }
    void backupCopiesCatalogueToTheChosenName() {
        QFETCH(QString, name);
        QFETCH(bool, existing);
        TempAppFolder folder;
        addBooks(folder.database(), 1, 25);
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath(name);
        if (existing)
            writeFile(backup, "an older backup of another catalogue");
        frmBackup window;
        window.show();
        ToolWatch watch(&window);
        watch.dialogs.pick(backup);
        pressBackupNow(window);

        QCOMPARE(watch.texts(), (QStringList{kImagesHint, QStringLiteral("Backup completed!")}));
        QCOMPARE(watch.boxes[1].request.icon, msg::Icon::Information);
        // Busy while copying, idle again before the message.
        QCOMPARE(watch.duringCopy, (QList<QPair<bool, bool>>{{false, true}}));
        QVERIFY(watch.boxes[1].windowEnabled);
        QVERIFY(!watch.boxes[1].waitCursor);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{name});
        QCOMPARE(fileBytes(backup), fileBytes(folder.database()));
        QVERIFY(watch.ends.isEmpty());
        QVERIFY(watch.writes.isEmpty()); // the backup writes no installation record
    }

    // The backup copies whatever is on disk and never asks whether the
    // catalogue program runs: it goes ahead beside a running copy and
    // leaves that copy's lock alone.
    void backupGoesAheadWhileTheCatalogueProgramRuns() {
        TempAppFolder folder;
        addBooks(folder.database(), 1, 3);
        RunningCopy running(folder.path());
        QVERIFY(running.waitUntilRunning());
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath(QStringLiteral("running.bdb"));
        frmBackup window;
        ToolWatch watch(&window);
        watch.dialogs.pick(backup);
        pressBackupNow(window);
        QCOMPARE(watch.texts(), (QStringList{kImagesHint, QStringLiteral("Backup completed!")}));
        QCOMPARE(fileBytes(backup), fileBytes(folder.database()));
        QCOMPARE(running.finish().code, 0);
    }

    // From the dialog on, any failure ends the program with the error box;
    // an old file at the chosen name stays as it was. The box shows only
    // the code; the cause goes to the standard error stream under
    // "tomevale.backup".
    void failureEndsWithTheErrorBox_data() {
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("journal");
        QTest::addColumn<QString>("cause");
        QTest::newRow("catalogue missing")
            << false << "books.bdb" << false << "The catalogue cannot be read";
        QTest::newRow("folder of the backup missing")
            << true << "gone/books.bdb" << false << "The copy cannot be written";
        QTest::newRow("catalogue in the middle of a change")
            << true << "books.bdb" << true << "The catalogue is being changed";
    }
    void failureEndsWithTheErrorBox() {
        QFETCH(bool, catalogue);
        QFETCH(QString, name);
        QFETCH(bool, journal);
        QFETCH(QString, cause);
        TempAppFolder folder(catalogue ? TempAppFolder::Catalogue::Create
                                       : TempAppFolder::Catalogue::None);
        if (journal)
            writeFile(tools::journalPath(folder.database()), hotJournalBytes());
        QTemporaryDir elsewhere;
        writeFile(elsewhere.filePath(QStringLiteral("books.bdb")), "an older backup");
        frmBackup window;
        ToolWatch watch(&window);
        watch.dialogs.pick(elsewhere.filePath(name));
        const LogCapture log;
        pressBackupNow(window);

        QCOMPARE(watch.texts(), (QStringList{kImagesHint, errorBoxText(kBackupErrorCode)}));
        const QStringList causes = log.warnings(QStringLiteral("tomevale.backup"));
        QCOMPARE(causes.size(), 1);
        QVERIFY2(causes.first().contains(cause), qPrintable(causes.first()));
        QCOMPARE(watch.boxes[1].request.icon, msg::Icon::Critical);
        QCOMPARE(watch.boxes[1].request.buttons, msg::Buttons::Ok);
        QCOMPARE(watch.ends, QList<int>{1});
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"books.bdb"});
        QCOMPARE(fileBytes(elsewhere.filePath(QStringLiteral("books.bdb"))),
                 QByteArray("an older backup"));
    }
};

QTEST_MAIN(TestBackupTool)
#include "test_backup_tool.moc"
