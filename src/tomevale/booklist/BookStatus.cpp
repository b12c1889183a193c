/*
 * Turns a book's three stored marks into a status code and the text the list shows for it.
 * readMark reads a mark as a number, bookStatus combines three readings with lending taking
 * precedence, and statusText maps a code to one of statusTexts' five texts, which follow the
 * enum's order.
 */
#include "booklist/BookStatus.h"

#include <QByteArray>

namespace tome::booklist {

Mark readMark(std::string_view text) {
    // The stored marks are one character; the general reading is for the rest.
    if (text.size() == 1) {
        if (text[0] == '1')
            return Mark::One;
        if (text[0] == '0')
            return Mark::Zero;
    }
    bool ok = false;
    // trimmed() drops surrounding whitespace, so " 1" reads as 1, and "1.0" also equals 1.0; text
    // that fails to parse gives Other.
    const double value = QByteArray(text.data(), qsizetype(text.size())).trimmed().toDouble(&ok);
    if (!ok)
        return Mark::Other;
    if (value == 1.0)
        return Mark::One;
    if (value == 0.0)
        return Mark::Zero;
    return Mark::Other;
}

StoredMark storedMark(std::string_view text, bool isText) {
    // Only the exact texts "1" and "0" count; a value stored as anything but text is Other even if
    // it reads "1".
    if (isText && text == "1")
        return StoredMark::One;
    if (isText && text == "0")
        return StoredMark::Zero;
    return StoredMark::Other;
}

BookStatus bookStatus(Mark store, Mark read, Mark lend) {
    // A lent book is Lended whatever its other two marks say.
    if (lend == Mark::One)
        return BookStatus::Lended;
    if (store == Mark::One && read == Mark::One)
        return BookStatus::MineRead;
    if (store == Mark::One && read == Mark::Zero)
        return BookStatus::MineNotRead;
    if (store == Mark::Zero && read == Mark::One)
        return BookStatus::NotMineRead;
    if (store == Mark::Zero && read == Mark::Zero)
        return BookStatus::NotMineNotRead;
    return BookStatus::None;
}

BookStatus bookStatus(std::string_view store, std::string_view read, std::string_view lend) {
    return bookStatus(readMark(store), readMark(read), readMark(lend));
}

const QStringList& statusTexts() {
    static const QStringList texts = {
        QStringLiteral("Mine - Read"),     QStringLiteral("Mine - Not Read"),
        QStringLiteral("Not Mine - Read"), QStringLiteral("Not Mine - Not Read"),
        QStringLiteral("Lended"),
    };
    return texts;
}

const QString& statusText(BookStatus status) {
    static const QString none;
    const auto at = qsizetype(status);
    // None has code 5, one past the five texts, so it gets the empty string.
    return at < statusTexts().size() ? statusTexts().at(at) : none;
}

} // namespace tome::booklist
