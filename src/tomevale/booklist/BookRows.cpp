/*
 * Holds the book list's rows column by column: book numbers, every name in one byte buffer with
 * end offsets, and the other texts as ids into a TextTable that stores each distinct text once.
 * readBookRows fills the rows from a query through append; put and remove then change single books
 * by number. A name order, sorted from folded key prefixes and on a worker thread when
 * prepareNameOrder starts it, is settled before any change and then patched in step with the rows.
 * isPlainUtf8 decides the plain-text flags that callers check before comparing bytes.
 */
#include "booklist/BookRows.h"

#include "booklist/TextOrder.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <system_error>

namespace tome::booklist {

// Whether the bytes are well-formed UTF-8 with no NUL byte; an empty text counts as plain.
bool isPlainUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    while (p < end) {
        // Most texts are ASCII: eight bytes at once while none has its top
        // bit set and none is zero.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            // high flags any byte of 0x80 or more; zero flags a zero byte (0x00 minus 0x01 borrows
            // to 0xFF, which ~word keeps). A false flag only ends the fast path early, as the byte
            // loop below decides.
            const quint64 high = word & 0x8080808080808080ULL;
            const quint64 zero = (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
            if (high | zero)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c == 0)
            return false;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // The shortest form only, no surrogates, nothing past U+10FFFF.
        int follow = 0;
        unsigned char low = 0x80, high = 0xBF;
        // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so two-byte leads begin at
        // 0xC2.
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            // After E0 the second byte must be A0 or more (else overlong); after ED at most 9F,
            // which keeps out the surrogates U+D800 to U+DFFF.
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            // After F0 the second byte must be 90 or more (else overlong); after F4 at most 8F, so
            // nothing passes U+10FFFF.
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            // Continuation bytes 80 to BF as a lead, and F5 to FF, are never valid.
            return false;
        }
        // The lead needs follow more bytes; fewer left means a cut-off character, e.g. a lone E2
        // at the end.
        if (end - p <= follow)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= follow; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        // U+FFFE and U+FFFF (EF BF BE, EF BF BF), which LIKE reads as U+FFFD.
        if (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE)
            return false;
        p += follow + 1;
    }
    return true;
}

namespace {

// A cheap hash of the length and the first and last eight bytes (overlapping for short texts);
// texts differing only in the middle share a slot, which intern's byte comparison tolerates.
std::size_t endsHash(std::string_view text) {
    quint64 head = 0;
    quint64 tail = 0;
    const std::size_t n = std::min<std::size_t>(text.size(), 8);
    if (n != 0) {
        std::memcpy(&head, text.data(), n);
        std::memcpy(&tail, text.data() + text.size() - n, n);
    }
    quint64 h = (head ^ (tail * 0x9E3779B97F4A7C15ULL) ^ text.size()) * 0xFF51AFD7ED558CCDULL;
    return std::size_t(h ^ (h >> 29));
}

} // namespace

// The copy fills utf8_ from its own ids_ keys instead of copying other's entries, so each id's
// bytes come from this table's keys.
TextTable::TextTable(const TextTable& other)
    : ids_(other.ids_), recent_(other.recent_), texts_(other.texts_), utf8_(other.utf8_.size()),
      plain_(other.plain_) {
    for (const auto& [text, id] : ids_)
        utf8_[id] = text;
}

// Assignment builds a full copy first and then moves its parts in, so utf8_ stays paired with the
// ids_ it was built from; self-assignment does nothing.
TextTable& TextTable::operator=(const TextTable& other) {
    if (this != &other) {
        TextTable copy(other);
        ids_ = std::move(copy.ids_);
        recent_ = std::move(copy.recent_);
        texts_ = std::move(copy.texts_);
        utf8_ = std::move(copy.utf8_);
        plain_ = copy.plain_;
    }
    return *this;
}

