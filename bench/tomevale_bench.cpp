// Times the main window on large catalogues: the full load, each filter,
// "Multi Filter" and "View All", beside the floor of each (the same
// statement stepped straight on the database, reading the shown columns,
// with no window), and the peak memory of the process.
//
//   tomevale_bench [--dir DIR] [--sizes 10000,100000,1000000] [--runs N]
//
// Catalogues are made once in DIR (default /tmp/tomevale-bench) and kept for
// later runs. Each size is measured in a process of its own, so that the peak
// memory belongs to that size alone.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "AppFolder.h"
#include "AppSettings.h"
#include "BenchSupport.h"
#include "booklist/BookFilters.h"
#include "booklist/BookListModel.h"
#include "booklist/BookRows.h"
#include "booklist/FilterBoxData.h"
#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"
#include "forms/frmTomevale.h"
#include "platform/MessageBox.h"
#include "ui/Style.h"

#include <algorithm>
#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTextStream>
#include <sqlite3.h>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;
using namespace bench;

namespace {

// The same key makes the catalogues in generate and opens them in measure, which runs in another
// process.
const QString kPassword = QStringLiteral("Vq#plo3861%K274TD");

// ---- A catalogue with realistic text -------------------------------------

struct Vocabulary {
    // Filled up to 2000, the first 24 being the common words.
    QStringList words;      // title words
    // Up to 3000, and fewer once duplicates are removed.
    QStringList authors;    // a few thousand
    // Up to 300, fewer after duplicates are removed.
    QStringList publishers; // some hundreds
    // The 46 fixed category names.
    QStringList categories; // dozens
};

// Joins random syllables and capitalises the first letter, for example "ka" + "lo" giving "Kalo".
// syllables must be at least 1, since word[0] is read.
QString syllableWord(QRandomGenerator& random, int syllables) {
    static const char* const parts[] = {"ka",  "lo",  "mi", "ra",  "ten", "vor", "shi", "an",
                                        "del", "mar", "os", "qui", "bel", "tor", "ien", "sa",
                                        "nu",  "gar", "el", "phi", "dra", "ly",  "con", "wen"};
    QString word;
    for (int i = 0; i < syllables; ++i)
        word += QLatin1String(parts[random.bounded(int(std::size(parts)))]);
    word[0] = word[0].toUpper();
    return word;
}

Vocabulary makeVocabulary() {
    // A fixed seed makes every call build the same vocabulary. This lets measure, in its own
    // process, pick author and publisher names that generate put into the catalogue.
    QRandomGenerator random(20240601);
    Vocabulary v;
    static const char* const common[] = {
        "The",   "of",     "and",    "a",       "in",      "Night",  "House", "River",
        "Light", "Shadow", "Garden", "King",    "Last",    "Winter", "Sea",   "Stone",
        "Fire",  "Girl",   "Secret", "History", "Journey", "Love",   "War",   "City"};
    for (const char* word : common)
        v.words << QString::fromLatin1(word);
    // Because the common words fill indexes 0 to 23, bounded(24) in generate picks only from them.
    while (v.words.size() < 2000)
        v.words << syllableWord(random, 2 + random.bounded(2));
    QStringList first, last;
    while (first.size() < 300)
        first << syllableWord(random, 2);
    while (last.size() < 600)
        last << syllableWord(random, 2 + random.bounded(2));
    // Two last names with an apostrophe, so some author names hold a quote character.
    last << QStringLiteral("O'Connor") << QStringLiteral("D'Arcy");
    while (v.authors.size() < 3000)
        v.authors << first[random.bounded(first.size())] + QLatin1Char(' ') +
                         last[random.bounded(last.size())];
    // Removing duplicates can leave fewer than 3000 names. Every later index into authors uses its
    // size after this.
    v.authors.removeDuplicates();
    static const char* const houses[] = {"Press",  "Books", "Publishing",
                                         "& Sons", "House", "Editions"};
    while (v.publishers.size() < 300)
        v.publishers << syllableWord(random, 2) + QLatin1Char(' ') +
                            QLatin1String(houses[random.bounded(int(std::size(houses)))]);
    v.publishers.removeDuplicates();
    static const char* const categories[] = {
        "Fiction",     "Fantasy",       "Science Fiction", "Mystery",   "Thriller",  "Romance",
        "Horror",      "Poetry",        "Drama",           "Biography", "History",   "Travel",
        "Cookery",     "Gardening",     "Philosophy",      "Religion",  "Science",   "Mathematics",
        "Physics",     "Chemistry",     "Biology",         "Medicine",  "Law",       "Economics",
        "Politics",    "Art",           "Music",           "Film",      "Sport",     "Children",
        "Young Adult", "Comics",        "Reference",       "Language",  "Education", "Computing",
        "Business",    "Self-Help",     "Health",          "Nature",    "Crafts",    "Humour",
        "Essays",      "Short Stories", "Classics",        "Unknown"};
    for (const char* name : categories)
        v.categories << QString::fromLatin1(name);
    return v;
}

// The bytes are copied when bound, so a temporary such as name.toUtf8() can die as soon as the
// call returns.
void bindText(sqlite3_stmt* stmt, int index, const QByteArray& text) {
    sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Returns the exit code of the --generate child: 0 when made, 1 on a failed insert.
int generate(qint64 books, const QString& folder) {
    QDir().mkpath(folder);
    setAppFolderOverride(folder);
    const QString path = databasePath();
    QFile::remove(path);
    appsettings::createSettingsFile(settingsFilePath(), kPassword);
    catalogue::createCatalogueFile(path, kPassword);
    Connection connection;
    connection.open(path, kPassword);
    sqlite3* db = connection.handle();
    // About 400 MB of page cache, since a negative value counts KiB.
    exec(db, "PRAGMA cache_size = -400000");
    // The indexes are made again after the rows: far quicker than keeping
    // them up to date row by row.
    QStringList indexSql;
    {
        Query indexes(connection, SqlStatement(QStringLiteral(
                                      "SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                      "AND tbl_name = 'tblBookData' AND sql IS NOT NULL")));
        QStringList names;
        while (indexes.next()) {
            names << indexes.text(0);
            indexSql << indexes.text(1);
        }
        // The indexes are dropped so that the bulk insert does not keep them up to date row by
        // row.
        for (const QString& name : names)
            exec(db, ("DROP INDEX " + name).toUtf8().constData());
    }
    const Vocabulary v = makeVocabulary();
    // A seed of its own for the rows, separate from the vocabulary's.
    QRandomGenerator random(7);
    exec(db, "BEGIN");
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tblBookData (BookNo, ISBN, BookName, BookAuthor, "
                       "BookTranslator, BookPublisher, Category, BookDiscription, StoreType, "
                       "ReadType, LendType, LendPerson) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &stmt, nullptr);
    // All the books go through one prepared statement inside the BEGIN above.
    for (qint64 no = 1; no <= books; ++no) {
        QString name;
        // Gives 2 to 5 words per title.
        const int words = 2 + random.bounded(4);
        // One draw in three takes from the 24 common words and the rest from all 2000, which
        // include them. A given title word is therefore a common one about 1/3 + 2/3 · 24/2000,
        // roughly 34% of the time.
        for (int w = 0; w < words; ++w) {
            if (w)
                name += QLatin1Char(' ');
            // Common words come up more often, as in real titles.
            name += v.words[random.bounded(random.bounded(3) == 0 ? 24 : v.words.size())];
        }
        // Four books in a hundred are lent. The one flag sets both LendType and LendPerson, so the
        // two always agree.
        const bool lent = random.bounded(100) < 4;
        sqlite3_bind_int64(stmt, 1, no);
        // Seven in ten get a number from 9780000000000 to 9780099999998; the rest get "Unknown".
        // Numbers can repeat.
        bindText(stmt, 2,
                 random.bounded(10) < 7
                     ? QByteArray::number(9780000000000LL + random.bounded(99999999))
                     : QByteArray("Unknown"));
        bindText(stmt, 3, name.toUtf8());
        bindText(stmt, 4, v.authors[random.bounded(v.authors.size())].toUtf8());
        // The translator is "Unknown" eight times in ten.
        bindText(stmt, 5,
                 random.bounded(10) < 8 ? QByteArray("Unknown")
                                        : v.authors[random.bounded(v.authors.size())].toUtf8());
        bindText(stmt, 6, v.publishers[random.bounded(v.publishers.size())].toUtf8());
        bindText(stmt, 7, v.categories[random.bounded(v.categories.size())].toUtf8());
        bindText(stmt, 8,
                 random.bounded(10) < 7 ? QByteArray("(None)")
                                        : QByteArray("A well kept copy, bought second hand."));
        // StoreType is "1" eight times in ten, and ReadType half the time.
        bindText(stmt, 9, random.bounded(10) < 8 ? "1" : "0");
        bindText(stmt, 10, random.bounded(10) < 5 ? "1" : "0");
        bindText(stmt, 11, lent ? "1" : "0");
        bindText(stmt, 12, lent ? QByteArray("A Friend") : QByteArray("(None)"));
        // A failed insert returns 1, and the parent then stops with code 1.
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            out() << "insert failed: " << sqlite3_errmsg(db) << Qt::endl;
            return 1;
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    // One insert per name, run through the Connection inside the same open transaction.
    const auto addNames = [&](const char* sql, const QStringList& names) {
        for (const QString& name : names)
            connection.execute(SqlStatement(QString::fromLatin1(sql), {name}));
    };
    addNames("INSERT INTO tblAuthorData (AuthorName) VALUES (?)", v.authors);
    addNames("INSERT INTO tblPublisherData (PublisherName) VALUES (?)", v.publishers);
    addNames("INSERT INTO tblCategory (CategoryName) VALUES (?)", v.categories);
    // The counter row is set to the number of books made.
    connection.execute(SqlStatement(
        QStringLiteral("UPDATE tblClacData SET BookClac = ? WHERE SysID = '1'"), {books}));
    exec(db, "COMMIT");
    // Each index is built once, after COMMIT.
    for (const QString& sql : indexSql)
        exec(db, sql.toUtf8().constData());
    return 0;
}

// ---- Measuring -----------------------------------------------------------

// The same statement with no window: every row stepped, the list's columns
// read as they are stored.
qint64 floorRead(const SqlStatement& statement) {
    // Steps every row and reads each column as UTF-8. The byte total is returned so that the
    // reading has a result.
    Query query(DbConnection(), statement);
    const int n = query.columnCount();
    qint64 touched = 0;
    while (query.next()) {
        for (int c = 0; c < n; ++c) {
            int bytes = 0;
            query.utf8(c, &bytes);
            touched += bytes;
        }
    }
    return touched;
}

// Reads only the columns the list shows.
qint64 floorList(const SqlStatement& statement) {
    // Column positions are found by name once, before the loop. BookNo is read as an integer and
    // its value, not a byte count, is added to the total.
    Query query(DbConnection(), statement);
    static const char* const shown[] = {"BookNo",   "BookName",  "BookAuthor", "BookPublisher",
                                        "Category", "StoreType", "ReadType",   "LendType"};
    // One position for each of the eight names in shown.
    int at[8];
    for (int i = 0; i < 8; ++i)
        at[i] = query.columnIndex(QString::fromLatin1(shown[i]));
    qint64 touched = 0;
    while (query.next()) {
        touched += query.int64(at[0]);
        for (int i = 1; i < 8; ++i) {
            int bytes = 0;
            query.utf8(at[i], &bytes);
            touched += bytes;
        }
    }
    return touched;
}

// A figure: windowMs through the real window, floorMs for the bare statement (0 when there is
// none) and the rows the list shows.
struct Figure {
    QString what;
    double windowMs;
    double floorMs;
    int rows;
};

// Moments of one press of a form's button: when a message box came up and
// when the form closed, before the main window read the list again.
struct Moments {
    // Restarted at every press, so message and closed are ms since that click. They stay -1 until
    // they happen.
    QElapsedTimer clock;
    double message = -1;
    double closed = -1;
};

// Records the time of a form's first Close event into the shared Moments. It is parented to the
// form and goes with it.
class CloseWatch : public QObject {
public:
    CloseWatch(QWidget* form, Moments& moments) : QObject(form), moments_(moments) {
        form->installEventFilter(this);
    }
    // Returns false, so the close goes ahead as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && moments_.closed < 0)
            moments_.closed = double(moments_.clock.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    Moments& moments_;
};

// The waits around the book forms, driven through the real windows: the
// add-book save and the list read again once the form closes; the update
// and the delete of that book on its detail form, each with the reading
// after it; and closing the detail form with nothing changed. Beside each,
// the floor: the same write straight on the database, or the reading of
// the one book's row.
void measureBookForms(frmTomevale* window, QList<Figure>& figures, int runs) {
    Moments moments;
    // Records the time of the first message after each press. It answers Yes to a Yes/No question,
    // such as the delete's confirmation, and Ok to anything else.
    msg::setHandler([&moments](const msg::Request& request) {
        if (moments.message < 0)
            moments.message = double(moments.clock.nsecsElapsed()) / 1e6;
        return request.buttons == msg::Buttons::YesNo ? msg::Answer::Yes : msg::Answer::Ok;
    });
    auto* list = window->findChild<QTableView*>(QStringLiteral("livBookMain"));
    // Also delivers pending deferred deletions, which processEvents alone does not run. Forms
    // closed with deleteLater are then destroyed within the timing.
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Resets moments, watches the form's close, starts the clock and clicks the named button. It
    // returns the ms from the click until everything has settled.
    const auto press = [&](QWidget* form, const char* button) {
        moments = Moments();
        new CloseWatch(form, moments);
        moments.clock.start();
        form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        settle();
        return double(moments.clock.nsecsElapsed()) / 1e6;
    };
    // Finds the model row of the book number, selects that row and calls the list's double-click
    // handler. It then returns the detail form that opened.
    const auto openBook = [&](qint64 bookNo) {
        const int row = int(window->bookList()->rows()->rowOfBookNo(bookNo));
        list->selectionModel()->select(window->bookList()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
        window->livBookMain_ItemDblClick();
        settle();
        return form<frmBookData>();
    };
    // The floor for reading the list again: only the changed book's row.
    const auto floorBook = [](qint64 bookNo) {
        return timeMs([bookNo] {
            floorList(SqlStatement(QStringLiteral("SELECT BookNo, BookName, BookAuthor, "
                                                  "BookTranslator, BookPublisher, Category, "
                                                  "StoreType, ReadType, LendType FROM "
                                                  "tblBookData WHERE BookNo = ?"),
                                   {bookNo}));
        });
    };
    // One statement in a transaction of its own, timed up to its commit.
    const auto committed = [](const SqlStatement& statement) {
        return timeMs([&statement] {
            Transaction transaction(DbConnection());
            DbConnection().execute(statement);
            transaction.commit();
        });
    };
    QList<double> save, saveFloor, afterAdd, update, updateFloor, afterUpdate, unchanged, remove,
        removeFloor, afterRemove, oneRow;
    // 9000000000 is far above any book number in these catalogues. Each run inserts, updates,
    // reads and deletes it, so the next run starts without that row.
    const qint64 spare = 9'000'000'000LL;
    for (int i = 0; i < runs; ++i) {
        // The floors first, on a book number no form gives out.
        saveFloor << committed(SqlStatement(
            QStringLiteral("INSERT INTO tblBookData (BookNo, ISBN, BookName, BookAuthor, "
                           "BookTranslator, BookPublisher, Category, BookDiscription, StoreType, "
                           "ReadType) VALUES (?, 'Unknown', 'Floor', 'Ann Lee', 'Unknown', "
                           "'Penguin', 'Poetry', '(None)', '1', '0')"),
            {spare}));
        updateFloor << committed(SqlStatement(
            QStringLiteral("UPDATE tblBookData SET BookName = 'Floor 2' WHERE BookNo = ?"),
            {spare}));
        oneRow << floorBook(spare);
        removeFloor << committed(
            SqlStatement(QStringLiteral("DELETE FROM tblBookData WHERE BookNo = ?"), {spare}));
        // Reloaded after the floors, so the window's list matches the catalogue before the form
        // runs.
        window->LoadBooks();
        settle();

        // Opens the add-book form. The book number it proposes is read back from its txtBookNo
        // field.
        window->findChild<QPushButton*>(QStringLiteral("PushButton1"))->click();
        settle();
        frmAddBook* add = form<frmAddBook>();
        const qint64 bookNo =
            add->findChild<QLineEdit*>(QStringLiteral("txtBookNo"))->text().toLongLong();
        add->findChild<QLineEdit*>(QStringLiteral("txtBookName"))
            ->setText(QStringLiteral("A Bench Book %1").arg(bookNo));
        add->findChild<QComboBox*>(QStringLiteral("cmbAuthor"))
            ->setEditText(QStringLiteral("Unknown"));
        // save is the time from the click to the message, and afterAdd the time from the close to
        // the end of settling. For example, a message at 12 ms, a close at 15 ms and a total of 80
        // ms give 12 and 65.
        double total = press(add, "btnSave");
        save << moments.message;
        afterAdd << total - moments.closed;

        frmBookData* detail = openBook(bookNo);
        detail->findChild<QLineEdit*>(QStringLiteral("txtBookName"))
            ->setText(QStringLiteral("A Bench Book %1, revised").arg(bookNo));
        // After the update's message, Cancel closes the form. That whole press counts as the
        // reading after the update.
        press(detail, "btnUpdate");
        update << moments.message;
        total = press(detail, "btnCancel");
        afterUpdate << total;

        detail = openBook(bookNo);
        // Opened again and closed with no change, as a control.
        unchanged << press(detail, "btnCancel");

        detail = openBook(bookNo);
        // remove runs from the message to the close, that is, after Yes until the form shuts.
        // afterRemove runs from the close to the end of settling.
        total = press(detail, "btnDeleteRecord");
        remove << moments.closed - moments.message;
        afterRemove << total - moments.closed;
    }
    // The handler is cleared, so later messages are not answered automatically.
    msg::setHandler({});
    // The row count after all runs, printed on every figure from this function.
    const int shown = window->bookList()->rowCount();
    figures << Figure{QStringLiteral("Add-book \"&Save\" to its message"), median(save),
                      median(saveFloor), shown}
            << Figure{QStringLiteral("  list read again after it"), median(afterAdd),
                      median(oneRow), shown}
            << Figure{QStringLiteral("Detail \"&Update\" to its message"), median(update),
                      median(updateFloor), shown}
            << Figure{QStringLiteral("  list read again after it"), median(afterUpdate),
                      median(oneRow), shown}
            << Figure{QStringLiteral("Detail \"D&elete Record\" (after Yes)"), median(remove),
                      median(removeFloor), shown}
            << Figure{QStringLiteral("  list read again after it"), median(afterRemove),
                      median(oneRow), shown}
            << Figure{QStringLiteral("Detail closed, nothing changed"), median(unchanged), 0,
                      shown};
}

// Runs in a --measure child for one size: it loads the window, times each operation beside its
// floor and prints the table.
int measure(qint64 books, const QString& folder, int runs) {
    setAppFolderOverride(folder);
    DbConnection().open(databasePath(), kPassword);
    // An experiment only: a larger page cache keeps decrypted pages between
    // statements (TOMEVALE_BENCH_CACHE_MB; the program keeps SQLite's default).
    if (const int cacheMb = qEnvironmentVariableIntValue("TOMEVALE_BENCH_CACHE_MB"); cacheMb > 0)
        DbConnection().execute(
            SqlStatement(QStringLiteral("PRAGMA cache_size = -%1").arg(cacheMb * 1024)));
    // The resident size before the window is made, printed beside the peak.
    const qint64 rssBefore = statusKb("VmRSS:");

    frmTomevale* window = nullptr;
    // The first load, as at start-up: the window is made and filled.
    const double firstLoad = timeMs([&] {
        // The window is made, shown and its events handled, all inside the first-load timing.
        window = form<frmTomevale>();
        window->show();
        QCoreApplication::processEvents();
    });
    const auto settle = [] {
        QCoreApplication::processEvents();
    };
    // Captures window by value, so it must follow the first load that sets it.
    const auto rows = [window] {
        return window->bookList()->rowCount();
    };

    QList<Figure> figures;
    // Times act plus settling runs times. Between timings it records the rows shown and times the
    // floor, then keeps the medians.
    const auto run = [&](const QString& what, const std::function<void()>& act,
                         const std::function<void()>& floor) {
        QList<double> w, f;
        int shown = 0;
        for (int i = 0; i < runs; ++i) {
            w << timeMs([&] {
                act();
                settle();
            });
            shown = rows();
            f << timeMs(floor);
        }
        figures << Figure{what, median(w), median(f), shown};
    };

    // A full reading, as after a change by another program: a commit
    // through a second connection (not timed) before each.
    Connection elsewhere;
    elsewhere.open(databasePath(), kPassword);
    // Sets ImageID to itself: no data change, but a commit from another connection.
    const auto changeElsewhere = [&elsewhere] {
        elsewhere.execute(SqlStatement(
            QStringLiteral("UPDATE tblClacData SET ImageID = ImageID WHERE SysID = '1'")));
    };
    {
        QList<double> w, f;
        for (int i = 0; i < runs; ++i) {
            changeElsewhere();
            w << timeMs([&] {
                window->LoadBooks();
                settle();
            });
            // The floor of a full reading: the list's statement plus the three box statements.
            f << timeMs([] {
                floorList(SqlStatement(
                    QStringLiteral("SELECT BookNo, BookName, BookAuthor, BookTranslator, "
                                   "BookPublisher, Category, StoreType, ReadType, LendType FROM "
                                   "tblBookData ORDER BY BookNo")));
                floorRead(booklist::categoryBoxStatement());
                floorRead(booklist::authorBoxStatement());
                floorRead(booklist::publisherBoxStatement());
            });
        }
        figures << Figure{QStringLiteral("LoadBooks (full reading)"), median(w), median(f), rows()};
    }

    // The name box's search when its text is left: by halving its ordered
    // entries; the first one a second after a full reading.
    {
        changeElsewhere();
        window->LoadBooks();
        auto* nameBox = window->findChild<QComboBox*>(QStringLiteral("cmbBookName"));
        // The name of the middle book, for example book 50000 of 100000.
        Query middle(DbConnection(),
                     SqlStatement(QStringLiteral("SELECT BookName FROM tblBookData WHERE "
                                                 "BookNo = ?"),
                                  {books / 2}));
        middle.next();
        const QString name = middle.text(0);
        const auto find = [nameBox, name] {
            // An exact, case-sensitive match of the whole text.
            nameBox->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        };
        // A user needs a second at least to reach the box and type: the
        // order is made on another thread meanwhile.
        QElapsedTimer pause;
        pause.start();
        // Handles events for one second, in slices of at most 50 ms.
        while (pause.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The first search is timed alone, the later ones as a median. Neither has a floor, so
        // their ratio prints as 0.
        const double first = timeMs(find);
        QList<double> w;
        for (int i = 0; i < runs; ++i)
            w << timeMs(find);
        figures << Figure{QStringLiteral("Name box left with text (1 s after load)"), first, 0,
                          rows()};
        figures << Figure{QStringLiteral("Name box left with text"), median(w), 0, rows()};
    }

    // Makes an action that puts text into the named box's line edit and calls the window's handler
    // through the member pointer.
    const auto typed = [window](const char* box, const QString& text,
                                void (frmTomevale::*handler)()) {
        return [=] {
            window->findChild<QComboBox*>(QString::fromLatin1(box))->lineEdit()->setText(text);
            (window->*handler)();
        };
    };
    // Copies SqlText when it is called. In the loop below that is after act() has run, so it holds
    // that filter's statement.
    const auto floorOfLast = [] {
        const SqlStatement last = SqlText;
        return [last] {
            floorList(last);
        };
    };
    struct Single {
        const char* label;
        const char* box;
        QString text;
        void (frmTomevale::*handler)();
    };
    // Rebuilt from the same seed as generate's, so these names are in the catalogue. section(' ',
    // 1) keeps what follows the first space, as in "Kalo Mirasa" giving "Mirasa"; section(' ', 0,
    // 0) keeps the first word.
    const Vocabulary v = makeVocabulary();
    const Single singles[] = {
        {"Book No \"12345\"", "cmbBookNo", QStringLiteral("12345"), &frmTomevale::cmbBookNo_Select},
        {"Name \"river\"", "cmbBookName", QStringLiteral("river"),
         &frmTomevale::cmbBookName_Select},
        {"Author (last name)", "cmbAuthor", v.authors[17].section(QLatin1Char(' '), 1),
         &frmTomevale::cmbAuthor_Select},
        {"Publisher (name)", "cmbPublisher", v.publishers[5].section(QLatin1Char(' '), 0, 0),
         &frmTomevale::cmbPublisher_Select},
        {"Category \"poetry\"", "cmbCategory", QStringLiteral("poetry"),
         &frmTomevale::cmbCategory_Select},
        {"Status \"Mine - Read\"", "cmbStatus", QStringLiteral("Mine - Read"),
         &frmTomevale::cmbStatus_Select},
        {"Status \"Lended\"", "cmbStatus", QStringLiteral("Lended"),
         &frmTomevale::cmbStatus_Select},
        {"Status partial (re-run)", "cmbStatus", QStringLiteral("Mine"),
         &frmTomevale::cmbStatus_Select},
    };
    for (const Single& single : singles) {
        const auto act = typed(single.box, single.text, single.handler);
        act(); // puts its statement into SqlText for the floor
        settle();
        run(QString::fromUtf8(single.label) + QStringLiteral(" = '") + single.text +
                QLatin1Char('\''),
            act, floorOfLast());
    }
    {
        // Cleared so that only the author and publisher boxes hold text.
        window->findChild<QComboBox*>(QStringLiteral("cmbBookName"))->lineEdit()->clear();
        window->findChild<QComboBox*>(QStringLiteral("cmbCategory"))->lineEdit()->clear();
        // The author and publisher of a book in the middle of the catalogue.
        Query pair(DbConnection(),
                   SqlStatement(QStringLiteral("SELECT BookAuthor, BookPublisher FROM tblBookData "
                                               "WHERE BookNo = ?"),
                                {books / 2}));
        pair.next();
        window->findChild<QComboBox*>(QStringLiteral("cmbAuthor"))
            ->lineEdit()
            ->setText(pair.text(0));
        window->findChild<QComboBox*>(QStringLiteral("cmbPublisher"))
            ->lineEdit()
            ->setText(pair.text(1));
        // An untimed first press leaves the multi-filter statement in SqlText for floorOfLast.
        window->btnMultiFilter_Click();
        settle();
        run(
            QStringLiteral("Multi Filter (author + publisher)"),
            [window] { window->btnMultiFilter_Click(); }, floorOfLast());
    }
    run(
        QStringLiteral("View All"), [window] { window->btnViewAll_Click(); },
        [] { floorList(booklist::allBooksStatement()); });

    measureBookForms(window, figures, runs);

    // Read after all the measurements, so it is the peak of the whole run for this size.
    const qint64 peakKb = statusKb("VmHWM:");
    out() << "\n== " << books << " books (" << QFileInfo(databasePath()).size() / (1024 * 1024)
          << " MB catalogue) ==\n";
    out() << QStringLiteral("first load (window made, list and boxes filled): %1 ms\n")
                 .arg(firstLoad, 0, 'f', 1);
    out() << QStringLiteral("%1 %2 %3 %4 %5\n")
                 .arg(QStringLiteral("operation"), -48)
                 .arg(QStringLiteral("rows"), 9)
                 .arg(QStringLiteral("window ms"), 10)
                 .arg(QStringLiteral("floor ms"), 10)
                 .arg(QStringLiteral("ratio"), 7);
    for (const Figure& f : figures) {
        out() << QStringLiteral("%1 %2 %3 %4 %5\n")
                     .arg(f.what.left(48), -48)
                     .arg(f.rows, 9)
                     .arg(f.windowMs, 10, 'f', 1)
                     .arg(f.floorMs, 10, 'f', 1)
                     .arg(f.floorMs > 0 ? f.windowMs / f.floorMs : 0.0, 7, 'f', 2);
    }
    out() << QStringLiteral("peak memory (VmHWM): %1 MB (resident before the window: %2 MB)\n")
                 .arg(double(peakKb) / 1024, 0, 'f', 1)
                 .arg(double(rssBefore) / 1024, 0, 'f', 1);
    out().flush();
    return 0;
}

} // namespace

// Three modes: --generate makes one catalogue, --measure measures one size, and otherwise each
// size is generated if needed and measured in a child.
int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString usage =
        QStringLiteral("usage: tomevale_bench [--dir DIR] [--sizes 10000,100000,1000000] "
                       "[--runs N]\n"
                       "       tomevale_bench --generate N DIR   (only makes a catalogue of N "
                       "books in DIR)");
    if (args.value(0) == QStringLiteral("--generate")) {
        QCoreApplication app(argc, argv);
        // Typed by hand too, and the catalogue it makes replaces the one in
        // DIR: a number or a folder left out is refused, not made anyway.
        const Options generating({}, usage, {});
        // Exactly N and DIR must follow, and DIR must not be empty.
        if (args.size() != 3 || args.at(2).isEmpty())
            generating.refuse(QStringLiteral("--generate needs a number of books and a folder"));
        // positive refuses a count that is not a whole number above 0.
        return generate(generating.positive(QStringLiteral("--generate"), args.at(1)), args.at(2));
    }
    if (args.value(0) == QStringLiteral("--measure")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform cannot raise the detail form; that is no news.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (!message.contains(QLatin1String("does not support raise()")))
                fprintf(stderr, "%s\n", qPrintable(message));
        });
        QApplication app(argc, argv);
        ui::applyApplicationStyle(app);
        // The size, folder and runs come from the parent's loop below.
        return measure(args.value(1).toLongLong(), args.value(2), args.value(3).toInt());
    }

    QCoreApplication app(argc, argv);
    const Options options(
        args, usage,
        {QStringLiteral("--dir"), QStringLiteral("--sizes"), QStringLiteral("--runs")});
    const QString dir =
        options.text(QStringLiteral("--dir"), QStringLiteral("/tmp/tomevale-bench"));
    const QList<qint64> sizes = options.numbers(
        QStringLiteral("--sizes"), QStringLiteral("10000,100000,1000000"), QLatin1Char(','));
    // Kept as text, ready to pass to the child.
    const QString runs = QString::number(options.number(QStringLiteral("--runs"), 5));
    const QString self = QCoreApplication::applicationFilePath();
    for (const qint64 count : sizes) {
        const QString size = QString::number(count);
        // One folder per size, for example /tmp/tomevale-bench/100000.
        const QString folder = dir + QLatin1Char('/') + size;
        if (!QFileInfo::exists(folder + QStringLiteral("/Data_Main.mdb"))) {
            out() << "making a catalogue of " << size << " books in " << folder << " ..."
                  << Qt::endl;
            QElapsedTimer timer;
            timer.start();
            // Generates in a child process. A failure stops everything with code 1.
            if (QProcess::execute(self, {QStringLiteral("--generate"), size, folder}) != 0)
                return 1;
            out() << "  made in " << timer.elapsed() / 1000.0 << " s" << Qt::endl;
        }
        QProcess measure;
        // The child's output goes straight to this program's terminal.
        measure.setProcessChannelMode(QProcess::ForwardedChannels);
        measure.start(self, {QStringLiteral("--measure"), size, folder, runs});
        // -1 means no time limit.
        measure.waitForFinished(-1);
        if (measure.exitCode() != 0)
            return 1;
    }
    return 0;
}
