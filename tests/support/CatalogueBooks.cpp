#include "CatalogueBooks.h"

#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "TestSupport.h"

#include <QProcess>
#include <stdexcept>

void addBooks(const QString& database, int first, int count) {
    tome::Connection connection;
    connection.open(database, TempAppFolder::password());
    tome::Transaction transaction(connection);
    for (int no = first; no < first + count; ++no)
        connection.execute(tome::SqlStatement(
            QStringLiteral("INSERT INTO tblBookData (BookNo, BookName, BookDiscription) "
                           "VALUES (?, ?, ?)"),
            {no, QStringLiteral("Book %1").arg(no), QString(2000, QChar(u'a' + no % 26))}));
    transaction.commit();
}

int bookCount(const QString& database) {
    tome::Connection connection;
    connection.open(database, TempAppFolder::password());
    tome::catalogue::verifyCatalogue(connection);
    tome::Query query(connection,
                      tome::SqlStatement(QStringLiteral("SELECT count(*) FROM tblBookData")));
    if (!query.next())
        throw std::runtime_error("no count");
    return int(query.int64(0));
}

void interruptChange(const QString& database) {
    const int code = QProcess::execute(QStringLiteral(CATALOGUE_PROBE),
                                       {QStringLiteral("interrupt-change"), database});
    if (code != 3)
        throw std::runtime_error("the interrupted change did not run");
}
