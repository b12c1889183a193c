// Times a long note on the book forms: pasting it into the add-book form's
// notes, a keystroke after it, the save, and opening the book in the detail
// form, for notes of about 1 MB in three shapes (ordinary text, many lines,
// one run without blanks).
//
//   notes_bench [--size BYTES]

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "AppFolder.h"
#include "AppSettings.h"
#include "BenchSupport.h"
#include "db/CatalogueSchema.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"
#include "platform/MessageBox.h"
#include "ui/Style.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace tome::app;
using namespace tome::forms;

namespace {

const QString kPassword = QStringLiteral("bench password");

// Returns the ms since the last start or restart and restarts the timer. One timer can therefore
// time paste, keystroke and save one after another.
double msSince(QElapsedTimer& timer) {
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

// Looks the child up by its object name.
template <class T> T* child(QWidget* form, const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tome::ui::applyApplicationStyle(app);
    const bench::Options options(QApplication::arguments().mid(1),
                                 QStringLiteral("usage: notes_bench [--size BYTES]"),
                                 {QStringLiteral("--size")});
    // The default is 1000000 characters. The note grows by whole pieces until it reaches at least
    // size: a 27-character piece gives 37038 pieces, 1000026 characters, and the 26-character run
    // gives 1000012.
    const qsizetype size = options.number(QStringLiteral("--size"), 1000000);
    // Every message box is answered with its own default button, so the save's messages do not
    // wait for a user.
    tome::msg::setHandler([](const tome::msg::Request& r) { return r.defaultButton; });
    QTextStream out(stdout);
    out << "a note of " << size << " characters on the book forms (ms)\n";
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("shape"), -14)
               .arg(QStringLiteral("paste"), 9)
               .arg(QStringLiteral("keystroke"), 10)
               .arg(QStringLiteral("save"), 9)
               .arg(QStringLiteral("open"), 9);
    const QPair<const char*, QString> shapes[] = {
        {"text", QStringLiteral("lorem ipsum dolor sit amet ")},
        {"lines", QStringLiteral("lorem ipsum dolor sit amet\n")},
        {"one run", QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxxxxx")},
    };
    for (const auto& [shape, piece] : shapes) {
        // Each shape gets a new temporary folder and so a new, empty catalogue. The folder is
        // removed when it goes out of scope at the end of the turn.
        QTemporaryDir folder;
        tome::setAppFolderOverride(folder.path());
        tome::appsettings::createSettingsFile(tome::settingsFilePath(), kPassword);
        tome::catalogue::createCatalogueFile(tome::databasePath(), kPassword);
        DbConnection().open(tome::databasePath(), kPassword);
        QString note;
        while (note.size() < size)
            note += piece;

        frmAddBook* add = form<frmAddBook>();
        add->show();
        child<QLineEdit>(add, "txtBookName")->setText(QStringLiteral("A long note"));
        auto* notes = child<QPlainTextEdit>(add, "txtNotes");
        // The note is pasted through the clipboard with Ctrl+V, so the editor's own paste is what
        // gets timed.
        QGuiApplication::clipboard()->setText(note);
        notes->setFocus();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        const double paste = msSince(timer);
        // A single keystroke, typed while the editor already holds the whole note.
        QTest::keyClick(notes, Qt::Key_A);
        QCoreApplication::processEvents();
        const double keystroke = msSince(timer);
        child<QPushButton>(add, "btnSave")->click();
        QCoreApplication::processEvents();
        const double save = msSince(timer);
        delete form<frmAddBook>();

        // The detail form opens book number 1, the first book of this new catalogue.
        SelectedBookNo = QStringLiteral("1");
        // Restarted so the open time leaves out the deletion of the add-book form.
        timer.restart();
        frmBookData* detail = form<frmBookData>();
        detail->show();
        QCoreApplication::processEvents();
        const double open = msSince(timer);
        delete form<frmBookData>();
        // Closed before the temporary folder is removed at the end of the turn.
        DbConnection().close();
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(QString::fromLatin1(shape), -14)
                   .arg(paste, 9, 'f', 1)
                   .arg(keystroke, 10, 'f', 1)
                   .arg(save, 9, 'f', 1)
                   .arg(open, 9, 'f', 1);
        out.flush();
    }
    // Cleared so that no later path points into a folder that has been removed.
    tome::setAppFolderOverride(QString());
    return 0;
}
