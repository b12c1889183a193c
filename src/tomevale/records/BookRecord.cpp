/*
 * Reads and writes rows of tblBookData and the counter row of tblClacData, and gathers the names
 * of the three reference lists. Reads, inserts and rewrites open the shared recordset with a
 * SELECT, work on its current row, then close it before returning, on every path, so the recordset
 * is free for the next call. Deletes run straight on the connection. Every book number that
 * reaches the database goes through bookNumberValue, and the yes/no marks are stored as the texts
 * 1 and 0.
 */
#include "records/BookRecord.h"

#include "db/Connection.h"
#include "refs/ReferenceList.h"

using tome::SqlStatement;

namespace tome::records {

namespace {

// Writes the text that markSet reads back: true gives "1", false gives "0".
QString markText(bool checked) {
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

// A mark is set when its stored text reads as the number 1.
bool markSet(const QString& text) {
    bool ok = false;
    // The text is trimmed and read as a number, so " 1" and "1.0" count as set. "2", "yes" or an
    // empty text (ok stays false) do not.
    const double value = text.trimmed().toDouble(&ok);
    return ok && value == 1.0;
}

// The counter is the row whose SysID is 1; its BookClac column holds the last book number given
// out.
tome::Recordset& openCounterRow(tome::SharedRecordset db) {
    return db.open(SqlStatement(QStringLiteral("SELECT * FROM tblClacData WHERE SysID = ?"),
                                {QStringLiteral("1")}));
}

tome::Recordset& openBook(tome::SharedRecordset db, const QString& bookNo) {
    return db.open(SqlStatement(QStringLiteral("SELECT * FROM tblBookData WHERE BookNo = ?"),
                                {bookNumberValue(bookNo)}));
}

} // namespace

QVariant bookNumberValue(const QString& bookNo) {
    bool ok = false;
    // " 42 " is bound as the integer 42; "A7" fails the parse and is bound as the text "A7".
    const qlonglong number = bookNo.trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : QVariant(bookNo);
}

QString ProposedBookNo(tome::SharedRecordset db) {
    tome::Recordset& rs = openCounterRow(db);
    // The counter row is part of every catalogue; reading a missing one
    // fails loudly rather than proposing a number already given out.
    const qlonglong next = rs.field(QStringLiteral("BookClac")).toLongLong() + 1;
    rs.close();
    // A counter of 41 proposes "42".
    return QString::number(next);
}

ReferenceNames LoadReferenceNames(tome::Connection& connection) {
    namespace refs = tome::refs;
    ReferenceNames names;
    // Each list runs its own query on the connection, so the shared recordset is not touched here.
    names.categories = refs::ReferenceList(connection, refs::kCategories).names();
    names.authors = refs::ReferenceList(connection, refs::kAuthors).names();
    names.publishers = refs::ReferenceList(connection, refs::kPublishers).names();
    return names;
}

std::optional<BookEntry> ReadBook(tome::SharedRecordset db, const QString& bookNo) {
    tome::Recordset& rs = openBook(db, bookNo);
    // No row means no book has that number; the recordset is still closed before nothing is
    // returned.
    if (rs.recordCount() == 0) {
        rs.close();
        return std::nullopt;
    }
    BookEntry book;
    book.bookNo = bookNo;
    book.isbn = rs.text(QStringLiteral("ISBN"));
    book.bookName = rs.text(QStringLiteral("BookName"));
    book.category = rs.text(QStringLiteral("Category"));
    book.author = rs.text(QStringLiteral("BookAuthor"));
    book.translator = rs.text(QStringLiteral("BookTranslator"));
    book.publisher = rs.text(QStringLiteral("BookPublisher"));
    book.notes = rs.text(QStringLiteral("BookDiscription"));
    // Each mark goes through markSet, so any stored text that is not a number equal to 1 reads as
    // unset.
    book.mine = markSet(rs.text(QStringLiteral("StoreType")));
    book.read = markSet(rs.text(QStringLiteral("ReadType")));
    book.lent = markSet(rs.text(QStringLiteral("LendType")));
    book.lendPerson = rs.text(QStringLiteral("LendPerson"));
    book.lendDate = rs.text(QStringLiteral("LendDate"));
    book.reciveDate = rs.text(QStringLiteral("ReciveDate"));
    rs.close();
    return book;
}

namespace {

// The columns both book forms write from their shared boxes.
void assignSharedColumns(tome::Recordset& rs, const BookEntry& entry) {
    rs.setField(QStringLiteral("ISBN"), entry.isbn);
    rs.setField(QStringLiteral("BookName"), entry.bookName);
    rs.setField(QStringLiteral("BookAuthor"), entry.author);
    rs.setField(QStringLiteral("BookTranslator"), entry.translator);
    rs.setField(QStringLiteral("BookPublisher"), entry.publisher);
    rs.setField(QStringLiteral("Category"), entry.category);
    rs.setField(QStringLiteral("BookDiscription"), entry.notes);
    rs.setField(QStringLiteral("StoreType"), markText(entry.mine));
    rs.setField(QStringLiteral("ReadType"), markText(entry.read));
}

} // namespace

void InsertBook(tome::SharedRecordset db, const BookEntry& entry) {
    // The unfiltered SELECT only supplies a recordset to append to; addNew starts an empty row
    // that update then writes.
    tome::Recordset& rs = db.open(SqlStatement(QStringLiteral("SELECT * FROM tblBookData")));
    rs.addNew();
    // Only the insert sets the number; RewriteBook leaves it alone.
    rs.setField(QStringLiteral("BookNo"), bookNumberValue(entry.bookNo));
    assignSharedColumns(rs, entry);
    rs.update();
    rs.close();
}

void UpdateClac(tome::SharedRecordset db, const QString& bookNo) {
    tome::Recordset& rs = openCounterRow(db);
    // Storing 42 here makes ProposedBookNo offer 43 next. AddBookData calls this right after
    // InsertBook, inside the same transaction.
    rs.setField(QStringLiteral("BookClac"), bookNumberValue(bookNo));
    rs.update();
    rs.close();
}

bool RewriteBook(tome::SharedRecordset db, const BookEntry& entry) {
    tome::Recordset& rs = openBook(db, entry.bookNo);
    if (rs.recordCount() == 0) {
        rs.close();
        return false;
    }
    assignSharedColumns(rs, entry);
    // The lend columns are written only on rewrite, so a newly inserted book keeps the database's
    // defaults for them.
    rs.setField(QStringLiteral("LendPerson"), entry.lendPerson);
    rs.setField(QStringLiteral("LendDate"), entry.lendDate);
    rs.setField(QStringLiteral("ReciveDate"), entry.reciveDate);
    rs.setField(QStringLiteral("LendType"), markText(entry.lent));
    rs.update();
    rs.close();
    return true;
}

void DeleteBook(tome::Connection& connection, const QString& bookNo) {
    // Runs on the connection, so whatever recordset the caller has open stays as it was.
    connection.execute(SqlStatement(QStringLiteral("DELETE FROM tblBookData WHERE BookNo = ?"),
                                    {bookNumberValue(bookNo)}));
}

} // namespace tome::records
