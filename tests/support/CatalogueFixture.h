#pragma once

#include "TestSupport.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// A new catalogue in a throw-away application folder, opened on the
// program's shared connection, with small helpers to put rows in and read
// them back directly.
class CatalogueFixture {
public:
    CatalogueFixture();
    ~CatalogueFixture();

    const TempAppFolder& folder() const { return folder_; }

    void run(const QString& sql, const QVariantList& values = {});
    // The first column of every row, as text.
    QStringList column(const QString& sql, const QVariantList& values = {});
    QString value(const QString& sql, const QVariantList& values = {});
    int count(const QString& table);

    // Stores a book directly, with every column given, and moves the counter
    // past it.
    void addBook(int bookNo, const QString& name, const QString& isbn,
                 const QString& storeType = "0", const QString& readType = "0",
                 const QString& lendType = "0");
    // A column of one book as stored.
    QString book(int bookNo, const QString& column);
    void setCounter(int bookClac);

private:
    TempAppFolder folder_;
};