// Gives each distinct text one id in first-seen order: interning "A", "B", "A" gives 0, 1, 0.
quint32 TextTable::intern(std::string_view utf8) {
    // recent_ caches the last id per hash slot, stored as id plus one so zero marks an empty slot;
    // a hit still compares the bytes, since texts share slots.
    quint32& recent = recent_[endsHash(utf8) & (kRecent - 1)];
    if (recent != 0 && utf8_[recent - 1] == utf8)
        return recent - 1;
    const auto found = ids_.find(utf8);
    if (found != ids_.end()) {
        recent = found->second + 1;
        return found->second;
    }
    // A new text takes the next id; its QString, its key and its bytes entry are appended together
    // so all three stay indexed by id.
    const auto id = quint32(texts_.size());
    recent = id + 1;
    texts_.push_back(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    const auto added = ids_.emplace(std::string(utf8), id).first;
    utf8_.push_back(added->first);
    if (!isPlainUtf8(utf8))
        plain_ = false;
    return id;
}

namespace {

// A name's first sixteen bytes, with A to Z read as a to z, as two numbers
// that sort as they do: most names are ordered by these alone, without
// reading the names again. A NUL ends the bytes that count, as it ends
// NOCASE's reading; past it (and past the name's end) the key holds zeros,
// and names whose keys are equal are compared in full.
struct FoldedKey {
    quint64 head = 0;
    quint64 next = 0;
};

// Packs the folded bytes first byte highest, so comparing head then next as numbers orders as the
// bytes do: "Ab" gives head 0x6162000000000000 and next 0.
FoldedKey foldedKey(std::string_view name) {
    quint64 key[2] = {0, 0};
    const std::size_t size = name.size();
    bool ended = false;
    for (std::size_t i = 0; i < 16; ++i) {
        unsigned char c = 0;
        if (!ended && i < size) {
            c = static_cast<unsigned char>(name[i]);
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            ended = c == 0;
        }
        key[i / 8] = key[i / 8] << 8 | c;
    }
    return {key[0], key[1]};
}

// The database's order of two blobs: their bytes, then the shorter first.
int blobCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n))
        return c;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

// blobNames_ holds book numbers in ascending order, so membership is a binary search, skipped
// while the list is empty.
bool BookRows::nameIsBlob(qsizetype row) const {
    return !blobNames_.empty() &&
           std::binary_search(blobNames_.begin(), blobNames_.end(), bookNo(row));
}

// Keeps blobNames_ sorted and free of duplicates; clearing a mark on an empty list returns at
// once.
void BookRows::setNameIsBlob(qint64 number, bool blob) {
    if (!blob && blobNames_.empty())
        return;
    const auto at = std::lower_bound(blobNames_.begin(), blobNames_.end(), number);
    const bool listed = at != blobNames_.end() && *at == number;
    if (blob && !listed)
        blobNames_.insert(at, number);
    else if (!blob && listed)
        blobNames_.erase(at);
}

// The order sortedByName, firstInNameOrder and namePosition share: text names before blob names,
// then NOCASE or byte order, then book number, then row, so two distinct rows never tie.
bool BookRows::nameBefore(qsizetype a, qsizetype b) const {
    int c = 0;
    if (!blobNames_.empty()) {
        const bool x = nameIsBlob(a);
        const bool y = nameIsBlob(b);
        if (x != y)
            return y;
        c = x ? blobCompare(nameUtf8(a), nameUtf8(b)) : nocaseCompare(nameUtf8(a), nameUtf8(b));
    } else {
        c = nocaseCompare(nameUtf8(a), nameUtf8(b));
    }
    if (c != 0)
        return c < 0;
    const qint64 x = bookNo(a);
    const qint64 y = bookNo(b);
    return x != y ? x < y : a < b;
}

// Sorts row numbers by name in two steps: a cheap comparison of 16-byte folded keys, and
// nameBefore only when both keys tie.
std::vector<quint32> BookRows::sortedByName() const {
    struct Entry {
        quint64 head;
        quint64 next;
        quint32 row;
    };
    std::vector<Entry> entries(std::size_t(this->size()));
    for (std::size_t r = 0; r < entries.size(); ++r) {
        const FoldedKey key = foldedKey(nameUtf8(qsizetype(r)));
        entries[r] = {key.head, key.next, quint32(r)};
    }
    // Names stored as blobs go last, in an order of their own.
    auto blobs = entries.end();
    // stable_partition keeps row order on each side and leaves blobs at the first blob entry.
    if (!blobNames_.empty())
        blobs = std::stable_partition(entries.begin(), entries.end(),
                                      [this](const Entry& e) { return !nameIsBlob(e.row); });
    std::sort(entries.begin(), blobs, [this](const Entry& a, const Entry& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        return nameBefore(a.row, b.row);
    });
    std::sort(blobs, entries.end(),
              [this](const Entry& a, const Entry& b) { return nameBefore(a.row, b.row); });
    std::vector<quint32> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].row;
    return order;
}

