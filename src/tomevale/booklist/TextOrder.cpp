#include "booklist/TextOrder.h"

namespace tome::booklist {

int nocaseCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x == y) {
            // NOCASE reads no character past a NUL in both: only the
            // lengths are left to compare.
            if (x == 0)
                break;
            continue;
        }
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool asksExactText(const QModelIndex& start, int role, const QVariant& value, int hits,
                   Qt::MatchFlags flags) {
    if (start.row() != 0 || start.column() != 0 || start.parent().isValid() || hits != 1 ||
        (role != Qt::DisplayRole && role != Qt::EditRole) || value.typeId() != QMetaType::QString ||
        (flags & Qt::MatchRecursive))
        return false;
    // MatchExactly compares the values themselves, which is exact for texts;
    // MatchFixedString compares them as texts, exactly only with case.
    const auto type = Qt::MatchFlags(flags & Qt::MatchTypeMask);
    return type == Qt::MatchExactly ||
           (type == Qt::MatchFixedString && (flags & Qt::MatchCaseSensitive));
}

std::optional<QByteArray> exactUtf8(const QVariant& value) {
    const QString text = value.toString();
    QByteArray bytes = text.toUtf8();
    if (QString::fromUtf8(bytes) != text)
        return std::nullopt;
    return bytes;
}

} // namespace tome::booklist
