#include "forms/frmTomevale.h"

#include "app/modVariables.h"
#include "booklist/BookFilters.h"
#include "booklist/BookListModel.h"
#include "booklist/BookStatus.h"
#include "booklist/FilterBoxData.h"
#include "forms/ChildForm.h"
#include "forms/FormOpeners.h"
#include "forms/HandlerGuard.h"
#include "forms/WindowRule.h"
#include "platform/ProgramEnd.h"
#include "ui/FocusWrap.h"
#include "ui/ListViews.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>

using namespace tome::ui;
using namespace tome::booklist;

namespace tome::forms {

namespace {

constexpr int kListWidth = 13815;
// The "Status" column takes what these five leave of the list.
constexpr int kColumnWidths[] = {850, 3500, 3000, 3000, 1500};

QLabel* makePicture(const QString& name, const QString& resource, const QRect& place,
                    QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setPixmap(QPixmap(resource));
    picture->setScaledContents(true);
    picture->setGeometry(place);
    return picture;
}

QPushButton* makeButton(const QString& name, const QString& caption, const QRect& place,
                        QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

// Emptying a box's text also drops its current entry, so that the next
// pick starts afresh.
void clearBoxText(QComboBox* box) {
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace

frmTomevale::frmTomevale()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      bookListModel_(new BookListModel(this)), bookNoBox_(new BookNoBoxModel(this)),
      bookNameBox_(new BookNameBoxModel(this)), authorBox_(new TextBoxModel(this)),
      publisherBox_(new TextBoxModel(this)), categoryBox_(new TextBoxModel(this)),
      statusBox_(new QStringListModel(this)) {
    setObjectName(QStringLiteral("frmTomevale"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Corvane Tomevale 1.0"));
    setFont(dialogFont());
    setBackground(this);
    // One size only; the window can still be minimised and restored.
    setFixedSize(twSize(14055, 9300));

    Image1 = makePicture(QStringLiteral("Image1"), QStringLiteral(":/ui/banner.png"),
                         twRect(0, 0, 14160, 1455), this);
    Image2 = makePicture(QStringLiteral("Image2"), QStringLiteral(":/ui/strip.png"),
                         twRect(0, 9000, 14040, 300), this);

    PushButton1 = makeButton(QStringLiteral("PushButton1"), QStringLiteral("&Add Book"),
                             twRect(120, 1560, 2775, 615), this);
    PushButton2 = makeButton(QStringLiteral("PushButton2"), QStringLiteral("A&uthors"),
                             twRect(2880, 1560, 2775, 615), this);
    PushButton3 = makeButton(QStringLiteral("PushButton3"), QStringLiteral("&Publishers"),
                             twRect(5640, 1560, 2775, 615), this);
    PushButton4 = makeButton(QStringLiteral("PushButton4"), QStringLiteral("&Categories"),
                             twRect(8400, 1560, 2775, 615), this);
    PushButton5 = makeButton(QStringLiteral("PushButton5"), QStringLiteral("&Help Menu"),
                             twRect(11160, 1560, 2775, 615), this);

    GroupBox1 = new QGroupBox(QStringLiteral("Filter Records"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(twRect(120, 2280, 13815, 1215));
    cmbBookNo = makeFilterBox(QStringLiteral("cmbBookNo"), QStringLiteral("Book No"),
                              QStringLiteral("Label1"), 0, 0);
    cmbBookName = makeFilterBox(QStringLiteral("cmbBookName"), QStringLiteral("Name"),
                                QStringLiteral("Label2"), 0, 1);
    cmbAuthor = makeFilterBox(QStringLiteral("cmbAuthor"), QStringLiteral("Author"),
                              QStringLiteral("Label3"), 1, 0);
    cmbPublisher = makeFilterBox(QStringLiteral("cmbPublisher"), QStringLiteral("Publisher"),
                                 QStringLiteral("Label4"), 1, 1);
    cmbCategory = makeFilterBox(QStringLiteral("cmbCategory"), QStringLiteral("Category"),
                                QStringLiteral("Label5"), 2, 0);
    cmbStatus = makeFilterBox(QStringLiteral("cmbStatus"), QStringLiteral("Status"),
                              QStringLiteral("Label6"), 2, 1);
    cmbBookNo->setModel(bookNoBox_);
    cmbBookName->setModel(bookNameBox_);
    cmbAuthor->setModel(authorBox_);
    cmbPublisher->setModel(publisherBox_);
    cmbCategory->setModel(categoryBox_);
    cmbStatus->setModel(statusBox_);
    btnMultiFilter = makeButton(QStringLiteral("btnMultiFilter"), QStringLiteral("Multi Filter"),
                                twRect(12240, 270, 1455, 375), GroupBox1);
    btnMultiFilter->setToolTip(QStringLiteral("Filter Using All Criteria"));
    btnViewAll = makeButton(QStringLiteral("btnViewAll"), QStringLiteral("&View All"),
                            twRect(12240, 705, 1455, 375), GroupBox1);

    livBookMain = new QTableView(this);
    livBookMain->setObjectName(QStringLiteral("livBookMain"));
    livBookMain->setGeometry(twRect(120, 3600, kListWidth, 5295));
    livBookMain->setModel(bookListModel_);
    livBookMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    livBookMain->setSelectionMode(QAbstractItemView::SingleSelection);
    livBookMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    livBookMain->setShowGrid(false);
    livBookMain->setWordWrap(false);
    livBookMain->setCornerButtonEnabled(false);
    livBookMain->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Every row has one height, so the view never measures a row's content.
    livBookMain->verticalHeader()->hide();
    livBookMain->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    livBookMain->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView* header = livBookMain->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setUpListView(livBookMain);
    for (int column = 0; column < 5; ++column)
        header->resizeSection(column, px(kColumnWidths[column]));
    livBookMain->installEventFilter(this);
    connect(livBookMain, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            livBookMain_ItemDblClick();
    });

    wireFilterBox(cmbBookNo, &frmTomevale::cmbBookNo_Select);
    wireFilterBox(cmbBookName, &frmTomevale::cmbBookName_Select);
    wireFilterBox(cmbAuthor, &frmTomevale::cmbAuthor_Select);
    wireFilterBox(cmbPublisher, &frmTomevale::cmbPublisher_Select);
    wireFilterBox(cmbCategory, &frmTomevale::cmbCategory_Select);
    wireFilterBox(cmbStatus, &frmTomevale::cmbStatus_Select);
    connect(btnMultiFilter, &QPushButton::clicked, this, &frmTomevale::btnMultiFilter_Click);
    connect(btnViewAll, &QPushButton::clicked, this, &frmTomevale::btnViewAll_Click);

    connect(PushButton1, &QPushButton::clicked, this,
            [this] { openWindow(&FormOpeners::addBook, true); });
    connect(PushButton2, &QPushButton::clicked, this,
            [this] { openWindow(&FormOpeners::authorList, true); });
    connect(PushButton3, &QPushButton::clicked, this,
            [this] { openWindow(&FormOpeners::publisherList, true); });
    connect(PushButton4, &QPushButton::clicked, this,
            [this] { openWindow(&FormOpeners::categoryList, true); });
    connect(PushButton5, &QPushButton::clicked, this,
            [this] { openWindow(&FormOpeners::helpMenu, false); });

    QWidget* const tabOrder[] = {livBookMain, cmbBookNo,   cmbBookName,    cmbAuthor,  cmbPublisher,
                                 cmbCategory, cmbStatus,   btnMultiFilter, btnViewAll, PushButton1,
                                 PushButton2, PushButton3, PushButton4,    PushButton5};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    installFocusWrap(PushButton5, livBookMain);

    centreOnScreen(this);
    runGuarded([this] { LoadBooks(); });
}

QComboBox* frmTomevale::makeFilterBox(const QString& name, const QString& caption,
                                      const QString& label, int column, int line) {
    // Three columns of label and box, two lines each.
    static constexpr int labelLeft[] = {240, 4560, 8880};
    static constexpr int boxLeft[] = {1200, 5520, 9720};
    static constexpr int boxWidth[] = {3120, 3120, 2340};
    const int top = line == 0 ? 300 : 735;
    auto* text = new QLabel(caption, GroupBox1);
    text->setObjectName(label);
    text->setGeometry(
        twRect(labelLeft[column], top + 30, boxLeft[column] - labelLeft[column], 285));
    auto* box = new QComboBox(GroupBox1);
    box->setObjectName(name);
    box->setGeometry(twRect(boxLeft[column], top, boxWidth[column], 330));
    box->setEditable(true);
    // The text filters exactly as typed: no completion rewrites it, and the
    // entries come from the catalogue alone.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setDuplicatesEnabled(true);
    // Never measures its entries: a box may hold a million of them.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(4);
    box->setMaxVisibleItems(20);
    if (auto* list = qobject_cast<QListView*>(box->view()))
        list->setUniformItemSizes(true);
    text->setBuddy(box);
    return box;
}

void frmTomevale::wireFilterBox(QComboBox* box, void (frmTomevale::*handler)()) {
    // A pick from the list and an edit by the user both filter; a text
    // set by the program does not.
    connect(box, &QComboBox::activated, this, handler);
    connect(box->lineEdit(), &QLineEdit::textEdited, this, handler);
}

void frmTomevale::LoadBooks() {
    bookListModel_->setRows(nullptr);
    bookNoBox_->setRows(nullptr);
    bookNameBox_->setRows(nullptr);
    statusBox_->setStringList(statusTexts());

    if (app::DbRecordset().state() == 1)
        app::DbRecordset().close();
    lastFilter_ = allBooksStatement();
    app::SqlText = lastFilter_;
    // The full list is every book in book-number order; the number box
    // lists the same numbers and the name box the same names, so all three
    // share one reading of the book table, which the filters use as well.
    // After the program's own writes only the books and names it wrote are
    // read again; when nothing was written, nothing is read.
    const CatalogueSnapshot::EveryBook every = snapshot_.readEveryBook(app::DbConnection());
    bookNoBox_->setRows(every.rows);
    bookNameBox_->setRows(every.rows);
    const auto refill = [&](TextBoxModel* box, OwnWrites::NameTable table,
                            const tome::SqlStatement& statement) {
        if (!(every.changedNames & table))
            return;
        box->setTexts({});
        box->setTexts(readTextColumn(app::DbConnection(), statement));
    };
    try {
        refill(categoryBox_, OwnWrites::Categories, categoryBoxStatement());
        refill(authorBox_, OwnWrites::Authors, authorBoxStatement());
        refill(publisherBox_, OwnWrites::Publishers, publisherBoxStatement());
    } catch (...) {
        // A box left unfilled is filled by the next full reading.
        snapshot_.forget();
        throw;
    }
    bookListModel_->setRows(every.rows);

    for (QComboBox* box : {cmbBookNo, cmbBookName, cmbAuthor, cmbPublisher, cmbCategory, cmbStatus})
        clearBoxText(box);
}

void frmTomevale::LoadFilter() {
    if (app::DbRecordset().state() == 1)
        app::DbRecordset().close();
    // The same books in the same order as the statement gives, without
    // reading the whole table again; emptied and refilled in one step.
    if (std::optional<ShownBooks> shown =
            snapshot_.select(app::DbConnection(), app::SqlText, lastFilter_)) {
        if (shown->all)
            bookListModel_->setRows(std::move(shown->rows));
        else
            bookListModel_->setRows(std::move(shown->rows), std::move(shown->picked));
        return;
    }
    bookListModel_->setRows(nullptr);
    bookListModel_->setRows(snapshot_.read(app::DbConnection(), app::SqlText));
}

void frmTomevale::runFilter(const BookFilter& filter) {
    lastFilter_ = filter;
    app::SqlText = filter;
    runGuarded([this] { LoadFilter(); });
}

void frmTomevale::cmbBookNo_Select() {
    // A text that is not a whole number is refused without a word, leaving
    // the list and the last statement as they were.
    if (const auto statement = bookNoFilter(cmbBookNo->currentText()))
        runFilter(*statement);
}

void frmTomevale::cmbBookName_Select() {
    runFilter(nameFilter(cmbBookName->currentText()));
}

void frmTomevale::cmbAuthor_Select() {
    runFilter(authorFilter(cmbAuthor->currentText()));
}

void frmTomevale::cmbPublisher_Select() {
    runFilter(publisherFilter(cmbPublisher->currentText()));
}

void frmTomevale::cmbCategory_Select() {
    runFilter(categoryFilter(cmbCategory->currentText()));
}

void frmTomevale::cmbStatus_Select() {
    // While the text is none of the five, the last statement runs again.
    if (const auto statement = statusFilter(cmbStatus->currentText())) {
        lastFilter_ = *statement;
        app::SqlText = *statement;
    }
    runGuarded([this] { LoadFilter(); });
}

void frmTomevale::btnMultiFilter_Click() {
    if (const auto statement = multiFilter(cmbBookName->currentText(), cmbAuthor->currentText(),
                                           cmbPublisher->currentText(), cmbCategory->currentText()))
        runFilter(*statement);
}

void frmTomevale::btnViewAll_Click() {
    for (QComboBox* box : {cmbBookNo, cmbBookName, cmbAuthor, cmbPublisher, cmbCategory, cmbStatus})
        clearBoxText(box);
    runFilter(allBooksStatement());
}

void frmTomevale::livBookMain_ItemDblClick() {
    const QModelIndexList selected = livBookMain->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    // The detail form reads the number while it loads, so it is set first.
    app::SelectedBookNo = bookListModel_->text(row, BookListModel::BookNoColumn);
    const QString name = bookListModel_->text(row, BookListModel::NameColumn);
    runGuarded([&] {
        const auto& load = formOpeners().bookDetail;
        if (!load)
            return;
        ChildForm* detail = load();
        if (!detail) {
            // The book is gone: the form closed itself while loading, and
            // the list is brought up to date so that the row goes too.
            LoadBooks();
            return;
        }
        detail->setWindowTitle(QStringLiteral("Information - ") + name);
        openChild(this, detail, OpenOrder::DisableThenShow, [this] { LoadBooks(); });
    });
}

void frmTomevale::openWindow(std::function<ChildForm*()> FormOpeners::*opener, bool reload) {
    runGuarded([&] {
        const auto& load = formOpeners().*opener;
        ChildForm* child = load ? load() : nullptr;
        if (!child)
            return;
        std::function<void()> onReturn;
        if (reload)
            onReturn = [this] {
                LoadBooks();
            };
        openChild(this, child, OpenOrder::ShowThenDisable, std::move(onReturn));
    });
}

bool frmTomevale::eventFilter(QObject* watched, QEvent* event) {
    if (watched == livBookMain && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            livBookMain_ItemDblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTomevale::closeEvent(QCloseEvent* event) {
    // While a child window is open the main window is disabled and refuses
    // to close, so that the child's typing is never dropped.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the main window ends the program, whatever else is open.
    tome::endProgram(0);
}

} // namespace tome::forms