// Starts the name sort on another thread unless an order exists or one is already coming; a thread
// that cannot start throws std::system_error, caught below.
void BookRows::prepareNameOrder() {
    if (nameOrder_ || pending_.order.valid())
        return;
    try {
        pending_.order = std::async(std::launch::async, [this] { return sortedByName(); });
    } catch (const std::system_error&) {
        // No thread to be had: nameOrder() makes the order when asked.
    }
}

void BookRows::settleNameOrder() const {
    // get() waits for the sort and leaves the future invalid, so the result is taken once.
    if (pending_.order.valid())
        nameOrder_ = pending_.order.get();
}

// Sorts on the calling thread when no background sort was started or it could not start.
const std::vector<quint32>& BookRows::nameOrder() const {
    settleNameOrder();
    if (!nameOrder_)
        nameOrder_ = sortedByName();
    return *nameOrder_;
}

// Without a ready order, finds the first name by one pass of nameBefore, neither waiting for a
// background sort nor sorting all rows; with no rows it gives 0.
qsizetype BookRows::firstInNameOrder() const {
    if (nameOrder_ && !nameOrder_->empty())
        return qsizetype(nameOrder_->front());
    qsizetype first = 0;
    for (qsizetype r = 1; r < size(); ++r) {
        if (nameBefore(r, first))
            first = r;
    }
    return first;
}

// The first entry of nameOrder_ not ordered before row: row's own entry while it is listed, else
// where it belongs. nameOrder_ must be set.
std::vector<quint32>::iterator BookRows::namePosition(qsizetype row) const {
    return std::lower_bound(nameOrder_->begin(), nameOrder_->end(), row,
                            [this](quint32 entry, qsizetype r) {
                                return qsizetype(entry) != r && nameBefore(qsizetype(entry), r);
                            });
}

// names_ holds every name back to back and nameEnd_[i] is where row i's name ends, so row i runs
// from the previous end to its own.
void BookRows::setName(qsizetype row, std::string_view name) {
    const auto r = std::size_t(row);
    const quint64 begin = r == 0 ? 0 : nameEnd_[r - 1];
    const quint64 oldLength = nameEnd_[r] - begin;
    const auto at = names_.begin() + qsizetype(begin);
    if (name.size() != oldLength) {
        names_.erase(at, at + qsizetype(oldLength));
        names_.insert(names_.begin() + qsizetype(begin), name.begin(), name.end());
        // A length change moves the later bytes and shifts this and every later end by the
        // difference, e.g. "ab" becoming "abcd" adds 2 to each.
        const qint64 delta = qint64(name.size()) - qint64(oldLength);
        for (std::size_t i = r; i < nameEnd_.size(); ++i)
            nameEnd_[i] = quint64(qint64(nameEnd_[i]) + delta);
    } else {
        std::copy(name.begin(), name.end(), at);
    }
    if (plainNames_ && !isPlainUtf8(name))
        plainNames_ = false;
}

