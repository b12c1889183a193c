#pragma once

#include "booklist/BookRows.h"

#include <optional>
#include <QAbstractTableModel>
#include <QStringList>
#include <string>
#include <vector>

namespace tome::booklist {

// The book list's six columns over BookRows: texts are made only for the
// rows on screen, so the list holds a million books without a widget item
// or a text object per cell.
class BookListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        BookNoColumn,
        NameColumn,
        AuthorColumn,
        PublisherColumn,
        CategoryColumn,
        StatusColumn,
        ColumnCount
    };

    explicit BookListModel(QObject* parent = nullptr);

    // Replaces every row (a null pointer empties the list).
    void setRows(SharedBookRows rows);
    // Shows only the picked rows, in the order given; the rows are shared,
    // not copied.
    void setRows(SharedBookRows rows, std::vector<quint32> picked);
    const SharedBookRows& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text of a cell, as the list shows it.
    QString text(int row, int column) const;

private:
    qsizetype at(int row) const { return all_ ? row : qsizetype(picked_[std::size_t(row)]); }

    SharedBookRows rows_;
    bool all_ = true;
    std::vector<quint32> picked_;
};

// A filter box with one entry per book of the rows.
class BookRowsBoxModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(SharedBookRows rows);
    int rowCount(const QModelIndex& parent = {}) const override;

protected:
    SharedBookRows rows_;
};

// The book-number filter box's entries: every book's number, in the order
// of the rows (book-number order after a full load).
class BookNoBoxModel : public BookRowsBoxModel {
    Q_OBJECT
public:
    using BookRowsBoxModel::BookRowsBoxModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A number's entry is found without looking at the others.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;
};

// The name filter box's entries: every book's name in name order, as row
// numbers into the book list's rows, so the names are not held twice. The
// rows make the order the first time an entry past the first is asked for.
class BookNameBoxModel : public BookRowsBoxModel {
    Q_OBJECT
public:
    using BookRowsBoxModel::BookRowsBoxModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A name is found by halving the ordered entries.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;
    bool orderMade() const { return rows_ && rows_->nameOrderMade(); }
};

// The author, publisher and category boxes' entries, in the order the
// database gives them. While that is NOCASE order (it is, for the
// catalogue's own tables), a text is found by halving them.
class TextBoxModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setTexts(QStringList texts);
    const QStringList& texts() const { return texts_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;

private:
    QStringList texts_;
    std::vector<std::string> utf8_;
    bool ordered_ = true;
};

} // namespace tome::booklist
