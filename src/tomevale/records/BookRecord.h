#pragma once

#include "db/SharedRecordset.h"
#include "records/BookEntry.h"

#include <optional>
#include <QStringList>
#include <QVariant>

namespace tome::records {

// Reading and writing the book record, the counter row and the lists the
// book forms offer. Reads, inserts and changes go through the shared
// recordset the caller hands in; deletes and the reference lists run on the
// connection alone, leaving the statement as it was.

// The book number as the database compares it: a number when the text is
// one, else the text itself (which then matches no book).
QVariant bookNumberValue(const QString& bookNo);

// The number a new book gets: the counter's last number given out plus 1.
QString ProposedBookNo(tome::SharedRecordset db);

// The names the category, author (and translator) and publisher boxes offer,
// in the order the tables hold them.
struct ReferenceNames {
    QStringList categories;
    QStringList authors;
    QStringList publishers;
};
ReferenceNames LoadReferenceNames(tome::Connection& connection);

// The book of a number, or nothing when no record has it. The number box
// shows the number exactly as given.
std::optional<BookEntry> ReadBook(tome::SharedRecordset db, const QString& bookNo);

// Inserts a new book record; the lend columns keep the database's defaults.
void InsertBook(tome::SharedRecordset db, const BookEntry& entry);
// Stores the number just given out in the counter row.
void UpdateClac(tome::SharedRecordset db, const QString& bookNo);
// Rewrites every column but the number of an existing book; false when the
// book is gone.
bool RewriteBook(tome::SharedRecordset db, const BookEntry& entry);
// Deletes the book record; its picture records and files stay.
void DeleteBook(tome::Connection& connection, const QString& bookNo);

} // namespace tome::records
