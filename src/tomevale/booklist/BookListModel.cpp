/*
 * Serves BookRows to Qt views without copying their texts: the table model builds a cell's text
 * only when asked, over every row or over a picked list of row indexes. The box models give each
 * book's number, each name in name order, or a list of texts. Their match overrides answer an
 * exact-text lookup directly, by book number or by findExactText over ordered entries, and hand
 * any other lookup to Qt's own match. Every change of rows goes through a model reset, so views
 * drop all old indexes.
 */
#include "booklist/BookListModel.h"

#include "booklist/TextOrder.h"

#include <limits>

namespace tome::booklist {

namespace {

// A Qt view addresses rows with an int: that is the one limit on the
// number of books the list holds (over two thousand million).
int viewRows(const SharedBookRows& rows) {
    if (!rows)
        return 0;
    // Counts beyond int's range are cut to its maximum; rows past it are never shown.
    return int(std::min<qsizetype>(rows->size(), std::numeric_limits<int>::max()));
}

} // namespace

BookListModel::BookListModel(QObject* parent) : QAbstractTableModel(parent) {}

void BookListModel::setRows(SharedBookRows rows) {
    // The reset tells views every old index is gone; the picked list is emptied because all rows
    // show.
    beginResetModel();
    rows_ = std::move(rows);
    all_ = true;
    picked_ = {};
    endResetModel();
}

void BookListModel::setRows(SharedBookRows rows, std::vector<quint32> picked) {
    // Each picked entry is used as a row of rows by at(), so it must be below the rows' size.
    beginResetModel();
    rows_ = std::move(rows);
    all_ = false;
    picked_ = std::move(picked);
    endResetModel();
}

int BookListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !rows_)
        return 0;
    if (all_)
        return viewRows(rows_);
    // In picked mode the count is the picked list's length, capped the same way.
    return int(std::min<std::size_t>(picked_.size(), std::numeric_limits<int>::max()));
}

int BookListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Maps the view row to a book row through at(), then reads that column; an unknown column gives an
// empty text.
QString BookListModel::text(int row, int column) const {
    const qsizetype r = at(row);
    switch (column) {
    case BookNoColumn:
        return rows_->bookNoText(r);
    case NameColumn:
        return rows_->name(r);
    case AuthorColumn:
        return rows_->author(r);
    case PublisherColumn:
        return rows_->publisher(r);
    case CategoryColumn:
        return rows_->category(r);
    case StatusColumn:
        return rows_->statusText(r);
    default:
        return QString();
    }
}

QVariant BookListModel::data(const QModelIndex& index, int role) const {
    // Rows past rowCount, or no rows object, give no data.
    if (!index.isValid() || !rows_ || index.row() >= rowCount())
        return QVariant();
    // The tooltip repeats the cell's text, so a cut-off cell can be read in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return text(index.row(), index.column());
    return QVariant();
}

QVariant BookListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const QString headers[ColumnCount] = {
        QStringLiteral("Book No"),   QStringLiteral("Name"),     QStringLiteral("Author"),
        QStringLiteral("Publisher"), QStringLiteral("Category"), QStringLiteral("Status"),
    };
    // Only horizontal display headers are answered here; everything else falls to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags BookListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void BookRowsBoxModel::setRows(SharedBookRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int BookRowsBoxModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : viewRows(rows_);
}

// Entries index the rows directly, in their own order, with the same text for display and edit
// roles.
QVariant BookNoBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return rows_->bookNoText(index.row());
}

QModelIndexList BookNoBoxModel::match(const QModelIndex& start, int role, const QVariant& value,
                                      int hits, Qt::MatchFlags flags) const {
    // Anything but an exact-text lookup, as asksExactText judges it, falls back to Qt's scan of
    // every entry.
    if (!rows_ || !asksExactText(start, role, value, hits, flags))
        return QAbstractListModel::match(start, role, value, hits, flags);
    // An entry's text is its number as QString::number writes it.
    const QString text = value.toString();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Only the spelling QString::number gives matches: "+7" and "007" both parse to 7, but
    // QString::number(7) is "7", so they find nothing.
    if (!ok || QString::number(number) != text)
        return {};
    // rowOfBookNo gives -1 for an unknown number; a row beyond what the view can address counts as
    // not found too.
    const qsizetype row = rows_->rowOfBookNo(number);
    if (row < 0 || row >= rowCount())
        return {};
    return {index(int(row))};
}

QVariant BookNameBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // A combo box shows its first entry whenever its entries are replaced:
    // that one is found without ordering them all.
    if (index.row() == 0)
        return rows_->name(rows_->firstInNameOrder());
    // Later entries map through nameOrder(), which waits for a background sort or sorts on the
    // spot the first time.
    return rows_->name(qsizetype(rows_->nameOrder()[std::size_t(index.row())]));
}

QModelIndexList BookNameBoxModel::match(const QModelIndex& start, int role, const QVariant& value,
                                        int hits, Qt::MatchFlags flags) const {
    // Names that are not plain UTF-8 may read as another text than their
    // bytes say, and names stored as blobs stand apart from the NOCASE
    // order: those are compared one by one.
    const std::optional<QByteArray> needle =
        asksExactText(start, role, value, hits, flags) ? exactUtf8(value) : std::nullopt;
    if (!rows_ || !rows_->plainTexts() || rows_->hasBlobNames() || !needle)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const std::vector<quint32>& names = rows_->nameOrder();
    const BookRows& rows = *rows_;
    // Box row i shows nameOrder[i], so the position found in the order is the box row itself.
    const qsizetype at = findExactText(
        qsizetype(names.size()),
        [&](qsizetype i) { return rows.nameUtf8(qsizetype(names[std::size_t(i)])); },
        std::string_view(needle->constData(), std::size_t(needle->size())));
    if (at < 0 || at >= rowCount())
        return {};
    return {index(int(at))};
}

void TextBoxModel::setTexts(QStringList texts) {
    beginResetModel();
    texts_ = std::move(texts);
    utf8_.clear();
    utf8_.reserve(std::size_t(texts_.size()));
    // Texts count as ordered until a pair proves otherwise; an empty or one-text list stays
    // ordered.
    ordered_ = true;
    for (const QString& text : std::as_const(texts_)) {
        QByteArray bytes = text.toUtf8();
        utf8_.emplace_back(bytes.constData(), std::size_t(bytes.size()));
        // Any neighbours out of NOCASE order clear ordered_, e.g. "b" followed by "A"; equal
        // neighbours keep it set.
        if (utf8_.size() > 1 && nocaseCompare(utf8_[utf8_.size() - 2], utf8_.back()) > 0)
            ordered_ = false;
    }
    endResetModel();
}

int TextBoxModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(texts_.size());
}

QVariant TextBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= texts_.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return texts_.at(index.row());
}

QModelIndexList TextBoxModel::match(const QModelIndex& start, int role, const QVariant& value,
                                    int hits, Qt::MatchFlags flags) const {
    const std::optional<QByteArray> needle =
        asksExactText(start, role, value, hits, flags) ? exactUtf8(value) : std::nullopt;
    // Unordered texts, or a lookup that is not exact text, go to Qt's full scan, since halving
    // needs the order.
    if (!ordered_ || !needle)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const qsizetype at = findExactText(
        qsizetype(utf8_.size()),
        [this](qsizetype i) { return std::string_view(utf8_[std::size_t(i)]); },
        std::string_view(needle->constData(), std::size_t(needle->size())));
    return at < 0 ? QModelIndexList() : QModelIndexList{index(int(at))};
}

} // namespace tome::booklist
