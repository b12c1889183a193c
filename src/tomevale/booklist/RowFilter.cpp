#include "booklist/RowFilter.h"

#include <algorithm>
#include <cstring>

namespace tome::booklist {

namespace {

// The database's LIKE folds the ASCII letters alone; in well-formed UTF-8
// every other character is made of bytes outside that range.
inline unsigned char fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = char(fold(static_cast<unsigned char>(c)));
    return out;
}

// `lower` is already folded; compares `n` bytes.
inline bool sameFolded(const char* at, const char* lower, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (fold(static_cast<unsigned char>(at[i])) != static_cast<unsigned char>(lower[i]))
            return false;
    }
    return true;
}

// The next place at or after `from` that holds a byte of the text: either
// case of a letter, the byte itself otherwise.
class FirstByteFinder {
public:
    FirstByteFinder(unsigned char lower, const char* end) : end_(end) {
        const unsigned char upper =
            lower >= 'a' && lower <= 'z' ? static_cast<unsigned char>(lower - ('a' - 'A')) : lower;
        bytes_[0] = lower;
        bytes_[1] = upper;
        count_ = upper == lower ? 1 : 2;
    }
    const char* next(const char* from) {
        const char* best = end_;
        for (int i = 0; i < count_; ++i) {
            // Each byte's last hit stays good while it lies ahead.
            if (!next_[i] || (next_[i] != end_ && next_[i] < from)) {
                const void* hit = std::memchr(from, bytes_[i], std::size_t(end_ - from));
                next_[i] = hit ? static_cast<const char*>(hit) : end_;
            }
            best = std::min(best, next_[i]);
        }
        return best;
    }

private:
    unsigned char bytes_[2];
    const char* next_[2] = {nullptr, nullptr};
    int count_;
    const char* end_;
};

// How often a byte comes up in titles, roughly: the sweep looks for the
// text's rarest byte, so that it stops as seldom as it can.
int commonness(unsigned char lower) {
    static const char order[] = " etaoinshrdlcumwfgypbvkjxqz"; // most common first
    const char* at = std::strchr(order, lower);
    return lower != 0 && at ? int(sizeof(order)) - int(at - order) : 0;
}

// The rows whose name holds the text: one sweep over all names end to end,
// each hit checked to lie within one name.
std::vector<quint32> pickNames(const BookRows& rows, const std::string& lower) {
    std::vector<quint32> picked;
    const std::string_view block = rows.namesBlock();
    const std::vector<quint64>& ends = rows.nameEnds();
    const char* const begin = block.data();
    const char* const end = begin + block.size();
    const std::size_t length = lower.size();
    std::size_t anchor = 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (commonness(static_cast<unsigned char>(lower[i])) <
            commonness(static_cast<unsigned char>(lower[anchor])))
            anchor = i;
    }
    if (block.size() < length)
        return picked;
    FirstByteFinder finder(static_cast<unsigned char>(lower[anchor]), end);
    std::size_t row = 0;
    const char* from = begin + anchor;
    while (from < end) {
        const char* hit = finder.next(from);
        if (hit == end)
            break;
        const char* start = hit - anchor;
        if (std::size_t(end - start) < length)
            break;
        const auto offset = quint64(start - begin);
        while (ends[row] <= offset)
            ++row;
        if (offset + length <= ends[row] && sameFolded(start, lower.data(), length)) {
            picked.push_back(quint32(row));
            from = begin + ends[row] + anchor; // the rest of this name need not be searched
        } else {
            from = hit + 1;
        }
    }
    return picked;
}

} // namespace

bool likeContains(std::string_view haystack, std::string_view needle) {
    if (needle.empty())
        return true;
    if (haystack.size() < needle.size())
        return false;
    const std::string lower = folded(needle);
    const std::size_t last = haystack.size() - needle.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (sameFolded(haystack.data() + i, lower.data(), lower.size()))
            return true;
    }
    return false;
}

std::vector<quint32> pickRows(const BookRows& rows, const RowFilter& filter) {
    const auto count = std::size_t(rows.size());
    std::vector<quint32> picked;
    switch (filter.kind) {
    case RowFilter::Kind::Every:
        picked.resize(count);
        for (std::size_t row = 0; row < count; ++row)
            picked[row] = quint32(row);
        break;
    case RowFilter::Kind::BookNo:
        if (const qsizetype row = rows.rowOfBookNo(filter.bookNo); row >= 0)
            picked.push_back(quint32(row));
        break;
    case RowFilter::Kind::Marks: {
        const std::vector<quint8>& marks = rows.allMarks();
        for (std::size_t row = 0; row < count; ++row) {
            if ((marks[row] & filter.markMask) == filter.markValue)
                picked.push_back(quint32(row));
        }
        break;
    }
    case RowFilter::Kind::Contains: {
        const std::string_view text(filter.text.constData(), std::size_t(filter.text.size()));
        if (text.empty()) {
            // '%%' keeps every value.
            return pickRows(rows, RowFilter());
        }
        if (filter.columns == RowFilter::Name)
            return pickNames(rows, folded(text));
        // Each distinct text once, then the rows by text number.
        const TextTable& texts = rows.texts();
        std::vector<quint8> holds(texts.size());
        for (std::size_t id = 0; id < texts.size(); ++id)
            holds[id] = likeContains(texts.utf8(quint32(id)), text) ? 1 : 0;
        const std::vector<quint32>* columns[4] = {};
        int used = 0;
        if (filter.columns & RowFilter::Author)
            columns[used++] = &rows.authorIds();
        if (filter.columns & RowFilter::Translator)
            columns[used++] = &rows.translatorIds();
        if (filter.columns & RowFilter::Publisher)
            columns[used++] = &rows.publisherIds();
        if (filter.columns & RowFilter::Category)
            columns[used++] = &rows.categoryIds();
        for (std::size_t row = 0; row < count; ++row) {
            for (int c = 0; c < used; ++c) {
                if (holds[(*columns[c])[row]]) {
                    picked.push_back(quint32(row));
                    break;
                }
            }
        }
        break;
    }
    }
    return picked;
}

} // namespace tome::booklist
