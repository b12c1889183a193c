#pragma once

#include <algorithm>
#include <optional>
#include <QByteArray>
#include <QModelIndex>
#include <QVariant>
#include <string_view>

// The order the catalogue's text columns sort in, and finding a text among
// entries kept in that order.
namespace tome::booklist {

// The database's NOCASE order: bytes compared with A to Z read as a to z
// up to the first difference, the end of the shorter text or a NUL that
// both hold at one place, then the shorter text first. Every name column
// of the catalogue sorts so.
int nocaseCompare(std::string_view a, std::string_view b);

// Whether a model's match() is asked for the first entry, from the top,
// whose text is exactly the value (letter case included): what an editable
// combo box asks when its text is left.
bool asksExactText(const QModelIndex& start, int role, const QVariant& value, int hits,
                   Qt::MatchFlags flags);

// The value's text in UTF-8, when the bytes say exactly that text (a text
// with a lone surrogate half does not).
std::optional<QByteArray> exactUtf8(const QVariant& value);

// The first of `count` entries, kept in NOCASE order, whose UTF-8 text is
// `needle` byte for byte; -1 when none is. `utf8(i)` gives entry i's text.
template <class Utf8At>
qsizetype findExactText(qsizetype count, Utf8At utf8, std::string_view needle) {
    qsizetype lo = 0;
    qsizetype hi = count;
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (nocaseCompare(utf8(mid), needle) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Texts equal but for letter case stand together, in any order.
    for (qsizetype i = lo; i < count; ++i) {
        const std::string_view entry = utf8(i);
        if (entry == needle)
            return i;
        if (nocaseCompare(entry, needle) != 0)
            break;
    }
    return -1;
}

} // namespace tome::booklist
