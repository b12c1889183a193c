#pragma once

#include "db/Connection.h"

#include <QString>
#include <QVariant>

// A book as the main window's list and filters read it: the columns they
// look at, and the three marks as stored (a text as the programs store it,
// or anything else another program may have left).
struct Book {
    qint64 no;
    QString name, author, translator, publisher, category;
    QVariant store, read, lend;
};

// Writes the book straight into the book table, as any program could; the
// other columns get the table's defaults.
inline void addBook(tome::Connection& connection, const Book& b) {
    connection.execute(tome::SqlStatement(
        QStringLiteral("INSERT INTO tblBookData (BookNo, BookName, BookAuthor, BookTranslator, "
                       "BookPublisher, Category, StoreType, ReadType, LendType) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {b.no, b.name, b.author, b.translator, b.publisher, b.category, b.store, b.read, b.lend}));
}
