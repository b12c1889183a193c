#pragma once

#include "booklist/BookStatus.h"

#include <future>
#include <memory>
#include <optional>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tome {
class Connection;
struct SqlStatement;
} // namespace tome

namespace tome::booklist {

// Texts that repeat from book to book (authors, publishers, categories),
// each kept once and referred to by number.
class TextTable {
public:
    TextTable() = default;
    // A copy's views point into its own keys, never into the original's.
    TextTable(const TextTable& other);
    TextTable& operator=(const TextTable& other);
    // A move keeps the keys where they are.
    TextTable(TextTable&&) = default;
    TextTable& operator=(TextTable&&) = default;

    quint32 intern(std::string_view utf8);
    const QString& text(quint32 id) const { return texts_[id]; }
    // The text as it was read, valid as long as the table.
    std::string_view utf8(quint32 id) const { return utf8_[id]; }
    std::size_t size() const { return texts_.size(); }
    // True while every text is well-formed UTF-8 without a NUL character.
    bool plain() const { return plain_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };
    std::unordered_map<std::string, quint32, Hash, std::equal_to<>> ids_;
    // Texts seen lately, by a cheap hash of their ends: most lookups of a
    // column with few distinct texts end here, without hashing every byte.
    static constexpr std::size_t kRecent = 4096;
    std::vector<quint32> recent_ = std::vector<quint32>(kRecent, 0); // id + 1; 0 for none
    std::vector<QString> texts_;
    std::vector<std::string_view> utf8_; // the map's own keys, which never move
    bool plain_ = true;
};

// A text that the database's LIKE reads character by character exactly as
// its bytes say: well-formed UTF-8 with no NUL (which ends the text for it)
// and no U+FFFE or U+FFFF (which it reads as U+FFFD, as it does surrogates
// and overlong forms of ASCII characters).
bool isPlainUtf8(std::string_view bytes);

// The three marks of a book as stored, in one byte: two bits each.
inline quint8 packMarks(StoredMark store, StoredMark read, StoredMark lend) {
    return quint8(quint8(store) | quint8(read) << 2 | quint8(lend) << 4);
}

// The rows of the book list, one column array each: a number, the name's
// UTF-8 bytes in one block, four interned texts (the translator is not
// shown, but the author filter looks at it), a one-byte status and the
// three marks as stored in another byte. A million books take some 65 MB
// this way.
class BookRows {
public:
    BookRows() = default;
    // A copy only reads the rows, so it may be made while the name order is
    // under way; nothing may replace them then, so rows are never assigned
    // (and a move is a copy).
    BookRows(const BookRows&) = default;
    BookRows& operator=(const BookRows&) = delete;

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
    const QString& statusText(qsizetype row) const { return booklist::statusText(status(row)); }

    // The row that holds a book number, or -1. Rows in book-number order
    // are found directly; any other order falls back to a search.
    qsizetype rowOfBookNo(qint64 bookNo) const;

    // `nameIsBlob`: the name is stored as a blob (only another program
    // stores one), which the database orders after every text.
    void append(qint64 bookNo, std::string_view name, std::string_view author,
                std::string_view translator, std::string_view publisher, std::string_view category,
                BookStatus status, quint8 marks, bool nameIsBlob = false);
    std::size_t bytes() const;

    // Rows in ascending book-number order (as every full reading gives
    // them) can be brought up to date one book at a time.
    bool ascending() const { return ascending_; }
    // Puts row `from` of `source` in place of the row of its book number, or
    // as a new row where its number belongs. Only for ascending rows.
    void put(const BookRows& source, qsizetype from);
    // Takes out the row of a book number, if any.
    void remove(qint64 bookNo);

    // The rows in the order of the books' names, as the name box lists them
    // and as the database orders the name column (NOCASE, equal names by
    // book number, names stored as blobs after every text, byte for byte):
    // made the first time it is asked for, then kept in step with put() and
    // remove().
    const std::vector<quint32>& nameOrder() const;
    bool nameOrderMade() const { return nameOrder_.has_value(); }
    // Whether a name stored as a blob stands at the end of that order, which
    // is then not one NOCASE order throughout.
    bool hasBlobNames() const { return !blobNames_.empty(); }
    // Starts making the name order on another thread, unless it is made or
    // under way, so that it is ready before anyone asks; nameOrder() waits
    // for it, and put() and remove() let it finish first.
    void prepareNameOrder();
    // The row that comes first in that order, without making it (the rows
    // must not be empty).
    qsizetype firstInNameOrder() const;

    // What the filters sweep: the names end to end, where each name ends,
    // and the interned columns by text number.
    std::string_view namesBlock() const { return {names_.data(), names_.size()}; }
    const std::vector<quint64>& nameEnds() const { return nameEnd_; }
    const TextTable& texts() const { return texts_; }
    const std::vector<quint32>& authorIds() const { return author_; }
    const std::vector<quint32>& translatorIds() const { return translator_; }
    const std::vector<quint32>& publisherIds() const { return publisher_; }
    const std::vector<quint32>& categoryIds() const { return category_; }
    const std::vector<quint8>& allMarks() const { return marks_; }

    // Every text read is plain (isPlainUtf8) and none was missing.
    bool plainTexts() const { return plainNames_ && texts_.plain(); }
    void markNotPlain() { plainNames_ = false; }

private:
    // Takes in the order made on the other thread, if one is under way.
    void settleNameOrder() const;
    std::vector<quint32> sortedByName() const;
    // Whether row a comes before row b in name order.
    bool nameBefore(qsizetype a, qsizetype b) const;
    bool nameIsBlob(qsizetype row) const;
    void setNameIsBlob(qint64 bookNo, bool blob);
    // Where a row stands in the name order, or would stand.
    std::vector<quint32>::iterator namePosition(qsizetype row) const;
    void setName(qsizetype row, std::string_view name);

    std::vector<qint64> bookNo_;
    std::vector<char> names_;
    std::vector<quint64> nameEnd_;
    std::vector<quint32> author_;
    std::vector<quint32> translator_;
    std::vector<quint32> publisher_;
    std::vector<quint32> category_;
    std::vector<quint8> status_;
    std::vector<quint8> marks_;
    TextTable texts_;
    // The book numbers whose name is stored as a blob, in ascending order;
    // almost always none.
    std::vector<qint64> blobNames_;
    bool ascending_ = true;
    bool plainNames_ = true;
    mutable std::optional<std::vector<quint32>> nameOrder_;

    // An order being made on another thread, which only reads the rows. A
    // copy of the rows starts with none under way. Declared last, so that
    // it is waited for before any column goes.
    struct PendingOrder {
        std::future<std::vector<quint32>> order;
        PendingOrder() = default;
        PendingOrder(const PendingOrder&) {}
    };
    mutable PendingOrder pending_;
};

using SharedBookRows = std::shared_ptr<const BookRows>;

// Runs a statement on the book table and reads, row by row, the columns the
// list shows (found by name, so "SELECT *" and a narrower column list both
// do). A statement without them is a failure (DbError). The translator is
// read when the statement has it, and left empty otherwise.
std::shared_ptr<BookRows> readBookRows(const Connection& connection, const SqlStatement& statement);

} // namespace tome::booklist
