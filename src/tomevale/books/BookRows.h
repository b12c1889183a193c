#pragma once

#include "books/BookStatus.h"

#include <memory>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tome {
class Connection;
struct SqlStatement;
} // namespace tome

namespace tome::books {

// Texts that repeat from book to book (authors, publishers, categories),
// each kept once and referred to by number.
class TextTable {
public:
    quint32 intern(std::string_view utf8);
    const QString& text(quint32 id) const { return texts_[id]; }
    std::size_t size() const { return texts_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };
    std::unordered_map<std::string, quint32, Hash, std::equal_to<>> ids_;
    std::vector<QString> texts_;
};

// The rows of the book list, one column array each: a number, the name's
// UTF-8 bytes in one block, three interned texts and a one-byte status. A
// million books take some 60 MB this way.
class BookRows {
public:
    qsizetype size() const { return qsizetype(bookNo_.size()); }
    bool empty() const { return bookNo_.empty(); }

    qint64 bookNo(qsizetype row) const { return bookNo_[std::size_t(row)]; }
    QString bookNoText(qsizetype row) const { return QString::number(bookNo(row)); }
    std::string_view nameUtf8(qsizetype row) const;
    QString name(qsizetype row) const;
    const QString& author(qsizetype row) const { return texts_.text(author_[std::size_t(row)]); }
    const QString& publisher(qsizetype row) const {
        return texts_.text(publisher_[std::size_t(row)]);
    }
    const QString& category(qsizetype row) const {
        return texts_.text(category_[std::size_t(row)]);
    }
    BookStatus status(qsizetype row) const { return BookStatus(status_[std::size_t(row)]); }
    const QString& statusText(qsizetype row) const { return books::statusText(status(row)); }

    // The row that holds a book number, or -1. Rows in book-number order
    // are found directly; any other order falls back to a search.
    qsizetype rowOfBookNo(qint64 bookNo) const;

    void append(qint64 bookNo, std::string_view name, std::string_view author,
                std::string_view publisher, std::string_view category, BookStatus status);
    std::size_t bytes() const;

private:
    std::vector<qint64> bookNo_;
    std::vector<char> names_;
    std::vector<quint64> nameEnd_;
    std::vector<quint32> author_;
    std::vector<quint32> publisher_;
    std::vector<quint32> category_;
    std::vector<quint8> status_;
    TextTable texts_;
    bool ascending_ = true;
};

using SharedBookRows = std::shared_ptr<const BookRows>;

// Runs a statement on the book table and reads, row by row, the columns the
// list shows (found by name, so "SELECT *" and a narrower column list both
// do). A statement without them is a failure (DbError).
std::shared_ptr<BookRows> readBookRows(const Connection& connection, const SqlStatement& statement);

} // namespace tome::books
