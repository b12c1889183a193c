// Times the reference lists on a large catalogue: opening the author list
// (every name read and listed), a click on an entry (its record and
// picture), the in-use test before a delete (EmptyCheck) for a name that
// books use and for one they do not, and an Update. Prints the database's
// plan for the in-use test.
//
//   lists_bench [--dir DIR] [--books N] [--authors N] [--runs N]
//
// The catalogue is made once in DIR (default /tmp/tomevale-lists-bench) and
// kept for later runs.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "AppFolder.h"
#include "AppSettings.h"
#include "BenchSupport.h"
#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "forms/RefListForm.h"
#include "platform/MessageBox.h"
#include "refs/ReferenceList.h"
#include "ui/Style.h"

#include <algorithm>
#include <functional>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextStream>
#include <sqlite3.h>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;
using namespace bench;

namespace {

// The same key creates the settings file and the catalogue in generate and opens the catalogue in
// main, so a catalogue kept from an earlier run opens only if it was made with this key.
const QString kPassword = QStringLiteral("Vq#plo3861%K274TD");

// The name depends only on i, so main can rebuild any author's name from its index without reading
// the database. For example, 7 gives "Hal Author7": the first name cycles through the eight by i %
// 8, and the number keeps every name distinct.
QString authorName(int i) {
    static const char* const first[] = {"Ann", "Bob", "Cleo", "Dev", "Emil", "Fay", "Gus", "Hal"};
    return QStringLiteral("%1 Author%2").arg(QLatin1String(first[i % 8])).arg(i);
}

// Builds the settings file and the catalogue in folder. It also makes one picture, saved both as
// the default picture and as the portrait every author points to. The books and authors then go in
// under one transaction, with the book table's indexes dropped for the inserts and re-created
// afterwards from their saved statements.
void generate(const QString& folder, int books, int authors) {
    QDir().mkpath(folder + QStringLiteral("/System"));
    setAppFolderOverride(folder);
    // Removing an older database first means the catalogue is made anew rather than added to.
    QFile::remove(databasePath());
    appsettings::createSettingsFile(settingsFilePath(), kPassword);
    catalogue::createCatalogueFile(databasePath(), kPassword);
    // An 800 x 800 picture of one colour, so each click on an entry loads and shows a picture of
    // that size.
    QImage picture(800, 800, QImage::Format_RGB32);
    picture.fill(QColor(120, 140, 200));
    picture.save(systemFolder() + QStringLiteral("aDefault.jpg"), "JPG");
    picture.save(folder + QStringLiteral("/portrait.jpg"), "JPG");

    Connection connection;
    connection.open(databasePath(), kPassword);
    sqlite3* db = connection.handle();
    // In SQLite a negative cache_size is counted in KiB, so this gives about 400 MB of page cache
    // for the bulk load.
    exec(db, QStringLiteral("PRAGMA cache_size = -400000"));
    QStringList indexSql, names;
    {
        // Only indexes with stored SQL are collected. Automatic indexes made for constraints have
        // a NULL sql and cannot be dropped or made again this way.
        Query indexes(connection, SqlStatement(QStringLiteral(
                                      "SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                      "AND tbl_name = 'tblBookData' AND sql IS NOT NULL")));
        while (indexes.next()) {
            names << indexes.text(0);
            indexSql << indexes.text(1);
        }
    }
    // The indexes are dropped only after the Query's scope has ended.
    for (const QString& name : names)
        exec(db, QStringLiteral("DROP INDEX ") + name);
    exec(db, QStringLiteral("BEGIN"));
    // A fixed seed gives the same catalogue for the same --books and --authors.
    QRandomGenerator random(11);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tblBookData (BookNo, ISBN, BookName, BookAuthor, "
                       "BookTranslator, BookPublisher, Category, BookDiscription) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, '(None)')",
                       -1, &stmt, nullptr);
    // The last tenth of the authors write no book: their in-use test finds
    // nothing, the slowest case.
    const int writing = authors - authors / 10;
    // With the default 50000 authors, writing is 45000. Authors 45000 to 49999 therefore write no
    // book, and main's unused author, authorName(49999), is among them.
    for (int no = 1; no <= books; ++no) {
        const QByteArray isbn = QByteArray::number(9780000000000LL + no);
        const QByteArray name = "Title " + QByteArray::number(random.bounded(200000));
        // bounded(writing) draws from 0 to writing - 1, so an author at index writing or above is
        // never a book's author.
        const QByteArray author = authorName(random.bounded(writing)).toUtf8();
        // About eight books in ten get the translator "Unknown" and the rest a writing author.
        // This is why the "Unknown" in-use test in main matches most rows.
        const QByteArray translator = random.bounded(10) < 8
                                          ? QByteArray("Unknown")
                                          : authorName(random.bounded(writing)).toUtf8();
        const QByteArray publisher = "Press " + QByteArray::number(random.bounded(300));
        const QByteArray category = "Category " + QByteArray::number(random.bounded(46));
        sqlite3_bind_int64(stmt, 1, no);
        // SQLITE_TRANSIENT makes SQLite copy the bytes when they are bound, so the binding does
        // not depend on how long the local QByteArrays live.
        sqlite3_bind_text(stmt, 2, isbn.constData(), int(isbn.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 4, author.constData(), int(author.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 5, translator.constData(), int(translator.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 6, publisher.constData(), int(publisher.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 7, category.constData(), int(category.size()), SQLITE_TRANSIENT);
        // Any failed insert prints the database's message and ends the program with code 1.
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            out() << "insert failed: " << sqlite3_errmsg(db) << Qt::endl;
            std::exit(1);
        }
        // The reset lets the one prepared statement run again; the next turn's binds replace this
        // turn's values.
        sqlite3_reset(stmt);
    }
    // Finalized before the author inserts below, which go through the Connection on the same
    // handle and inside the same open transaction.
    sqlite3_finalize(stmt);
    const QString portrait = folder + QStringLiteral("/portrait.jpg");
    // Each author's ImageID holds the path of the shared portrait.
    for (int i = 0; i < authors; ++i)
        connection.execute(SqlStatement(
            QStringLiteral("INSERT INTO tblAuthorData (AuthorName, AuthorTP, AuthorAddress, "
                           "AuthorDiscription, ImageID) VALUES (?, '(No Data)', '(No Data)', "
                           "'(None)', ?)"),
            {authorName(i), portrait}));
    // The counter row with SysID '1' is set to the number of books inserted.
    connection.execute(SqlStatement(
        QStringLiteral("UPDATE tblClacData SET BookClac = ? WHERE SysID = '1'"), {books}));
    exec(db, QStringLiteral("COMMIT"));
    // Each index is re-created once over all the rows, after the COMMIT.
    for (const QString& sql : indexSql)
        exec(db, sql);
}

// One line of the printed table: a label with the median and the slowest time, in ms.
struct Figure {
    QString what;
    double median;
    double worst;
};

// The sorted times give the median at size / 2 (the upper middle one for an even count, e.g. index
// 3 of 6) and the worst as the last. It needs runs of at least 1, which Options ensures by
// refusing any number below 1.
Figure measure(const QString& what, int runs, const std::function<void()>& work) {
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times << timeMs(work);
    std::sort(times.begin(), times.end());
    return {what, times[times.size() / 2], times.last()};
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is made, since the platform is chosen when it starts; no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::applyApplicationStyle(app);
    // Update's success message is answered at once.
    msg::setHandler([](const msg::Request&) { return msg::Answer::Ok; });
    // Only the arguments after the program's name are passed on. Options ends the program on
    // anything it does not know.
    const Options options(
        app.arguments().mid(1),
        QStringLiteral("usage: lists_bench [--dir DIR] [--books N] [--authors N] [--runs N]"),
        {QStringLiteral("--dir"), QStringLiteral("--books"), QStringLiteral("--authors"),
         QStringLiteral("--runs")});
    QString folder =
        options.text(QStringLiteral("--dir"), QStringLiteral("/tmp/tomevale-lists-bench"));
    const int books = int(options.number(QStringLiteral("--books"), 1000000));
    const int authors = int(options.number(QStringLiteral("--authors"), 50000));
    const int runs = int(options.number(QStringLiteral("--runs"), 7));
    // Each size gets its own subfolder, for example /tmp/tomevale-lists-bench/1000000-50000 by
    // default. Catalogues of different sizes are therefore kept side by side and reused.
    folder += QStringLiteral("/%1-%2").arg(books).arg(authors);
    // Must be set before databasePath() below works out the path.
    setAppFolderOverride(folder);
    // The database file's existence is the only test, so a catalogue made once is reused as it
    // stands.
    if (!QFileInfo::exists(databasePath())) {
        out() << "making " << books << " books, " << authors << " authors in " << folder
              << Qt::endl;
        const double made = timeMs([&] { generate(folder, books, authors); });
        out() << QStringLiteral("made in %1 s").arg(made / 1000, 0, 'f', 1) << Qt::endl;
    }
    // Set again after the generate branch, so the path is the same whichever way the code went.
    setAppFolderOverride(folder);
    // The shared connection the forms read through is opened only after generate's own Connection
    // has gone out of scope.
    DbConnection().open(databasePath(), kPassword);

    // With the default 50000 authors, index 7 is a writing author and authors - 1 is one of the
    // last tenth, who write none.
    const QString used = authorName(7);                   // writes books
    const QString unused = authorName(authors - 1);       // writes none
    const QString translator = QStringLiteral("Unknown"); // translates most books
    {
        // This is the very statement the list uses for its in-use test, with EXPLAIN QUERY PLAN
        // put in front. The output then shows whether SQLite searches an index or scans the book
        // table.
        SqlStatement plan = refs::inUseStatement(refs::kAuthors, used);
        plan.text.prepend(QStringLiteral("EXPLAIN QUERY PLAN "));
        Query query(DbConnection(), plan);
        out() << "plan of the author in-use test:\n";
        // Each plan row has a "detail" column naming one step of the plan.
        while (query.next())
            out() << "  " << query.text(query.columnIndex(QStringLiteral("detail"))) << "\n";
    }

    QList<Figure> figures;
    // Each run makes, shows and deletes a new form, so every time includes a full load of the
    // author list.
    figures << measure(QStringLiteral("open the author list (load, show)"), runs, [] {
        frmAuthorList* list = form<frmAuthorList>();
        list->show();
        QCoreApplication::processEvents();
        delete list;
    });
    // A single form is kept for all the measurements that follow.
    frmAuthorList* list = form<frmAuthorList>();
    list->show();
    QCoreApplication::processEvents();
    auto* box = list->findChild<QListWidget*>(QStringLiteral("ListBox"));
    // The row starts in the middle and moves on by one on each run, so every click makes a
    // different entry current.
    int row = box->count() / 2;
    figures << measure(QStringLiteral("click an entry (record and picture)"), runs, [&] {
        box->setCurrentRow(row++);
        QCoreApplication::processEvents();
    });
    figures << measure(QStringLiteral("EmptyCheck, an author of books"), runs,
                       [&] { list->EmptyCheck(used); });
    figures << measure(QStringLiteral("EmptyCheck, an author of no book"), runs,
                       [&] { list->EmptyCheck(unused); });
    figures << measure(QStringLiteral("EmptyCheck, \"Unknown\" (most translators)"), runs,
                       [&] { list->EmptyCheck(translator); });
    // Each run first moves to a new row, carrying on from where the clicks stopped, then presses
    // Update. The handler set in main answers the success message.
    auto* update = list->findChild<QPushButton*>(QStringLiteral("btnUpdate"));
    figures << measure(QStringLiteral("click, then Update (reloads the list)"), runs, [&] {
        box->setCurrentRow(row++);
        update->click();
        QCoreApplication::processEvents();
    });
    delete list;

    // The catalogue's size is shown in whole MB: the byte count is divided by 1048576 in integer
    // arithmetic.
    out() << "\n== " << books << " books, " << authors << " authors ("
          << QFileInfo(databasePath()).size() / (1024 * 1024) << " MB catalogue), " << runs
          << " runs ==\n";
    // A negative field width pads on the right, which left-aligns the 44-character labels; the
    // numbers are right-aligned in 10 characters.
    out() << QStringLiteral("%1 %2 %3\n")
                 .arg(QStringLiteral("operation"), -44)
                 .arg(QStringLiteral("median ms"), 10)
                 .arg(QStringLiteral("worst ms"), 10);
    for (const Figure& f : figures)
        out() << QStringLiteral("%1 %2 %3\n")
                     .arg(f.what, -44)
                     .arg(f.median, 10, 'f', 1)
                     .arg(f.worst, 10, 'f', 1);
    out().flush();
    return 0;
}
