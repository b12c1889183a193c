// Times one book save (the add-book form's save rules: the names, the book
// and the counter in one transaction) with the commit made durable as the
// program does it (synchronous EXTRA) beside the lighter setting it replaced
// (FULL), on a catalogue in a folder of the given disk.
//
//   save_bench [--dir DIR] [--saves N]

#include "app/modVariables.h"
#include "AppFolder.h"
#include "AppSettings.h"
#include "BenchSupport.h"
#include "db/CatalogueSchema.h"
#include "forms/SaveMessageBoxes.h"
#include "platform/MessageBox.h"
#include "records/BookRecord.h"
#include "records/BookSaveRules.h"

#include <algorithm>
#include <cstdlib>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

using namespace tome::app;
using namespace tome::forms;
using namespace tome::records;

using bench::out;

namespace {

const QString kPassword = QStringLiteral("bench password");

// The add-book form's save without its window: the success message still
// goes through the program's boxes, which answer at once.
class Answering : public SaveMessageBoxes {
public:
    void showEntry(const BookEntry&) override {}
    void focusBookName() override {}
};

void measure(const QString& dir, const char* synchronous, int saves) {
    // Without its folder the catalogue would go beside the program.
    QDir().mkpath(dir);
    QTemporaryDir folder(dir + QStringLiteral("/save-bench-XXXXXX"));
    if (!folder.isValid()) {
        QTextStream(stderr) << "save_bench: no folder can be made in " << dir << "\n";
        std::exit(1);
    }
    tome::setAppFolderOverride(folder.path());
    tome::catalogue::createCatalogueFile(tome::databasePath(), kPassword);
    DbConnection().open(tome::databasePath(), kPassword);
    DbConnection().execute(
        tome::SqlStatement(QStringLiteral("PRAGMA synchronous = %1").arg(synchronous)));
    std::vector<double> times;
    Answering view;
    for (int i = 0; i < saves; ++i) {
        BookEntry entry;
        entry.bookNo = ProposedBookNo(DbShared());
        entry.bookName = QStringLiteral("Bench book %1").arg(i);
        entry.author = QStringLiteral("Author %1").arg(i % 7);
        FieldCheck(entry, kAddBookRules);
        QElapsedTimer timer;
        timer.start();
        AddBookData(DbShared(), entry, kAddBookRules, view);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    DbConnection().close();
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    out() << QStringLiteral("synchronous=%1  saves %2  median %3 ms  mean %4 ms  p90 %5 ms\n")
                 .arg(QString::fromLatin1(synchronous), -5)
                 .arg(saves)
                 .arg(times[times.size() / 2], 0, 'f', 2)
                 .arg(sum / double(times.size()), 0, 'f', 2)
                 .arg(times[times.size() * 9 / 10], 0, 'f', 2);
    out().flush();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options options(QApplication::arguments().mid(1),
                                 QStringLiteral("usage: save_bench [--dir DIR] [--saves N]"),
                                 {QStringLiteral("--dir"), QStringLiteral("--saves")});
    const QString dir = options.text(QStringLiteral("--dir"), QDir::tempPath());
    const int saves = int(options.number(QStringLiteral("--saves"), 100));
    tome::msg::setHandler([](const tome::msg::Request& r) { return r.defaultButton; });
    out() << "one book save, " << saves << " saves each, catalogue in " << dir << "\n";
    measure(dir, "FULL", saves);
    measure(dir, "EXTRA", saves);
    return 0;
}
