// The small layers that stand in for the platform: whole-file copy, the
// settings file with the password, the file dialog's filter, the message
// box, twips.

#include "AppSettings.h"
#include "FileCopy.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "TestSupport.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace tome;

namespace {

// Shows a real message box under `title` and gives its width as the user
// sees it, then presses its default button.
int shownBoxWidth(const QString& title, const QString& text) {
    // The current program title is saved so it can be put back once the box closes, and later
    // tests see the title they expect.
    const QString before = msg::programTitle();
    msg::setProgramTitle(title);
    int width = -1;
    QTimer poll;
    // msg::show blocks in the box's modal loop, so the measuring has to happen from a timer that
    // fires inside that loop; polling every 10 ms waits for the box to appear.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer can fire before the box exists or is shown, and then it just waits for the
        // next tick.
        if (!box || !box->isVisible())
            return;
        // Stopping first keeps a later tick from acting on the box again while the click closes
        // it.
        poll.stop();
        width = box->width();
        // Clicking the default button ends the modal loop, which lets msg::show return; without it
        // the test would hang.
        box->defaultButton()->click();
    });
    poll.start(10);
    msg::show(text, msg::Icon::Exclamation, msg::Buttons::Ok);
    msg::setProgramTitle(before);
    // If no visible box was ever seen, the width stays -1 and the caller's comparison fails.
    return width;
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void copyReplacesTargetWithExactBytes() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a.mdb"));
        const QString target = dir.filePath(QStringLiteral("b.bdb"));
        QByteArray bytes;
        // The size is 3 MiB plus 17 bytes, so it is not a whole number of any power-of-two buffer.
        // The byte pattern repeats every 251 bytes, so a chunk that is dropped, doubled or shifted
        // changes the content.
        for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i)
            bytes.append(char(i % 251));
        writeFile(source, bytes);
        // The target already holds other content, so the copy must fully replace it rather than
        // append to it or keep its old length.
        writeFile(target, "an older, longer or shorter file");
        copyWholeFile(source, target);
        QCOMPARE(fileBytes(target), bytes);
        // Only source and target remain, so no temporary file is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // nothing left behind
    }

    void failedCopyLeavesTargetWholeAndNoPartialFile() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Data_Main.mdb"));
        writeFile(target, "the catalogue");
        // The source is missing, so the copy throws. The target keeps its old bytes and is the
        // only file in the folder.
        QVERIFY_THROWS_EXCEPTION(
            FileCopyError, copyWholeFile(dir.filePath(QStringLiteral("missing.bdb")), target));
        QCOMPARE(fileBytes(target), QByteArray("the catalogue"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Data_Main.mdb"});

        // A target in a folder that does not exist cannot be written.
        writeFile(dir.filePath(QStringLiteral("src")), "x");
        // Here the source exists, and the failure comes only from the target's missing parent
        // folder.
        QVERIFY_THROWS_EXCEPTION(FileCopyError, copyWholeFile(dir.filePath(QStringLiteral("src")),
                                                              dir.filePath("no/such/dir/out")));
    }

    void settingsFileKeepsThePasswordPrivate() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Tomevale.conf"));
        const QString password = QStringLiteral("Vq#plo3861%K274TD");
        QVERIFY(appsettings::createSettingsFile(file, password));
        QCOMPARE(appsettings::databasePassword(file), password);
        const auto permissions = QFile::permissions(file);
        QVERIFY(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
        // Only owner read and write are allowed; group, other and owner-execute bits must all be
        // clear.
        QVERIFY(!(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                 QFile::WriteOther | QFile::ExeOwner)));
        // Set-up never replaces an existing settings file.
        QVERIFY(!appsettings::createSettingsFile(file, QStringLiteral("other")));
        QCOMPARE(appsettings::databasePassword(file), password);
        // Asking for the password from a settings file that does not exist gives an empty string.
        QCOMPARE(appsettings::databasePassword(dir.filePath(QStringLiteral("none"))), QString());
    }

    void dialogFilterBecomesQtFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // The description already names its pattern, so the part after the bar is dropped.
        QTest::newRow("pictures") << "JPG Files (*.jpg)|*.jpg"
                                  << "JPG Files (*.jpg)";
        QTest::newRow("backups") << "Backup Files (*.bdb)|*.bdb"
                                 << "Backup Files (*.bdb)";
        // A description without a pattern gets the patterns appended in parentheses, with
        // semicolons turned into spaces.
        QTest::newRow("bare description") << "Pictures|*.jpg;*.jpeg"
                                          << "Pictures (*.jpg *.jpeg)";
        // Each description and pattern pair becomes one Qt filter, and the filters are joined by
        // ";;".
        QTest::newRow("two pairs") << "JPG Files (*.jpg)|*.jpg|All|*.*"
                                   << "JPG Files (*.jpg);;All (*.*)";
    }
    void dialogFilterBecomesQtFilter() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(CommonDialog::toQtFilter(filter), expected);
    }

    void dialogGivesFileNameAndTitleOrEmptyOnCancel() {
        // The script answers the dialogs in order: the first shown dialog picks the file, and the
        // second is cancelled.
        FileDialogScript script;
        script.pick(QStringLiteral("/home/u/Pictures/cover one.jpg"));
        script.cancel();
        CommonDialog dialog;
        dialog.Filter = QStringLiteral("JPG Files (*.jpg)|*.jpg");
        dialog.ShowOpen();
        // FileTitle is the name after the last slash, and the space in it is kept.
        QCOMPARE(dialog.FileName, QStringLiteral("/home/u/Pictures/cover one.jpg"));
        QCOMPARE(dialog.FileTitle, QStringLiteral("cover one.jpg"));
        dialog.ShowSave();
        // Cancelling clears both fields instead of keeping the previous pick.
        QCOMPARE(dialog.FileName, QString());
        QCOMPARE(dialog.FileTitle, QString());
        QCOMPARE(script.requests().size(), 2);
        QCOMPARE(script.requests().at(1).mode, CommonDialog::Mode::Save);
        // Each request records the filter exactly as it was set on the dialog, before any
        // conversion.
        QCOMPARE(script.requests().at(0).filter, QStringLiteral("JPG Files (*.jpg)|*.jpg"));
    }

    // A window manager cuts off a title that does not fit its title bar. The
    // shortest messages give the narrowest boxes; each is wide enough for the
    // title in the title font, bold, and the bar's icon and three buttons
    // (each about as wide as the bar is high) beside it.
    void aMessageBoxShowsItsTitleWhole_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const char* const shortest[][2] = {{"Tomevale 1.0", "Image not found!"},
                                           {"Backup Tool", "Backup completed!"},
                                           {"Restore Tool", "Restore completed!"}};
        for (const auto& [title, text] : shortest) {
            // Each title is tried with its real shortest message and with a one-character text,
            // which gives the narrowest box possible.
            QTest::addRow("%s, %s", title, text) << title << text;
            QTest::addRow("%s, one letter", title) << title << "!";
        }
    }
    void aMessageBoxShowsItsTitleWhole() {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setBold(true);
        const QFontMetrics metrics(font);
        // For example, a title that measures 90 px in a font 20 px high needs 90 + 80 = 170 px.
        const int needed = metrics.horizontalAdvance(title) + 4 * metrics.height();
        const int width = shownBoxWidth(title, text);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    void twipsConvertAtFifteenToAPixel() {
        // static_assert requires px to be constexpr. Dividing by 15 gives 15 → 1, -240 → -16 and
        // 7215 → 481.
        static_assert(ui::px(15) == 1);
        static_assert(ui::px(-240) == -16);
        static_assert(ui::px(7215) == 481);
        // Each value is converted on its own: 120/15 = 8, 2520/15 = 168, 5175/15 = 345 and 495/15
        // = 33.
        QCOMPARE(ui::twRect(120, 2520, 5175, 495), QRect(8, 168, 345, 33));
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
