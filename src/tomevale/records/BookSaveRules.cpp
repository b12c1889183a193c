#include "records/BookSaveRules.h"

#include "db/Connection.h"
#include "records/BookRecord.h"
#include "refs/ReferenceList.h"

using tome::SqlStatement;

namespace tome::records {

namespace {

void completeIfEmpty(QString& box, const char* placeholder) {
    if (box.isEmpty())
        box = QString::fromLatin1(placeholder);
}

// Whether a lookup by one column finds any row; the recordset is closed again.
bool found(tome::SharedRecordset db, const QString& sql, const QString& value) {
    tome::Recordset& rs = db.open(SqlStatement(sql, {value}));
    const bool any = rs.recordCount() != 0;
    rs.close();
    return any;
}

// Adds a name to its reference list when the list lacks it, with the
// placeholders a name added from a book carries: no description for an
// author or a publisher, and the default picture.
void addName(tome::Connection& connection, const tome::refs::ReferenceTable& table,
             const QString& name) {
    tome::refs::ReferenceRecord record;
    record.name = name;
    if (table.tpColumn) {
        record.tp = QString::fromLatin1(kNoData);
        record.address = QString::fromLatin1(kNoData);
        record.picture = tome::refs::defaultPicturePath(table);
    } else {
        record.description = QString::fromLatin1(kNone);
    }
    tome::refs::ReferenceList(connection, table).addIfMissing(record);
}

bool askToContinue(SaveView& view, const QString& what, const QString& value) {
    return view.confirmDuplicate(
        what + QStringLiteral(" : ") + value +
        QStringLiteral(" already in the database. Do you wish to continue?"));
}

} // namespace

bool FieldCheck(BookEntry& entry, const BookRules& rules) {
    if (entry.bookName.isEmpty())
        return false;
    completeIfEmpty(entry.isbn, kUnknown);
    completeIfEmpty(entry.notes, kNone);
    completeIfEmpty(entry.author, kUnknown);
    completeIfEmpty(entry.translator, kUnknown);
    completeIfEmpty(entry.publisher, kUnknown);
    completeIfEmpty(entry.category, kUnknown);
    if (rules.completesLendPerson)
        completeIfEmpty(entry.lendPerson, kNone);
    return true;
}

bool CheckBookName(tome::SharedRecordset db, const BookEntry& entry, const BookRules& rules,
                   const OriginalValues& original) {
    const bool any =
        found(db, QStringLiteral("SELECT * FROM tblBookData WHERE BookName = ?"), entry.bookName);
    if (!any)
        return false;
    // The database matches names without regard to letter case; the book's
    // own name is recognised only when it is exactly as it was loaded.
    if (rules.exemptsOriginalValues)
        return entry.bookName != original.bookName;
    return true;
}

bool CheckISBN(tome::SharedRecordset db, const BookEntry& entry, const BookRules& rules,
               const OriginalValues& original) {
    if (entry.isbn == QLatin1String(kUnknown))
        return false;
    const bool any =
        found(db, QStringLiteral("SELECT * FROM tblBookData WHERE ISBN = ?"), entry.isbn);
    if (!any)
        return false;
    if (rules.exemptsOriginalValues)
        return entry.isbn != original.isbn;
    return true;
}

void AddCategory(tome::Connection& connection, const BookEntry& entry) {
    addName(connection, tome::refs::kCategories, entry.category);
}

void AddAuthor(tome::Connection& connection, const BookEntry& entry) {
    // The author's row is stored before the translator is looked up, so the
    // same new name in both boxes gives one row.
    addName(connection, tome::refs::kAuthors, entry.author);
    addName(connection, tome::refs::kAuthors, entry.translator);
}

void AddPublisher(tome::Connection& connection, const BookEntry& entry) {
    addName(connection, tome::refs::kPublishers, entry.publisher);
}

SaveOutcome AddBookData(tome::SharedRecordset db, const BookEntry& entry, const BookRules& rules,
                        SaveView& view) {
    // The names, the book and the counter are one change: a failure on the
    // way leaves none of them, and never a counter behind its books.
    tome::Transaction transaction(db.connection);
    AddAuthor(db.connection, entry);
    AddPublisher(db.connection, entry);
    AddCategory(db.connection, entry);
    if (rules.store == BookStore::InsertNew) {
        InsertBook(db, entry);
        UpdateClac(db, entry.bookNo);
        transaction.commit();
        view.reportStored(QStringLiteral("Book Name : ") + entry.bookName +
                          QStringLiteral(" successfully added to the system"));
        return SaveOutcome::Stored;
    }
    const bool rewritten = RewriteBook(db, entry);
    transaction.commit();
    if (!rewritten)
        return SaveOutcome::BookMissing;
    view.reportStored(QStringLiteral("Book details successfully updated!"));
    return SaveOutcome::Stored;
}

SaveOutcome SaveBookData(tome::SharedRecordset db, BookEntry& entry, const BookRules& rules,
                         const OriginalValues& original, SaveView& view) {
    if (!FieldCheck(entry, rules)) {
        view.warn(QStringLiteral("Invalid Book Name. Please enter a book name and try again."));
        view.focusBookName();
        return SaveOutcome::Refused;
    }
    view.showEntry(entry);
    if (CheckBookName(db, entry, rules, original)) {
        // A duplicate name settles it: the ISBN is not looked at.
        if (!askToContinue(view, QStringLiteral("Book Name"), entry.bookName))
            return SaveOutcome::Declined;
        return AddBookData(db, entry, rules, view);
    }
    if (CheckISBN(db, entry, rules, original)) {
        if (!askToContinue(view, QStringLiteral("ISBN"), entry.isbn))
            return SaveOutcome::Declined;
    }
    return AddBookData(db, entry, rules, view);
}

} // namespace tome::records