void BookRows::put(const BookRows& source, qsizetype from) {
    // Settling first means no background sort is reading the rows while put changes them.
    settleNameOrder();
    const qint64 number = source.bookNo(from);
    qsizetype row = rowOfBookNo(number);
    const bool added = row < 0;
    if (added) {
        row = qsizetype(std::lower_bound(bookNo_.begin(), bookNo_.end(), number) - bookNo_.begin());
        const auto r = std::size_t(row);
        // Rows at or after the new one move down one, so name-order entries pointing there are
        // raised first.
        if (nameOrder_) {
            for (quint32& entry : *nameOrder_) {
                if (entry >= r)
                    ++entry;
            }
        }
        // The new row starts with an empty name ending where the previous one ends, which setName
        // below fills.
        const quint64 begin = r == 0 ? 0 : nameEnd_[r - 1];
        bookNo_.insert(bookNo_.begin() + row, number);
        nameEnd_.insert(nameEnd_.begin() + row, begin);
        author_.insert(author_.begin() + row, 0);
        translator_.insert(translator_.begin() + row, 0);
        publisher_.insert(publisher_.begin() + row, 0);
        category_.insert(category_.begin() + row, 0);
        status_.insert(status_.begin() + row, 0);
        marks_.insert(marks_.begin() + row, 0);
    } else if (nameOrder_) {
        // An existing row leaves the name order before its name changes, because namePosition
        // needs the order to match the names.
        nameOrder_->erase(namePosition(row));
    }
    const auto r = std::size_t(row);
    setName(row, source.nameUtf8(from));
    setNameIsBlob(number, source.nameIsBlob(from));
    const TextTable& texts = source.texts();
    // Text ids belong to source's table, so each text is interned again into this table.
    author_[r] = texts_.intern(texts.utf8(source.author_[std::size_t(from)]));
    translator_[r] = texts_.intern(texts.utf8(source.translator_[std::size_t(from)]));
    publisher_[r] = texts_.intern(texts.utf8(source.publisher_[std::size_t(from)]));
    category_[r] = texts_.intern(texts.utf8(source.category_[std::size_t(from)]));
    status_[r] = source.status_[std::size_t(from)];
    marks_[r] = source.marks_[std::size_t(from)];
    if (!source.plainTexts())
        plainNames_ = false;
    if (nameOrder_)
        nameOrder_->insert(namePosition(row), quint32(row));
}

void BookRows::remove(qint64 number) {
    settleNameOrder();
    const qsizetype row = rowOfBookNo(number);
    if (row < 0)
        return;
    const auto r = std::size_t(row);
    // The row's entry leaves the name order while the names are unchanged, then entries past it
    // move up one.
    if (nameOrder_) {
        nameOrder_->erase(namePosition(row));
        for (quint32& entry : *nameOrder_) {
            if (entry > r)
                --entry;
        }
    }
    // Emptying the name first shrinks names_ and shifts later ends, so erasing this row's end
    // leaves the other offsets right.
    setName(row, {});
    setNameIsBlob(number, false);
    bookNo_.erase(bookNo_.begin() + row);
    nameEnd_.erase(nameEnd_.begin() + row);
    author_.erase(author_.begin() + row);
    translator_.erase(translator_.begin() + row);
    publisher_.erase(publisher_.begin() + row);
    category_.erase(category_.begin() + row);
    status_.erase(status_.begin() + row);
    marks_.erase(marks_.begin() + row);
}

std::string_view BookRows::nameUtf8(qsizetype row) const {
    const auto r = std::size_t(row);
    const quint64 begin = r == 0 ? 0 : nameEnd_[r - 1];
    return std::string_view(names_.data() + begin, std::size_t(nameEnd_[r] - begin));
}

QString BookRows::name(qsizetype row) const {
    const std::string_view bytes = nameUtf8(row);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void BookRows::append(qint64 bookNo, std::string_view name, std::string_view author,
                      std::string_view translator, std::string_view publisher,
                      std::string_view category, BookStatus status, quint8 marks, bool nameIsBlob) {
    // A number not above the last one (a duplicate or a step back) ends the ascending order, and
    // rowOfBookNo then scans linearly.
    if (!bookNo_.empty() && bookNo <= bookNo_.back())
        ascending_ = false;
    bookNo_.push_back(bookNo);
    names_.insert(names_.end(), name.begin(), name.end());
    nameEnd_.push_back(names_.size());
    if (plainNames_ && !isPlainUtf8(name))
        plainNames_ = false;
    if (nameIsBlob)
        setNameIsBlob(bookNo, true);
    author_.push_back(texts_.intern(author));
    translator_.push_back(texts_.intern(translator));
    publisher_.push_back(texts_.intern(publisher));
    category_.push_back(texts_.intern(category));
    status_.push_back(quint8(status));
    marks_.push_back(marks);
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
            // In a strictly ascending list the row of n is at most n minus the first number, so
            // the guess is an upper bound, capped at the last row. With numbers 10, 11, 12, 15 and
            // n = 15, guess min(5, 3) = 3 holds 15; for n = 14, 15 > 14, so only the first three
            // rows are searched and none matches.
            const auto guess = std::size_t(std::min<quint64>(quint64(bookNo - first), n - 1));
            if (bookNo_[guess] == bookNo)
                return qsizetype(guess);
            if (bookNo_[guess] > bookNo)
                hi = guess;
            else
                lo = guess + 1;
        }
        const auto it = std::lower_bound(bookNo_.begin() + qsizetype(lo),
                                         bookNo_.begin() + qsizetype(hi), bookNo);
        return it != bookNo_.begin() + qsizetype(hi) && *it == bookNo
                   ? qsizetype(it - bookNo_.begin())
                   : -1;
    }
    const auto it = std::find(bookNo_.begin(), bookNo_.end(), bookNo);
    return it == bookNo_.end() ? -1 : qsizetype(it - bookNo_.begin());
}

