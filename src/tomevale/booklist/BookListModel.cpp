#include "booklist/BookListModel.h"

#include <limits>

namespace tome::booklist {

namespace {

// A Qt view addresses rows with an int: that is the one limit on the
// number of books the list holds (over two thousand million).
int viewRows(const SharedBookRows& rows) {
    if (!rows)
        return 0;
    return int(std::min<qsizetype>(rows->size(), std::numeric_limits<int>::max()));
}

} // namespace

BookListModel::BookListModel(QObject* parent) : QAbstractTableModel(parent) {}

void BookListModel::setRows(SharedBookRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    all_ = true;
    picked_ = {};
    endResetModel();
}

void BookListModel::setRows(SharedBookRows rows, std::vector<quint32> picked) {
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
    return int(std::min<std::size_t>(picked_.size(), std::numeric_limits<int>::max()));
}

int BookListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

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
    if (!index.isValid() || !rows_ || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return text(index.row(), index.column());
    return QVariant();
}

QVariant BookListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const QString headers[ColumnCount] = {
        QStringLiteral("Book No"),   QStringLiteral("Name"),     QStringLiteral("Author"),
        QStringLiteral("Publisher"), QStringLiteral("Category"), QStringLiteral("Status"),
    };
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

void BookNoBoxModel::setRows(SharedBookRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int BookNoBoxModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : viewRows(rows_);
}

QVariant BookNoBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return rows_->bookNoText(index.row());
}

void BookNameBoxModel::setRows(SharedBookRows rows, std::vector<quint32> order) {
    beginResetModel();
    rows_ = std::move(rows);
    order_ = std::move(order);
    endResetModel();
}

int BookNameBoxModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !rows_)
        return 0;
    return int(std::min<std::size_t>(order_.size(), std::numeric_limits<int>::max()));
}

QVariant BookNameBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return rows_->name(qsizetype(order_[std::size_t(index.row())]));
}

} // namespace tome::booklist
