/*
 * Opens a fresh catalogue on the program's shared connection for each test, and reads and writes
 * it directly. The destructor closes the shared recordset and connection and resets the shared SQL
 * text, so the next fixture finds nothing left over. value() and count() are built on column().
 */
#include "CatalogueFixture.h"

#include "app/modVariables.h"
#include "db/Query.h"

using namespace tome::app;

CatalogueFixture::CatalogueFixture() {
    DbConnection().open(folder_.database(), TempAppFolder::password());
}

CatalogueFixture::~CatalogueFixture() {
    DbRecordset().close();
    DbConnection().close();
    SqlText = tome::SqlStatement();
}

void CatalogueFixture::run(const QString& sql, const QVariantList& values) {
    DbConnection().execute(tome::SqlStatement(sql, values));
}

QStringList CatalogueFixture::column(const QString& sql, const QVariantList& values) {
    tome::Query query(DbConnection(), tome::SqlStatement(sql, values));
    QStringList result;
    while (query.next())
        result << query.text(0);
    return result;
}

QString CatalogueFixture::value(const QString& sql, const QVariantList& values) {
    const QStringList all = column(sql, values);
    // Empty text when no row came back, as for a book that is not stored.
    return all.isEmpty() ? QString() : all.first();
}

int CatalogueFixture::count(const QString& table) {
    // The table name is pasted into the SQL because a placeholder cannot name a table; toInt() of
    // empty text is 0.
    return value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

void CatalogueFixture::addBook(int bookNo, const QString& name, const QString& isbn,
                               const QString& storeType, const QString& readType,
                               const QString& lendType) {
    run(QStringLiteral("INSERT INTO tblBookData (BookNo, ISBN, BookName, BookAuthor, "
                       "BookTranslator, BookPublisher, Category, BookDiscription, StoreType, "
                       "ReadType, LendType, LendPerson, LendDate, ReciveDate) VALUES "
                       "(?, ?, ?, 'An Author', 'A Translator', 'A Publisher', 'A Category', "
                       "'Some notes', ?, ?, ?, 'Ann', '2013-04-05', '2013-05-06')"),
        {bookNo, isbn, name, storeType, readType, lendType});
    // As in a real catalogue, the counter has given the number out.
    run(QStringLiteral("UPDATE tblClacData SET BookClac = max(BookClac, ?) WHERE SysID = '1'"),
        {bookNo});
}

QString CatalogueFixture::book(int bookNo, const QString& column) {
    // The column name is pasted in like a table name; only the book number is bound.
    return value(QStringLiteral("SELECT %1 FROM tblBookData WHERE BookNo = ?").arg(column),
                 {bookNo});
}

void CatalogueFixture::setCounter(int bookClac) {
    run(QStringLiteral("UPDATE tblClacData SET BookClac = ? WHERE SysID = '1'"), {bookClac});
}
