#pragma once

#include "booklist/BookRows.h"

#include <QByteArray>
#include <string_view>
#include <vector>

// The filters' statements answered from rows already read: each test here
// keeps exactly the books that its statement on the book table keeps, in
// book-number order when the rows are.
namespace tome::booklist {

struct RowFilter {
    enum class Kind : quint8 {
        Every,    // no condition
        BookNo,   // BookNo = number
        Contains, // column LIKE '%text%' (any of the columns given)
        Marks,    // each mark given equals '1' or '0' as stored
    };
    enum Column : quint8 {
        Name = 1,
        Author = 2,
        Translator = 4,
        Publisher = 8,
        Category = 16,
    };

    Kind kind = Kind::Every;
    qint64 bookNo = 0;
    quint8 columns = 0;   // Contains: the columns, any of which may hold the text
    QByteArray text;      // Contains: the typed text in UTF-8, not escaped
    int patternBytes = 0; // Contains: the length of the LIKE pattern bound
    quint8 markMask = 0;  // Marks: the bits of packMarks() that are tested
    quint8 markValue = 0; // Marks: what they must hold
};

// Whether `haystack` contains `needle` as the database's LIKE '%needle%'
// finds it: letters A to Z match in either case, every other character
// only itself. Both texts are plain UTF-8 (isPlainUtf8).
bool likeContains(std::string_view haystack, std::string_view needle);

// The rows that the filter keeps, in row order. The rows must hold plain
// texts (BookRows::plainTexts) for a Contains filter.
std::vector<quint32> pickRows(const BookRows& rows, const RowFilter& filter);

} // namespace tome::booklist
