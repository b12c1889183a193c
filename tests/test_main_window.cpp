// The main window driven through its named controls: the book list, its
// filter boxes, the filters, and the windows it opens.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "BookFixture.h"
#include "db/Connection.h"
#include "forms/ChildForm.h"
#include "forms/FormOpeners.h"
#include "forms/frmBookData.h"
#include "forms/frmTomevale.h"
#include "Keyboard.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "TestSupport.h"
#include "ui/Twips.h"

#include <memory>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;

namespace {

// Names with a quote and with "%" and "_" among ordinary ones; a lent book;
// marks that match no status; a book number far beyond 16 bits.
const Book kBooks[] = {
    {1, "The Hobbit", "J. R. R. Tolkien", "Unknown", "Allen & Unwin", "Fantasy", "1", "1", "0"},
    {2, "O'Brien's Tales", "Flann O'Brien", "Unknown", "Penguin", "Humour", "1", "0", "0"},
    {3, "100% Pure", "Ann Lee", "Bob Stone", "Penguin", "Cookery", "0", "1", "0"},
    {4, "100 Pure Things", "Bob Stone", "Unknown", "Allen & Unwin", "Cookery", "0", "0", "1"},
    {5, "silmarillion", "J. R. R. Tolkien", "Unknown", "Penguin", "Fantasy", "0", "0", "0"},
    {6, "Odd_Marks", "Ann Lee", "Unknown", "Unknown", "Unknown", "2", "0", "0"},
    {5000000000LL, "Big Number", "Bob Stone", "Unknown", "Penguin", "Fantasy", "1", "1", "0"},
};

// Inserts one name into the given table and column; only the table and column go into the
// statement text, and the name is a bound value, so names with quotes such as "Flann O'Brien" need
// no escaping.
void addName(const char* table, const char* column, const QString& name) {
    DbConnection().execute(SqlStatement(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                            .arg(QLatin1String(table), QLatin1String(column)),
                                        {name}));
}

// Fills the catalogue most tests use: the seven kBooks rows plus the name tables behind the
// author, publisher and category boxes. The name tables spell some names differently from the
// books ("cookery", "ann Lee"), so a test can tell which source a box was filled from.
void fillCatalogue() {
    for (const Book& book : kBooks)
        addBook(DbConnection(), book);
    // Inserted out of order; listAndBoxesAfterLoad expects cookery, Fantasy, Humour, Unknown, so
    // the box's order comes from a sort that ignores letter case, not from insertion.
    for (const char* name : {"Humour", "cookery", "Fantasy", "Unknown"})
        addName("tblCategory", "CategoryName", QString::fromUtf8(name));
    for (const char* name : {"J. R. R. Tolkien", "ann Lee", "Flann O'Brien", "Bob Stone"})
        addName("tblAuthorData", "AuthorName", QString::fromUtf8(name));
    for (const char* name : {"Penguin", "Allen & Unwin"})
        addName("tblPublisherData", "PublisherName", QString::fromUtf8(name));
}

// Returns every entry text of a combo box in list order, so tests can compare whole lists,
// including their order and any duplicates.
QStringList entries(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

using Numbers = QList<qint64>;

// Opens the detail form (or any child) the way a real form would: a window
// of its own, with a record of what the main window looked like then.
// A window the main window opens, kept alive by the test when it closes.
class StubForm : public ChildForm {
public:
    // A Qt widget with WA_DeleteOnClose set is deleted when closed; turning the flag off keeps
    // close() from deleting a form owned by a unique_ptr or by a local variable in the test.
    StubForm() { setAttribute(Qt::WA_DeleteOnClose, false); }
};

// Record of one child window, shared between the opener lambda and the test: loads counts calls of
// the opener, bookNoAtLoad keeps SelectedBookNo as it was at that call, and a ShowWatch fills in
// openerEnabledAtShow.
struct ChildStub {
    std::unique_ptr<StubForm> window = std::make_unique<StubForm>();
    int loads = 0;
    QString bookNoAtLoad;
    bool openerEnabledAtShow = false;
    bool closesItself = false;
};

// Calls a function whenever the watched widget gets a Show event, so a test can see the main
// window's state at the moment the child appears rather than after the click has returned.
class ShowWatch : public QObject {
public:
    // Parented to the watched widget, the watcher is deleted with it, which is why tests create it
    // with a bare new and never delete it.
    ShowWatch(QWidget* watched, std::function<void()> onShow)
        : QObject(watched), onShow_(std::move(onShow)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            onShow_();
        // Returning false passes the Show event on to the widget unchanged.
        return false;
    }

private:
    std::function<void()> onShow_;
};

} // namespace

// Each private slot is one test. QtTest calls init before each one and cleanup after it, so every
// test gets its own database folder, a main window not left over from the previous test, and empty
// form openers.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppFolder> folder_;
    // Exit codes passed to the end handler. init installs a handler that appends here instead of
    // ending the process, so a test can check whether code 0 or 1 was requested, or none at all.
    QList<int> ends_;
    // Captured when the test object is built, before the first init empties formOpeners(). It
    // keeps the program's own openers for the one test that opens the real detail form.
    FormOpeners programOpeners_ = formOpeners();

