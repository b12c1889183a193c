/*
 * Reads a statement's rows into column arrays, one array per column. readBookRows finds the eight
 * columns by name and passes each row to BookRows::append. Names are joined into one byte block,
 * with each row's end offset kept. Authors, publishers and categories are interned in a TextTable,
 * so each distinct text becomes a QString only once. append also tracks whether book numbers
 * strictly rise, which lets rowOfBookNo guess a row's place instead of scanning.
 */
#include "books/BookRows.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <algorithm>
#include <sqlite3.h>

namespace tome::books {

// The map's transparent hash and equal_to<> let the lookup take the string_view directly, so a
// text seen before builds no std::string.
quint32 TextTable::intern(std::string_view utf8) {
    const auto found = ids_.find(utf8);
    if (found != ids_.end())
        return found->second;
    // A new id is the count so far, so ids run 0, 1, 2 in first-seen order; the third distinct
    // text gets 2.
    const auto id = quint32(texts_.size());
    texts_.push_back(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    ids_.emplace(std::string(utf8), id);
    return id;
}

std::string_view BookRows::nameUtf8(qsizetype row) const {
    const auto r = std::size_t(row);
    // Row r's bytes run from the previous row's end (0 for row 0) to nameEnd_[r]. For names "Ab"
    // and "Cde", the ends are 2 and 5, and row 1 is bytes 2 to 5.
    const quint64 begin = r == 0 ? 0 : nameEnd_[r - 1];
    return std::string_view(names_.data() + begin, std::size_t(nameEnd_[r] - begin));
}

QString BookRows::name(qsizetype row) const {
    const std::string_view bytes = nameUtf8(row);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void BookRows::append(qint64 bookNo, std::string_view name, std::string_view author,
                      std::string_view publisher, std::string_view category, BookStatus status) {
    // An equal or smaller number clears ascending_ for good: 3, 5, 5 is not strictly rising.
    if (!bookNo_.empty() && bookNo <= bookNo_.back())
        ascending_ = false;
    bookNo_.push_back(bookNo);
    names_.insert(names_.end(), name.begin(), name.end());
    // The end offset is the block's size after this name's bytes went in.
    nameEnd_.push_back(names_.size());
    author_.push_back(texts_.intern(author));
    publisher_.push_back(texts_.intern(publisher));
    category_.push_back(texts_.intern(category));
    status_.push_back(quint8(status));
}

qsizetype BookRows::rowOfBookNo(qint64 bookNo) const {
    if (bookNo_.empty())
        return -1;
    if (ascending_) {
        // Book numbers are given out one after another, so the row is
        // usually where the gaps so far put it; search near there.
        const qint64 first = bookNo_.front();
        const auto n = bookNo_.size();
        std::size_t lo = 0;
        std::size_t hi = n;
        if (bookNo >= first) {
            // With strictly rising whole numbers, the row of a number can be at most (number -
            // first), so the guess is clamped to the last row and bounds the search either way.
            // Example: rows 10, 11, 13. Seeking 13 gives guess min(3, 2) = 2, a hit. Seeking 12
            // gives guess 2, which holds 13 > 12, so hi = 2. The search over rows 0 to 1 then
            // fails, giving -1.
            const auto guess = std::size_t(std::min<quint64>(quint64(bookNo - first), n - 1));
            if (bookNo_[guess] == bookNo)
                return qsizetype(guess);
            if (bookNo_[guess] > bookNo)
                hi = guess;
            else
                lo = guess + 1;
        }
        // A number below the first keeps the full range, where lower_bound finds nothing equal.
        const auto it = std::lower_bound(bookNo_.begin() + qsizetype(lo),
                                         bookNo_.begin() + qsizetype(hi), bookNo);
        return it != bookNo_.begin() + qsizetype(hi) && *it == bookNo
                   ? qsizetype(it - bookNo_.begin())
                   : -1;
    }
    // In any other order, a scan returns the first row holding the number.
    const auto it = std::find(bookNo_.begin(), bookNo_.end(), bookNo);
    return it == bookNo_.end() ? -1 : qsizetype(it - bookNo_.begin());
}

// Counts reserved capacity, not size. The interned texts are left out.
std::size_t BookRows::bytes() const {
    return bookNo_.capacity() * sizeof(qint64) + names_.capacity() +
           nameEnd_.capacity() * sizeof(quint64) +
           (author_.capacity() + publisher_.capacity() + category_.capacity()) * sizeof(quint32) +
           status_.capacity();
}

std::shared_ptr<BookRows> readBookRows(const Connection& connection,
                                       const SqlStatement& statement) {
    Query query(connection, statement);
    static const char* const kColumns[] = {"BookNo",   "BookName",  "BookAuthor", "BookPublisher",
                                           "Category", "StoreType", "ReadType",   "LendType"};
    int at[8];
    // A missing column throws DbError, naming the statement's text and the column.
    for (int i = 0; i < 8; ++i) {
        at[i] = query.columnIndex(QString::fromLatin1(kColumns[i]));
        if (at[i] < 0)
            throw DbError(SQLITE_ERROR,
                          QStringLiteral("The book list cannot be filled from \"%1\": it has "
                                         "no column %2.")
                              .arg(statement.text, QString::fromLatin1(kColumns[i])));
    }
    auto rows = std::make_shared<BookRows>();
    // The view points into the query's current row. append copies the name bytes, and intern
    // copies the texts, before next() moves on.
    const auto column = [&query](int index) {
        int bytes = 0;
        const char* data = query.utf8(index, &bytes);
        return std::string_view(data, std::size_t(bytes));
    };
    while (query.next()) {
        const qint64 bookNo = query.int64(at[0]);
        // The status is derived from the StoreType, ReadType and LendType texts together.
        const BookStatus status = bookStatus(column(at[5]), column(at[6]), column(at[7]));
        rows->append(bookNo, column(at[1]), column(at[2]), column(at[3]), column(at[4]), status);
    }
    return rows;
}

} // namespace tome::books