// An estimate from the capacity of the per-row vectors; the text table, the blob list and the name
// order are not counted.
std::size_t BookRows::bytes() const {
    return bookNo_.capacity() * sizeof(qint64) + names_.capacity() +
           nameEnd_.capacity() * sizeof(quint64) +
           (author_.capacity() + translator_.capacity() + publisher_.capacity() +
            category_.capacity()) *
               sizeof(quint32) +
           status_.capacity() + marks_.capacity();
}

// Runs the statement and fills new rows from it; BookTranslator is optional, and each of the other
// eight columns must exist by name.
std::shared_ptr<BookRows> readBookRows(const Connection& connection,
                                       const SqlStatement& statement) {
    Query query(connection, statement);
    static const char* const kColumns[] = {"BookNo",   "BookName",  "BookAuthor", "BookPublisher",
                                           "Category", "StoreType", "ReadType",   "LendType"};
    int at[8];
    for (int i = 0; i < 8; ++i) {
        at[i] = query.columnIndex(QString::fromLatin1(kColumns[i]));
        // A missing column throws a DbError naming the statement and the column, before any row is
        // read.
        if (at[i] < 0)
            throw DbError(SQLITE_ERROR,
                          QStringLiteral("The book list cannot be filled from \"%1\": it has "
                                         "no column %2.")
                              .arg(statement.text, QString::fromLatin1(kColumns[i])));
    }
    const int translatorAt = query.columnIndex(QStringLiteral("BookTranslator"));
    auto rows = std::make_shared<BookRows>();
    // Each column read costs a call into the database; a missing (null)
    // text shows as empty but keeps the filters on the database.
    bool missing = false;
    const auto column = [&query, &missing](int index) {
        int bytes = 0;
        const char* data = query.utf8OrNull(index, &bytes);
        // A null value gives an empty text and sets missing for the whole result.
        if (!data) {
            missing = true;
            return std::string_view();
        }
        return std::string_view(data, std::size_t(bytes));
    };
    while (query.next()) {
        const qint64 bookNo = query.int64(at[0]);
        // The storage class first: reading a value as text may convert it.
        const bool storeIsText = query.isText(at[5]);
        const bool readIsText = query.isText(at[6]);
        const bool lendIsText = query.isText(at[7]);
        const std::string_view store = column(at[5]);
        const std::string_view read = column(at[6]);
        const std::string_view lend = column(at[7]);
        const quint8 marks = packMarks(storedMark(store, storeIsText), storedMark(read, readIsText),
                                       storedMark(lend, lendIsText));
        const bool nameIsBlob = query.isBlob(at[1]);
        const std::string_view name = column(at[1]);
        const std::string_view author = column(at[2]);
        const std::string_view translator =
            translatorAt >= 0 ? column(translatorAt) : std::string_view();
        const std::string_view publisher = column(at[3]);
        const std::string_view category = column(at[4]);
        // append copies the name's bytes and interns the other texts, so nothing kept refers to
        // the query's buffers after the row.
        rows->append(bookNo, name, author, translator, publisher, category,
                     bookStatus(store, read, lend), marks, nameIsBlob);
    }
    // One null anywhere marks the whole set as not plain.
    if (missing)
        rows->markNotPlain();
    return rows;
}

} // namespace tome::booklist