    // Shows the main window and returns it; cleanup deletes any loaded instance between tests.
    frmTomevale* open() {
        frmTomevale* window = form<frmTomevale>();
        window->show();
        return window;
    }
    // Finds a control of the main window by its object name. A missing name stops the whole run
    // with qFatal instead of dereferencing null in the test body.
    template <class T> T* control(const char* name) {
        T* found = form<frmTomevale>()->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QComboBox* box(const char* name) { return control<QComboBox>(name); }
    QTableView* list() { return control<QTableView>("livBookMain"); }

    // Book numbers of the rows in list order. Each is read as text from column 0 and converted to
    // qint64, so 5000000000 compares correctly.
    Numbers listed() {
        Numbers numbers;
        const QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            numbers << model->index(row, 0).data().toString().toLongLong();
        return numbers;
    }
    // All six cell texts of one row, from "Book No" to "Status".
    QStringList rowTexts(int row) {
        QStringList texts;
        const QAbstractItemModel* model = list()->model();
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->index(row, column).data().toString();
        return texts;
    }
    // Types a text into a box the way the user does: each keystroke is a
    // change of its text.
    void type(const char* name, const QString& text) {
        QLineEdit* edit = box(name)->lineEdit();
        // Selecting first makes the typed keystrokes replace the old text instead of adding to it.
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_X); // so that emptying is a change
            QTest::keyClick(edit, Qt::Key_Backspace);
            return;
        }
        // keyClicks sends one key per character, so "PURE" makes four changes, "P", "PU", "PUR"
        // and "PURE"; the test checks only the result of the last.
        QTest::keyClicks(edit, text);
    }
    // Picks an entry of a box's list.
    void pick(const char* name, const QString& entry) {
        QComboBox* combo = box(name);
        // The search is exact and case-sensitive, so "ann Lee" finds the name-table spelling and
        // no other.
        const int at = combo->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(at >= 0, qPrintable(entry));
        combo->setCurrentIndex(at);
        // setCurrentIndex does not emit activated, which QComboBox sends only for a user's choice,
        // so the test emits it itself to reach the window's handler.
        emit combo->activated(at);
    }
    // Selects the whole row at the index and clears any other selection; select() leaves the
    // current index where it was.
    void selectRow(int row) {
        list()->selectionModel()->select(list()->model()->index(row, 0),
                                         QItemSelectionModel::ClearAndSelect |
                                             QItemSelectionModel::Rows);
    }

