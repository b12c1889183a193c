#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

namespace tome::booklist {

// What the book list shows in its "Status" column, from the book's three
// marks. Kept as a small code so that a list of a million books stores one
// byte per book rather than a text.
enum class BookStatus : quint8 {
    MineRead,
    MineNotRead,
    NotMineRead,
    NotMineNotRead,
    Lended,
    None, // a mark that reads neither as 1 nor as 0
};

// A mark as the book list reads it: its text taken as a number.
enum class Mark : quint8 { Zero, One, Other };

// "1" and "0" are what the forms store; any other text that reads as the
// number 1 or 0 (" 1", "1.0") counts the same. A text that is no number at
// all matches no case, like any other number.
Mark readMark(std::string_view text);

// A mark as the status filters compare it: the stored text itself against
// '1' or '0', so " 1" or "1.0" is neither (while the list reads them as
// numbers, above).
enum class StoredMark : quint8 { Zero, One, Other };

// `isText` is false for a value stored as anything but text.
StoredMark storedMark(std::string_view text, bool isText);

BookStatus bookStatus(Mark store, Mark read, Mark lend);
BookStatus bookStatus(std::string_view store, std::string_view read, std::string_view lend);

// The text shown for a status; empty for BookStatus::None.
const QString& statusText(BookStatus status);

// The five texts in the order the status filter box lists them.
const QStringList& statusTexts();

} // namespace tome::booklist
