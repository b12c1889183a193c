/*
 * Reads and writes the catalogue's picture records in tblImages, and gives out picture numbers
 * from the ImageID column of the tblClacData row whose SysID is '1'. Each method builds one bound
 * SqlStatement and runs it on the shared Connection; rows are read by column position, in the
 * order each SELECT names them. takeNumber is the only method that runs several steps, so it holds
 * them in one Transaction.
 */
#include "pictures/PictureStore.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "pictures/PictureFiles.h"

#include <QFileInfo>
#include <stdexcept>

namespace tome::pictures {

PictureStore::PictureStore(Connection& connection) : connection_(connection) {}

QString PictureStore::takeNumber() {
    // commit is called only after the read, the file probes and the update have all succeeded; a
    // throw anywhere before it skips the commit.
    Transaction transaction(connection_);
    qint64 last = 0;
    {
        Query counter(connection_, SqlStatement(QStringLiteral(
                                       "SELECT ImageID FROM tblClacData WHERE SysID = '1'")));
        if (!counter.next())
            throw std::runtime_error("The catalogue has no counter row for picture numbers.");
        bool ok = false;
        last = counter.value(0).toLongLong(&ok);
        // A NULL counter, or text that does not parse as an integer, is refused rather than read
        // as 0.
        if (counter.isNull(0) || !ok)
            throw std::runtime_error("The catalogue's picture counter holds no number.");
    }
    qint64 number = last + 1;
    // Example: a counter of 41 with Images/42.jpg present and 43.jpg absent gives 43, and 43 is
    // written back as the new counter.
    while (QFileInfo::exists(pictureFile(QString::number(number))))
        ++number;
    connection_.execute(SqlStatement(
        QStringLiteral("UPDATE tblClacData SET ImageID = ? WHERE SysID = '1'"), {number}));
    transaction.commit();
    return QString::number(number);
}

void PictureStore::add(const PictureRecord& record) {
    connection_.execute(SqlStatement(
        QStringLiteral("INSERT INTO tblImages (ImageID, RefID, ImageName, ImageLocation) "
                       "VALUES (?, ?, ?, ?)"),
        {record.imageId, record.refId, record.imageName, record.imageLocation}));
}

std::vector<PictureEntry> PictureStore::listForBook(const QString& bookNo) const {
    Query query(
        connection_,
        SqlStatement(QStringLiteral("SELECT ImageID, ImageName FROM tblImages WHERE RefID = ?"),
                     {bookNo}));
    std::vector<PictureEntry> entries;
    while (query.next())
        entries.push_back({query.text(0), query.text(1)});
    return entries;
}

std::optional<PictureRecord> PictureStore::find(const QString& imageId) const {
    Query query(connection_, SqlStatement(QStringLiteral("SELECT ImageID, RefID, ImageName, "
                                                         "ImageLocation FROM tblImages "
                                                         "WHERE ImageID = ? LIMIT 1"),
                                          {imageId}));
    if (!query.next())
        return std::nullopt;
    return PictureRecord{query.text(0), query.text(1), query.text(2), query.text(3)};
}

void PictureStore::remove(const QString& imageId) {
    connection_.execute(
        SqlStatement(QStringLiteral("DELETE FROM tblImages WHERE ImageID = ?"), {imageId}));
}

void PictureStore::removeForBook(const QString& bookNo) {
    connection_.execute(
        SqlStatement(QStringLiteral("DELETE FROM tblImages WHERE RefID = ?"), {bookNo}));
}

bool PictureStore::rename(const QString& imageId, const QString& title) {
    connection_.execute(SqlStatement(
        QStringLiteral("UPDATE tblImages SET ImageName = ? WHERE ImageID = ?"), {title, imageId}));
    // A count of zero from changes() after the update is taken to mean that no record has that
    // number.
    return connection_.changes() > 0;
}

} // namespace tome::pictures