private slots:
    // The database is opened inside a fresh temporary folder before any window exists.
    void init() {
        folder_ = std::make_unique<TempAppFolder>();
        DbConnection().open(folder_->database(), TempAppFolder::password());
        setEndHandler([this](int code) { ends_ << code; });
        ends_.clear();
        // Empty openers mean that buttons and row opening find nothing attached until a test sets
        // an opener.
        formOpeners() = FormOpeners();
    }
    // Teardown runs in order: the detail form, then the main window, then the openers and the end
    // handler, then the recordset and the connection, and the folder last, after the database is
    // closed.
    void cleanup() {
        if (formLoaded<frmBookData>())
            delete form<frmBookData>();
        if (formLoaded<frmTomevale>())
            delete form<frmTomevale>();
        formOpeners() = FormOpeners();
        setEndHandler({});
        DbRecordset().close();
        DbConnection().close();
        // SqlText and SelectedBookNo are program-wide variables that outlive a test. Clearing them
        // keeps one test's last statement or selected book from reaching the next.
        SqlText = SqlStatement();
        SelectedBookNo.clear();
        folder_.reset();
    }

    // Checks the fixed layout: the twips size converted by ui::twSize, equal minimum and maximum
    // sizes, a minimise button but no maximise button, both pictures loaded, and the captions,
    // labels and headers in order.
    void windowAsLaidOut() {
        frmTomevale* window = open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Corvane Tomevale 1.0"));
        QCOMPARE(window->size(), ui::twSize(14055, 9300));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!control<QLabel>("Image1")->pixmap().isNull());
        QVERIFY(!control<QLabel>("Image2")->pixmap().isNull());
        const char* buttons[] = {"PushButton1", "PushButton2", "PushButton3", "PushButton4",
                                 "PushButton5"};
        const QStringList captions = {"&Add Book", "A&uthors", "&Publishers", "&Categories",
                                      "&Help Menu"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(control<QPushButton>(buttons[i])->text(), captions[i]);
        QCOMPARE(control<QGroupBox>("GroupBox1")->title(), QStringLiteral("Filter Records"));
        const char* labels[] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"};
        const QStringList labelTexts = {"Book No",   "Name",     "Author",
                                        "Publisher", "Category", "Status"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(control<QLabel>(labels[i])->text(), labelTexts[i]);
        QCOMPARE(control<QPushButton>("btnMultiFilter")->text(), QStringLiteral("Multi Filter"));
        QCOMPARE(control<QPushButton>("btnMultiFilter")->toolTip(),
                 QStringLiteral("Filter Using All Criteria"));
        QCOMPARE(control<QPushButton>("btnViewAll")->text(), QStringLiteral("&View All"));
        QStringList headers;
        for (int c = 0; c < list()->model()->columnCount(); ++c)
            headers << list()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers,
                 QStringList({"Book No", "Name", "Author", "Publisher", "Category", "Status"}));
        // Only the first five column widths are fixed in twips; the sixth, "Status", is sized by
        // the fit that the next test checks.
        const int widths[] = {850, 3500, 3000, 3000, 1500};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(list()->horizontalHeader()->sectionSize(c), ui::px(widths[c]));
    }

    // The "Status" column takes what the other five leave of the list's
    // viewport, whether or not a vertical scroll bar takes its share.
    void columnsFitTheListWithAndWithoutAScrollBar_data() {
        QTest::addColumn<int>("books");
        QTest::addColumn<bool>("scrollBar");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("a few") << 3 << false;
        // With 200 rows the vertical scroll bar is expected, and it narrows the viewport the
        // columns must fit.
        QTest::newRow("longer than the list") << 200 << true;
    }
    void columnsFitTheListWithAndWithoutAScrollBar() {
        QFETCH(int, books);
        QFETCH(bool, scrollBar);
        {
            Transaction transaction(DbConnection());
            for (int no = 1; no <= books; ++no)
                addBook(DbConnection(), {no, "Volume", "A", "Unknown", "P", "C", "1", "0", "0"});
            transaction.commit();
        }
        // Waiting for exposure gives the view real geometry before any width is read.
        QVERIFY(QTest::qWaitForWindowExposed(open()));
        QHeaderView* header = list()->horizontalHeader();
        // QTRY_COMPARE polls, because the scroll bar and the refitted columns may only settle
        // after further events once the window is exposed.
        QTRY_COMPARE(list()->verticalScrollBar()->isVisible(), scrollBar);
        // The header's total length equals the viewport width, so the six columns fill the list
        // exactly. With 200 rows, that width is what the vertical bar leaves.
        QTRY_COMPARE(header->length(), list()->viewport()->width());
        QVERIFY(!list()->horizontalScrollBar()->isVisible());
        QCOMPARE(header->sectionSize(0), ui::px(850));
        // Status stays wider than 1000 twips in every data row, so the scroll bar's share never
        // squeezes it out.
        QVERIFY(header->sectionSize(5) > ui::px(1000));
        // The whole list is still scrolled to its left edge.
        QCOMPARE(header->sectionViewportPosition(0), 0);
    }

    void windowKeepsItsSizeAndCanBeMinimised() {
        frmTomevale* window = open();
        const QSize size = window->size();
        // A larger size is refused, because the minimum and maximum sizes are equal.
        window->resize(size + QSize(200, 100));
        QCOMPARE(window->size(), size);
        window->showMinimized();
        QVERIFY(window->isMinimized());
        // Restoring after minimising brings back the same fixed size.
        window->showNormal();
        QVERIFY(!window->isMinimized());
        QCOMPARE(window->size(), size);
    }

    // With no books, the five data boxes are empty, yet the status box already holds its five
    // fixed entries and SqlText holds the full-list statement.
    void emptyCatalogue() {
        open();
        QCOMPARE(list()->model()->rowCount(), 0);
        for (const char* name :
             {"cmbBookNo", "cmbBookName", "cmbAuthor", "cmbPublisher", "cmbCategory"})
            QVERIFY2(entries(box(name)).isEmpty(), name);
        QCOMPARE(entries(box("cmbStatus")),
                 QStringList({"Mine - Read", "Mine - Not Read", "Not Mine - Read",
                              "Not Mine - Not Read", "Lended"}));
        QCOMPARE(SqlText.text, QStringLiteral("SELECT * FROM tblBookData ORDER BY BookNo"));
    }

    void listAndBoxesAfterLoad() {
        fillCatalogue();
        open();
        // Rows come in book-number order, with 5000000000 last.
        QCOMPARE(listed(), Numbers({1, 2, 3, 4, 5, 6, 5000000000LL}));
        QCOMPARE(rowTexts(0), QStringList({"1", "The Hobbit", "J. R. R. Tolkien", "Allen & Unwin",
                                           "Fantasy", "Mine - Read"}));
        // Worked statuses: book 1's marks 1,1,0 give "Mine - Read"; book 4's 0,0,1 give "Lended";
        // book 6's 2,0,0 match no status, so the next line expects an empty cell.
        QCOMPARE(rowTexts(3).last(), QStringLiteral("Lended"));
        QCOMPARE(rowTexts(5).last(), QString()); // marks 2 and 0
        QCOMPARE(rowTexts(6).first(), QStringLiteral("5000000000"));
        QCOMPARE(entries(box("cmbBookNo")),
                 QStringList({"1", "2", "3", "4", "5", "6", "5000000000"}));
        // Name order without regard to letter case, as the catalogue compares.
        QCOMPARE(entries(box("cmbBookName")),
                 QStringList({"100 Pure Things", "100% Pure", "Big Number", "O'Brien's Tales",
                              "Odd_Marks", "silmarillion", "The Hobbit"}));
        // The author box shows tblAuthorData's spelling "ann Lee", not the books' "Ann Lee", and
        // sorts it first because letter case is ignored.
        QCOMPARE(entries(box("cmbAuthor")),
                 QStringList({"ann Lee", "Bob Stone", "Flann O'Brien", "J. R. R. Tolkien"}));
        QCOMPARE(entries(box("cmbPublisher")), QStringList({"Allen & Unwin", "Penguin"}));
        // "cookery" from tblCategory likewise sorts before "Fantasy". In the name box above, "100
        // Pure Things" precedes "100% Pure" because a space sorts before "%".
        QCOMPARE(entries(box("cmbCategory")),
                 QStringList({"cookery", "Fantasy", "Humour", "Unknown"}));
        // After loading, no box shows any text, so no filter is in force.
        for (const char* name :
             {"cmbBookNo", "cmbBookName", "cmbAuthor", "cmbPublisher", "cmbCategory", "cmbStatus"})
            QVERIFY2(box(name)->currentText().isEmpty(), name);
    }

    // Book 7 repeats book 1's name; the name box keeps one entry per book rather than one per
    // distinct name.
    void duplicateNamesStayInTheNameBox() {
        fillCatalogue();
        addBook(DbConnection(),
                {7, "The Hobbit", "Unknown", "Unknown", "Unknown", "Unknown", "0", "0", "0"});
        open();
        QCOMPARE(entries(box("cmbBookName")).count(QStringLiteral("The Hobbit")), 2);
    }

    // After a filter, LoadBooks rereads everything. New book 8 and its names appear, deleted book
    // 2 leaves the list and the boxes, the name box is emptied, and SqlText returns to the full
    // list, undoing the "Hobbit" filter.
    void loadBooksAfterAChangeRefillsListAndBoxes() {
        fillCatalogue();
        frmTomevale* window = open();
        type("cmbBookName", QStringLiteral("Hobbit"));
        QCOMPARE(listed(), Numbers({1}));
        addBook(DbConnection(), {8, "New Arrival", "Zed Writer", "Unknown", "Zephyr Press",
                                 "Poetry", "1", "0", "0"});
        addName("tblAuthorData", "AuthorName", QStringLiteral("Zed Writer"));
        addName("tblPublisherData", "PublisherName", QStringLiteral("Zephyr Press"));
        addName("tblCategory", "CategoryName", QStringLiteral("Poetry"));
        DbConnection().execute(
            SqlStatement(QStringLiteral("DELETE FROM tblBookData WHERE BookNo = 2")));
        window->LoadBooks();
        QCOMPARE(listed(), Numbers({1, 3, 4, 5, 6, 8, 5000000000LL}));
        QVERIFY(entries(box("cmbBookNo")).contains(QStringLiteral("8")));
        QVERIFY(!entries(box("cmbBookNo")).contains(QStringLiteral("2")));
        QVERIFY(entries(box("cmbBookName")).contains(QStringLiteral("New Arrival")));
        QVERIFY(!entries(box("cmbBookName")).contains(QStringLiteral("O'Brien's Tales")));
        // "Zed Writer" and "Zephyr Press" come last in their boxes, which shows that the refilled
        // boxes are sorted too.
        QCOMPARE(entries(box("cmbAuthor")).last(), QStringLiteral("Zed Writer"));
        QCOMPARE(entries(box("cmbPublisher")).last(), QStringLiteral("Zephyr Press"));
        QVERIFY(entries(box("cmbCategory")).contains(QStringLiteral("Poetry")));
        QCOMPARE(entries(box("cmbStatus")).size(), 5);
        QVERIFY(box("cmbBookName")->currentText().isEmpty());
        QCOMPARE(SqlText.text, QStringLiteral("SELECT * FROM tblBookData ORDER BY BookNo"));
    }

    // Each row types one text into one box and lists the books left. "100%" keeps only book 3, so
    // "%" is matched as a plain character; as a wildcard it would also keep "100 Pure Things".
    // "d_M" keeps only "Odd_Marks", with "_" taken literally too.
    void singleBoxFilters_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Numbers>("kept");
        QTest::newRow("name, any case") << "cmbBookName"
                                        << "PURE" << Numbers({3, 4});
        QTest::newRow("name with %") << "cmbBookName"
                                     << "100%" << Numbers({3});
        QTest::newRow("name with _") << "cmbBookName"
                                     << "d_M" << Numbers({6});
        QTest::newRow("name with quote") << "cmbBookName"
                                         << "O'Brien" << Numbers({2});
        QTest::newRow("name, no match") << "cmbBookName"
                                        << "zzz" << Numbers();
        QTest::newRow("name emptied") << "cmbBookName"
                                      << "" << Numbers({1, 2, 3, 4, 5, 6, 5000000000LL});
        // "stone" finds book 3 through its translator, and books 4 and 5000000000 through their
        // author, in any letter case.
        QTest::newRow("author or translator") << "cmbAuthor"
                                              << "stone" << Numbers({3, 4, 5000000000LL});
        QTest::newRow("author with quote") << "cmbAuthor"
                                           << "n O'B" << Numbers({2});
        QTest::newRow("publisher") << "cmbPublisher"
                                   << "allen" << Numbers({1, 4});
        QTest::newRow("publisher with &") << "cmbPublisher"
                                          << "n & U" << Numbers({1, 4});
        QTest::newRow("category") << "cmbCategory"
                                  << "cook" << Numbers({3, 4});
        // "5" keeps book 5 alone, not 5000000000, so a book number is compared as a whole number
        // and not as contained text. " 3 " shows that surrounding blanks are ignored.
        QTest::newRow("book number") << "cmbBookNo"
                                     << "5" << Numbers({5});
        QTest::newRow("book number with blanks") << "cmbBookNo"
                                                 << " 3 " << Numbers({3});
        QTest::newRow("book number beyond 32 bits") << "cmbBookNo"
                                                    << "5000000000" << Numbers({5000000000LL});
        QTest::newRow("book number not in the catalogue") << "cmbBookNo"
                                                          << "40000" << Numbers();
        // Statuses follow the marks: "Mine - Read" is 1,1,0 (books 1 and 5000000000), "Mine - Not
        // Read" 1,0,0 (book 2), "Not Mine - Read" 0,1,0 (book 3), and "Not Mine - Not Read" needs
        // 0,0 in the first two marks only.
        QTest::newRow("status mine read") << "cmbStatus"
                                          << "Mine - Read" << Numbers({1, 5000000000LL});
        QTest::newRow("status mine not read") << "cmbStatus"
                                              << "Mine - Not Read" << Numbers({2});
        QTest::newRow("status not mine read") << "cmbStatus"
                                              << "Not Mine - Read" << Numbers({3});
        // A lent book is found under its pair of marks too.
        QTest::newRow("status not mine not read") << "cmbStatus"
                                                  << "Not Mine - Not Read" << Numbers({4, 5});
        // Only book 4 has its third mark set, so "Lended" keeps it alone.
        QTest::newRow("status lended") << "cmbStatus"
                                       << "Lended" << Numbers({4});
    }
    void singleBoxFilters() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(Numbers, kept);
        fillCatalogue();
        open();
        // Another box's text plays no part.
        type("cmbCategory", QStringLiteral("Humour"));
        // Book 2 is the only "Humour" book. Expected results such as {3, 4} for "PURE" hold books
        // outside "Humour", so the second filter does not combine with this one.
        QCOMPARE(listed(), Numbers({2}));
        type(qPrintable(box), text);
        QCOMPARE(listed(), kept);
        // The box keeps exactly the typed text, with nothing completed and no change of letter
        // case.
        QCOMPARE(this->box(qPrintable(box))->currentText(), text);
    }

    // A pasted text beyond the database's limit for a LIKE pattern (50,000
    // bytes) is looked for all the same, never ending the program.
    void filterTextBeyondThePatternLimit_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<Numbers>("kept");
        // With an empty tail, the pasted text is 26,000 of the repeated character, which lies
        // inside book 9's name and its translator. "END" matches the name's " end" in another
        // case, "zz" matches nothing, and book 9's category "Unknown" holds none of the character.
        QTest::newRow("name found") << "cmbBookName"
                                    << "" << Numbers({9});
        QTest::newRow("name, letters in another case") << "cmbBookName"
                                                       << "END" << Numbers({9});
        QTest::newRow("name not found") << "cmbBookName"
                                        << "zz" << Numbers();
        QTest::newRow("translator found") << "cmbAuthor"
                                          << "" << Numbers({9});
        QTest::newRow("category not found") << "cmbCategory"
                                            << "" << Numbers();
    }
    void filterTextBeyondThePatternLimit() {
        QFETCH(QString, box);
        QFETCH(QString, tail);
        QFETCH(Numbers, kept);
        fillCatalogue();
        const QString longText = QString(30000, QChar(0xe9)); // 60,000 bytes
        // Book 9 starts with an empty name and translator; the update then stores the long texts
        // as bound values, not inside the statement text.
        addBook(DbConnection(), {9, "", "Unknown", "", "Unknown", "Unknown", "0", "0", "0"});
        DbConnection().execute(
            SqlStatement(QStringLiteral("UPDATE tblBookData SET BookName = ?, BookTranslator = ? "
                                        "WHERE BookNo = 9"),
                         {QStringLiteral("A ") + longText + QStringLiteral(" end"), longText}));
        open();
        QLineEdit* edit = this->box(qPrintable(box))->lineEdit();
        // Each of these characters takes two bytes in UTF-8, as 60,000 bytes for 30,000 above
        // shows, so 26,000 of them make 52,000 bytes, past the limit. A non-empty tail adds a
        // space and the tail itself.
        const QString pasted =
            QString(26000, QChar(0xe9)) + (tail.isEmpty() ? QString() : u' ' + tail);
        QGuiApplication::clipboard()->setText(pasted);
        edit->selectAll();
        // Ctrl+V inserts the whole text as one edit, so the filter sees the long text at once
        // rather than 26,000 growing prefixes.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), pasted);
        QVERIFY(pasted.toUtf8().size() > 50000);
        QCOMPARE(listed(), kept);
        // No end code was recorded, so the oversized pattern did not make the program end.
        QVERIFY(ends_.isEmpty());
    }

    // Worked example: "u" occurs in all three publishers, so all seven books stay. "un" keeps
    // "Allen & Unwin" (1, 4) and "Unknown" (6) but drops "Penguin". "unk" keeps only 6, and
    // Backspace returns to "un" and its three books.
    void everyKeystrokeFiltersAnew() {
        fillCatalogue();
        open();
        QLineEdit* edit = box("cmbPublisher")->lineEdit();
        QTest::keyClick(edit, Qt::Key_U);
        QCOMPARE(listed(), Numbers({1, 2, 3, 4, 5, 6, 5000000000LL}));
        QTest::keyClick(edit, Qt::Key_N);
        QCOMPARE(listed(), Numbers({1, 4, 6}));
        QTest::keyClick(edit, Qt::Key_K);
        QCOMPARE(listed(), Numbers({6}));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(listed(), Numbers({1, 4, 6}));
    }

    // Choosing an entry filters at once, and each choice replaces the previous filter: picking
    // book 4 after "ann Lee" gives {4}, though book 4's author is Bob Stone.
    void pickingAnEntryFilters() {
        fillCatalogue();
        open();
        pick("cmbAuthor", QStringLiteral("ann Lee"));
        QCOMPARE(listed(), Numbers({3, 6}));
        pick("cmbBookNo", QStringLiteral("4"));
        QCOMPARE(listed(), Numbers({4}));
        pick("cmbStatus", QStringLiteral("Lended"));
        QCOMPARE(listed(), Numbers({4}));
        pick("cmbBookName", QStringLiteral("silmarillion"));
        QCOMPARE(listed(), Numbers({5}));
    }

    void statusBoxWithOtherTextRerunsTheLastStatement() {
        fillCatalogue();
        open();
        type("cmbBookName", QStringLiteral("Pure"));
        const SqlStatement last = SqlText;
        // Each keystroke of a partial text re-runs the name filter; the list
        // is refilled from the database each time.
        addBook(DbConnection(),
                {9, "Purely New", "Unknown", "Unknown", "Unknown", "Unknown", "1", "1", "0"});
        type("cmbStatus", QStringLiteral("Mine - Rea"));
        // A status text that is none of the five entries, partial or in other letter case, runs
        // SqlText again unchanged. The list is read afresh, so book 9, added after the name
        // filter, shows beside 3 and 4.
        QCOMPARE(SqlText, last);
        QCOMPARE(listed(), Numbers({3, 4, 9}));
        type("cmbStatus", QStringLiteral("mine - read")); // small letters match none
        QCOMPARE(SqlText, last);
        type("cmbStatus", QStringLiteral("Mine - Read"));
        // The exact entry switches to the status filter. It keeps the three "Mine - Read" books,
        // new book 9 among them, and drops the name filter.
        QCOMPARE(listed(), Numbers({1, 9, 5000000000LL}));
    }

    void aChangeByAnotherProgramShowsAtTheNextFilter() {
        fillCatalogue();
        open();
        type("cmbBookName", QStringLiteral("Pure"));
        QCOMPARE(listed(), Numbers({3, 4}));
        // Another program (the detail form of a second copy, a backup
        // put back) changes the catalogue behind the window's back.
        Connection other;
        // A second connection to the same database file writes outside the window's own
        // connection.
        other.open(folder_->database(), TempAppFolder::password());
        other.execute(SqlStatement(
            QStringLiteral("INSERT INTO tblBookData (BookNo, BookName, StoreType, ReadType, "
                           "LendType) VALUES (9, 'Purely New', '1', '1', '0')")));
        other.execute(SqlStatement(
            QStringLiteral("UPDATE tblBookData SET BookName = 'Impure' WHERE BookNo = 1")));
        type("cmbBookName", QStringLiteral("Pur"));
        // "Pur" now matches "Impure" (book 1) and the new book 9 as well as 3 and 4, so each
        // filter reads the database as it is when the filter runs.
        QCOMPARE(listed(), Numbers({1, 3, 4, 9}));
        other.execute(SqlStatement(QStringLiteral("DELETE FROM tblBookData WHERE BookNo = 9")));
        type("cmbStatus", QStringLiteral("Mine")); // re-runs the name filter
        // "Mine" is no entry, so the last statement, the "Pur" name filter, runs again and no
        // longer finds deleted book 9.
        QCOMPARE(listed(), Numbers({1, 3, 4}));
        // View All reads every book afresh; the filters after it see the
        // change as well.
        QTest::mouseClick(control<QPushButton>("btnViewAll"), Qt::LeftButton);
        QCOMPARE(listed(), Numbers({1, 2, 3, 4, 5, 6, 5000000000LL}));
        QCOMPARE(rowTexts(0).at(1), QStringLiteral("Impure"));
        type("cmbBookName", QStringLiteral("PURE"));
        QCOMPARE(listed(), Numbers({1, 3, 4}));
        QCOMPARE(rowTexts(0).at(1), QStringLiteral("Impure"));
        other.execute(
            SqlStatement(QStringLiteral("UPDATE tblBookData SET LendType = '1' WHERE BookNo = 3")));
        type("cmbStatus", QStringLiteral("Lended"));
        // After the other connection marks book 3 as lent, "Lended" finds it along with book 4.
        QCOMPARE(listed(), Numbers({3, 4}));
    }

    void theStatusBoxRerunsAFilterOnTheBooksItFound() {
        fillCatalogue();
        frmTomevale* window = open();
        // "STONE" matches author or translator in any case, giving 3, 4 and 5000000000. "Not"
        // below is no status entry, so the same author filter runs again and the rows stay.
        type("cmbAuthor", QStringLiteral("STONE"));
        QCOMPARE(listed(), Numbers({3, 4, 5000000000LL}));
        type("cmbStatus", QStringLiteral("Not"));
        QCOMPARE(listed(), Numbers({3, 4, 5000000000LL}));
        QCOMPARE(rowTexts(1), QStringList({"4", "100 Pure Things", "Bob Stone", "Allen & Unwin",
                                           "Cookery", "Lended"}));
        // Opening a row of a filtered list opens that row's book.
        int loads = 0;
        // The opener counts its calls and returns null, so the test sees that opening took place
        // without any window being shown.
        formOpeners().bookDetail = [&loads]() -> ChildForm* {
            ++loads;
            return nullptr;
        };
        // Row 2 of the filtered list is book 5000000000, while row 2 of the full catalogue is book
        // 3, so SelectedBookNo proves the filtered row's own number was used.
        selectRow(2);
        window->livBookMain_ItemDblClick();
        QCOMPARE(loads, 1);
        QCOMPARE(SelectedBookNo, QStringLiteral("5000000000"));
    }

    // Texts that are no book number: letters, a decimal, an exponent form, twenty digits and the
    // empty text.
    void bookNumberThatIsNoNumberChangesNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "abc";
        QTest::newRow("decimal") << "2.5";
        QTest::newRow("above 16 bits, typed on") << "1e9";
        QTest::newRow("beyond 64 bits") << "99999999999999999999";
        QTest::newRow("empty") << "";
    }
    void bookNumberThatIsNoNumberChangesNothing() {
        QFETCH(QString, text);
        // The message boxes recorded through boxes.shown() are checked at the end, and there must
        // be none.
        msg::Script boxes;
        fillCatalogue();
        open();
        type("cmbPublisher", QStringLiteral("Allen"));
        const SqlStatement last = SqlText;
        QCOMPARE(listed(), Numbers({1, 4}));
        // The list is not refilled: a book added meanwhile does not show.
        addBook(DbConnection(),
                {9, "Late", "Unknown", "Unknown", "Allen & Unwin", "Unknown", "1", "1", "0"});
        QLineEdit* edit = box("cmbBookNo")->lineEdit();
        // Starting from "1", a valid number, makes the replacement below a real change of text.
        edit->setText(QStringLiteral("1"));
        edit->selectAll();
        // Pasted whole, so that no part of it is a number on its way.
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QGuiApplication::clipboard()->setText(text);
            edit->paste();
        }
        QCOMPARE(edit->text(), text);
        // SqlText is still the publisher filter and the list is still {1, 4}; unlisted book 9
        // shows that no query ran.
        QCOMPARE(SqlText, last);
        QCOMPARE(listed(), Numbers({1, 4}));
        QVERIFY(boxes.shown().isEmpty());
    }

    void multiFilter() {
        fillCatalogue();
        open();
        // A name alone does nothing.
        type("cmbBookName", QStringLiteral("The Hobbit"));
        const SqlStatement beforeClick = SqlText;
        QCOMPARE(listed(), Numbers({1}));
        addBook(DbConnection(),
                {9, "The Hobbit", "Unknown", "Unknown", "Unknown", "Unknown", "1", "1", "0"});
        // With only a name filled in, Multi Filter neither changes SqlText nor rereads, so the
        // second "The Hobbit", book 9, stays unlisted.
        QTest::mouseClick(control<QPushButton>("btnMultiFilter"), Qt::LeftButton);
        QCOMPARE(SqlText, beforeClick);
        QCOMPARE(listed(), Numbers({1})); // not refilled

        // Author and publisher: the publisher must match, and the author or
        // the translator; both exactly, in any letter case.
        type("cmbBookName", QString());
        type("cmbAuthor", QStringLiteral("bob stone"));
        type("cmbPublisher", QStringLiteral("Penguin"));
        QTest::mouseClick(control<QPushButton>("btnMultiFilter"), Qt::LeftButton);
        // The author text is bound twice and the publisher once. "bob stone" matches book 3's
        // translator and 5000000000's author, both at Penguin, while book 4 (Bob Stone at Allen &
        // Unwin) is dropped.
        QCOMPARE(SqlText.text, QStringLiteral("SELECT * FROM tblBookData WHERE  (BookAuthor = ? or "
                                              "BookTranslator = ?) AND BookPublisher = ?"));
        Numbers kept = listed();
        // The statement has no ORDER BY, so the rows are sorted before the comparison.
        std::sort(kept.begin(), kept.end());
        QCOMPARE(kept, Numbers({3, 5000000000LL}));

        // Exact, not "contains".
        type("cmbAuthor", QStringLiteral("Stone"));
        QTest::mouseClick(control<QPushButton>("btnMultiFilter"), Qt::LeftButton);
        // "Stone" equals no whole author or translator, so nothing is kept.
        QCOMPARE(listed(), Numbers());

        // With a name, a quote in it, and a category.
        type("cmbAuthor", QString());
        type("cmbPublisher", QString());
        // The lower-case name with its quote still equals "O'Brien's Tales" in any case, and the
        // category "Humour" agrees, so only book 2 matches.
        type("cmbBookName", QStringLiteral("o'brien's tales"));
        type("cmbCategory", QStringLiteral("Humour"));
        QTest::mouseClick(control<QPushButton>("btnMultiFilter"), Qt::LeftButton);
        QCOMPARE(listed(), Numbers({2}));
        const SqlStatement multi = SqlText;

        // Emptying the status box runs the Multi Filter's statement again.
        type("cmbStatus", QStringLiteral("x"));
        type("cmbStatus", QString());
        QCOMPARE(SqlText, multi);
        QCOMPARE(listed(), Numbers({2}));
    }

    // Six filters in turn end with the status filter, which leaves book 3. View All then clears
    // every box's text but keeps its entries, lists all seven books and sets the full-list
    // statement.
    void viewAllEmptiesTheBoxesAndListsEveryBook() {
        fillCatalogue();
        open();
        type("cmbBookNo", QStringLiteral("3"));
        type("cmbBookName", QStringLiteral("Pure"));
        type("cmbAuthor", QStringLiteral("Lee"));
        type("cmbPublisher", QStringLiteral("Penguin"));
        type("cmbCategory", QStringLiteral("Cookery"));
        type("cmbStatus", QStringLiteral("Not Mine - Read"));
        QCOMPARE(listed(), Numbers({3}));
        QTest::mouseClick(control<QPushButton>("btnViewAll"), Qt::LeftButton);
        for (const char* name : {"cmbBookNo", "cmbBookName", "cmbAuthor", "cmbPublisher",
                                 "cmbCategory", "cmbStatus"}) {
            QVERIFY2(box(name)->currentText().isEmpty(), name);
            QVERIFY2(box(name)->count() > 0, name); // the entries stay
        }
        QCOMPARE(listed(), Numbers({1, 2, 3, 4, 5, 6, 5000000000LL}));
        QCOMPARE(SqlText.text, QStringLiteral("SELECT * FROM tblBookData ORDER BY BookNo"));
    }

    // 40,000 books are written in one committed transaction before the window opens. The list and
    // both the number and name boxes must hold all of them, and filtering still finds book 39000.
    void listHoldsMoreThan32766Books() {
        {
            Transaction transaction(DbConnection());
            for (qint64 no = 1; no <= 40000; ++no)
                addBook(DbConnection(), {no, "Volume", "A", "Unknown", "P", "C", "1", "0", "0"});
            transaction.commit();
        }
        open();
        QCOMPARE(list()->model()->rowCount(), 40000);
        QCOMPARE(rowTexts(39999).first(), QStringLiteral("40000"));
        QCOMPARE(box("cmbBookNo")->count(), 40000);
        QCOMPARE(box("cmbBookName")->count(), 40000);
        type("cmbBookNo", QStringLiteral("39000"));
        QCOMPARE(listed(), Numbers({39000}));
    }

    void openingARowShowsTheBookDetailForm() {
        fillCatalogue();
        ChildStub detail;
        // The opener records each call and what SelectedBookNo held at that moment, then hands
        // back the stub window for the main window to show.
        formOpeners().bookDetail = [&detail]() -> ChildForm* {
            ++detail.loads;
            detail.bookNoAtLoad = SelectedBookNo;
            return detail.window.get();
        };
        frmTomevale* window = open();
        new ShowWatch(detail.window.get(),
                      [&] { detail.openerEnabledAtShow = window->isEnabled(); });
        // A double click on the row, as the platform delivers it: a click,
        // then the double click.
        const QPoint cell = list()->visualRect(list()->model()->index(6, 1)).center();
        // Row 6, column 1 is "Big Number", book 5000000000.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(detail.loads, 1);
        QCOMPARE(detail.bookNoAtLoad, QStringLiteral("5000000000"));
        QCOMPARE(SelectedBookNo, QStringLiteral("5000000000"));
        // StubForm sets no title, so "Information - Big Number" comes from the main window, built
        // from the row it opened.
        QCOMPARE(detail.window->windowTitle(), QStringLiteral("Information - Big Number"));
        QVERIFY(detail.window->isVisible());
        // This is the opposite order from the five buttons below, where the child is shown while
        // the main window is still enabled.
        QVERIFY(!detail.openerEnabledAtShow); // disabled first, then shown
        QVERIFY(!window->isEnabled());

        // Enter on the selected row opens it as well.
        window->setEnabled(true);
        detail.window->hide();
        selectRow(1);
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(detail.loads, 2);
        QCOMPARE(SelectedBookNo, QStringLiteral("2"));
        QCOMPARE(detail.window->windowTitle(), QStringLiteral("Information - O'Brien's Tales"));
    }

    void openingARowShowsTheRealDetailForm() {
        fillCatalogue();
        // Restores the program's openers captured in programOpeners_, so Return creates and shows
        // the real frmBookData, which cleanup deletes.
        formOpeners() = programOpeners_;
        frmTomevale* window = open();
        selectRow(1);
        QTest::keyClick(list(), Qt::Key_Return);
        QVERIFY(formLoaded<frmBookData>());
        QCOMPARE(form<frmBookData>()->windowTitle(),
                 QStringLiteral("Information - O'Brien's Tales"));
        QVERIFY(form<frmBookData>()->isVisible());
        QVERIFY(!window->isEnabled());
    }

    // With no row selected, neither Return nor a direct call of the double-click handler reaches
    // the opener, sets SelectedBookNo or disables the window.
    void openingWithNoRowSelectedDoesNothing() {
        fillCatalogue();
        int loads = 0;
        formOpeners().bookDetail = [&loads]() -> ChildForm* {
            ++loads;
            return nullptr;
        };
        frmTomevale* window = open();
        list()->clearSelection();
        QTest::keyClick(list(), Qt::Key_Return);
        window->livBookMain_ItemDblClick();
        QCOMPARE(loads, 0);
        QVERIFY(SelectedBookNo.isEmpty());
        QVERIFY(window->isEnabled());
    }

    void aDetailFormThatClosedItselfLeavesTheWindowEnabled() {
        fillCatalogue();
        int loads = 0;
        formOpeners().bookDetail = [&loads]() -> ChildForm* {
            ++loads;
            return nullptr; // the book was gone: the form closed itself
        };
        frmTomevale* window = open();
        selectRow(0);
        // Key_Enter, the keypad key, opens the row like Return. Because the opener returns null,
        // the main window stays enabled, although SelectedBookNo was already set.
        QTest::keyClick(list(), Qt::Key_Enter);
        QCOMPARE(loads, 1);
        QCOMPARE(SelectedBookNo, QStringLiteral("1"));
        QVERIFY(window->isEnabled());
    }

    void theFiveButtonsOpenTheirWindows_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("entry");
        QTest::newRow("add book") << "PushButton1" << 0;
        QTest::newRow("authors") << "PushButton2" << 1;
        QTest::newRow("publishers") << "PushButton3" << 2;
        QTest::newRow("categories") << "PushButton4" << 3;
        QTest::newRow("help menu") << "PushButton5" << 4;
    }
    void theFiveButtonsOpenTheirWindows() {
        QFETCH(QString, button);
        QFETCH(int, entry);
        frmTomevale* window = open();
        // Not yet attached: the button does nothing.
        QTest::mouseClick(control<QPushButton>(qPrintable(button)), Qt::LeftButton);
        QVERIFY(window->isEnabled());

        // A local child is safe to close below: StubForm turns off WA_DeleteOnClose, so
        // child.close() hides it and does not delete stack memory.
        StubForm child;
        bool enabledAtShow = false;
        new ShowWatch(&child, [&] { enabledAtShow = window->isEnabled(); });
        // Pointers to the five std::function members of FormOpeners, in the order of the data's
        // entry column, so each row attaches only its own button's opener.
        std::function<ChildForm*()> FormOpeners::*entries[] = {
            &FormOpeners::addBook, &FormOpeners::authorList, &FormOpeners::publisherList,
            &FormOpeners::categoryList, &FormOpeners::helpMenu};
        formOpeners().*entries[entry] = [&child]() -> ChildForm* {
            return &child;
        };
        QTest::mouseClick(control<QPushButton>(qPrintable(button)), Qt::LeftButton);
        QVERIFY(child.isVisible());
        QVERIFY(enabledAtShow); // shown first, then the main window disabled
        QVERIFY(!window->isEnabled());

        // While the child is open the main window refuses to close, and
        // the program goes on.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(ends_.isEmpty());
        // Closing the child hands the main window back.
        QVERIFY(child.close());
        QVERIFY(window->isEnabled());
        // Once the child is closed, close succeeds and records end code 0 exactly once.
        QVERIFY(window->close());
        QCOMPARE(ends_, QList<int>({0}));
    }

    void tabbingPastTheLastButtonWrapsToTheList() {
        frmTomevale* window = open();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QPushButton* last = control<QPushButton>("PushButton5");
        last->setFocus(Qt::TabFocusReason);
        // Tab from PushButton5 must land on the list, closing the tab cycle; QTRY_COMPARE waits
        // for the focus to move.
        QTest::keyClick(last, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list()));
    }

    // Tab and Shift+Tab leave the list as they leave any other control, in
    // the window's tab order, with a list full of rows and a row current.
    void tabMovesThroughTheWholeWindowAndOutOfTheList() {
        fillCatalogue();
        frmTomevale* window = open();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        list()->setFocus(Qt::TabFocusReason);
        // QTableView uses Tab to move between cells by default; the test needs fourteen Tabs to
        // walk the whole window and come back to the list, and two Shift+Tabs to step back through
        // the buttons.
        list()->setCurrentIndex(list()->model()->index(2, 1));
        QTRY_COMPARE(focusedControl(), QStringLiteral("livBookMain"));
        const QStringList order = {"cmbBookNo",   "cmbBookName", "cmbAuthor",      "cmbPublisher",
                                   "cmbCategory", "cmbStatus",   "btnMultiFilter", "btnViewAll",
                                   "PushButton1", "PushButton2", "PushButton3",    "PushButton4",
                                   "PushButton5", "livBookMain"};
        // The fourteen names cover every control once and end on the list, where the walk began.
        QCOMPARE(tabWalk(int(order.size())), order);
        QCOMPARE(tabWalk(2, true), QStringList({"PushButton5", "PushButton4"}));
        // The keys moved no row.
        QCOMPARE(list()->currentIndex().row(), 2);
    }

    void aStatementWithoutTheBookColumnsEndsTheProgramWithAMessage() {
        msg::Script boxes;
        fillCatalogue();
        open();
        // A statement another window left behind that is not a book list.
        SqlText = SqlStatement(QStringLiteral("SELECT * FROM tblCategory"));
        // "M" is no status entry, so SqlText, here a category query, runs again. Lacking the book
        // columns, it brings one critical message and end code 1.
        type("cmbStatus", QStringLiteral("M"));
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().first().icon, msg::Icon::Critical);
        QCOMPARE(ends_, QList<int>({1}));
    }

    void closingTheWindowEndsTheProgram() {
        frmTomevale* window = open();
        // With no child open, closing succeeds and records end code 0.
        window->close();
        QCOMPARE(ends_, QList<int>({0}));
    }
};

// QTEST_MAIN builds the application object a widget test needs and runs every private slot of
// TestMainWindow.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
