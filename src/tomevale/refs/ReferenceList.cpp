/*
 * Describes the three reference lists as data and builds every SQL statement for them from those
 * descriptions. A ReferenceTable gives the table, its columns and its messages. columns() turns
 * that into the list's column names and values() into the matching bound values, in the same
 * order; read, rewrite and insert all depend on that order. A column a list lacks is a null
 * pointer and is skipped, so categories use two columns where authors and publishers use five.
 * Only table and column names taken from the constant tables go into the SQL text; every value is
 * bound.
 */
#include "refs/ReferenceList.h"

#include "AppFolder.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "records/Placeholders.h"

namespace tome::refs {

// Categories have no contact, address or picture columns and only one book column, so
// inUseStatement builds a single test for them.
const ReferenceTable kCategories{
    "tblCategory",
    "CategoryName",
    nullptr,
    nullptr,
    "CategoryDiscription",
    nullptr,
    nullptr,
    {"Category", nullptr},
    "Invalid Category Name!",
    "Invalid Category Name!",
    "Category details successfully updated!",
    "Are you sure you want to delete the selected category?",
    "Remove or change all books of this category before deleting!",
};

// The fields follow ReferenceTable's order: table, name, contact, address, description, picture
// column, default picture file, book columns, then the five messages.
const ReferenceTable kAuthors{
    "tblAuthorData",
    "AuthorName",
    "AuthorTP",
    "AuthorAddress",
    "AuthorDiscription",
    "ImageID",
    "aDefault.jpg",
    // Translators are authors too.
    {"BookAuthor", "BookTranslator"},
    "Invalid Author Name! Plaese enter the Author Name.",
    "Invalid Author Name! Plaese enter an Author Name.",
    "Author details successfully updated!",
    "Are you sure you want to delete the selected author?",
    "Remove or change all books of this author before deleting!",
};

// Publishers have the same shape as authors, but only one book column names them.
const ReferenceTable kPublishers{
    "tblPublisherData",
    "PublisherName",
    "PublisherTP",
    "PublisherAddress",
    "PublisherDiscription",
    "ImageID",
    "pDefault.jpg",
    {"BookPublisher", nullptr},
    "Invalid Publisher Name! Plaese enter the Publisher Name.",
    "Invalid Publisher Name! Plaese enter a Publisher Name.",
    "Publisher details successfully updated!",
    "Are you sure you want to delete the selected publisher?",
    "Remove or change all books of this publisher before deleting!",
};

namespace {

void completeIfEmpty(QString& field, const QString& placeholder) {
    if (field.isEmpty())
        field = placeholder;
}

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

// A list without a default picture gets an empty path, not the bare system folder.
QString defaultPicturePath(const ReferenceTable& table) {
    if (!table.defaultPicture)
        return {};
    return systemFolder() + latin(table.defaultPicture);
}

// The description is completed for every list. Contact and address are completed only where the
// table has them, and the picture only where it has a picture column.
void completeRecord(const ReferenceTable& table, ReferenceRecord& record) {
    if (table.tpColumn) {
        completeIfEmpty(record.tp, latin(records::kNoData));
        completeIfEmpty(record.address, latin(records::kNoData));
    }
    completeIfEmpty(record.description, latin(records::kNone));
    if (table.hasPicture())
        completeIfEmpty(record.picture, defaultPicturePath(table));
}

SqlStatement inUseStatement(const ReferenceTable& table, const QString& name) {
    // Each column gets an EXISTS of its own: an OR inside one WHERE can make
    // the database read the whole book table instead of two indexes.
    QStringList tests;
    QVariantList values;
    // For authors this yields two EXISTS tests joined by OR, with the name bound twice, one value
    // per placeholder. A null second column is skipped.
    for (const char* column : table.bookColumns) {
        if (!column)
            continue;
        tests
            << QStringLiteral("EXISTS (SELECT 1 FROM tblBookData WHERE %1 = ?)").arg(latin(column));
        values << name;
    }
    return SqlStatement(QStringLiteral("SELECT ") + tests.join(QStringLiteral(" OR ")), values);
}

QStringList ReferenceList::columns() const {
    // This order (name, contact, address, description, picture) must match values() and the
    // positional reads in read().
    QStringList result{latin(table_.nameColumn)};
    if (table_.tpColumn)
        result << latin(table_.tpColumn) << latin(table_.addressColumn);
    result << latin(table_.descriptionColumn);
    if (table_.hasPicture())
        result << latin(table_.pictureColumn);
    return result;
}

QVariantList ReferenceList::values(const ReferenceRecord& record) const {
    // Same order and same skips as columns(), so the nth value binds to the nth column.
    QVariantList result{record.name};
    if (table_.tpColumn)
        result << record.tp << record.address;
    result << record.description;
    if (table_.hasPicture())
        result << record.picture;
    return result;
}

QStringList ReferenceList::names() const {
    // In the order the records were stored, as the whole table reads; the
    // name's index alone would hand them over sorted.
    Query query(connection_, SqlStatement(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                              .arg(latin(table_.nameColumn), latin(table_.table))));
    QStringList result;
    while (query.next())
        result << query.text(0);
    return result;
}

std::optional<ReferenceRecord> ReferenceList::read(const QString& name) const {
    Query query(connection_,
                SqlStatement(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                                 .arg(columns().join(QStringLiteral(", ")), latin(table_.table),
                                      latin(table_.nameColumn)),
                             {name}));
    // No row of that name gives nothing. With several rows, ORDER BY rowid LIMIT 1 picks the
    // earliest stored one.
    if (!query.next())
        return std::nullopt;
    ReferenceRecord record;
    // The index walks the columns in the order columns() lists them, skipping the same absent
    // ones.
    int column = 0;
    record.name = query.text(column++);
    if (table_.tpColumn) {
        record.tp = query.text(column++);
        record.address = query.text(column++);
    }
    record.description = query.text(column++);
    if (table_.hasPicture())
        record.picture = query.text(column++);
    return record;
}

bool ReferenceList::rewrite(const QString& name, const ReferenceRecord& record) {
    QStringList assignments;
    for (const QString& column : columns())
        assignments << column + QStringLiteral(" = ?");
    QVariantList bound = values(record);
    // The name goes last because it fills the subquery's placeholder, which comes after the SET
    // values.
    bound << name;
    // One statement finds and writes the row, so a failure leaves the
    // record as it was.
    connection_.execute(
        SqlStatement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = "
                                    "(SELECT rowid FROM %1 WHERE %3 = ? ORDER BY rowid LIMIT 1)")
                         .arg(latin(table_.table), assignments.join(QStringLiteral(", ")),
                              latin(table_.nameColumn)),
                     bound));
    // changes() counts the rows the UPDATE touched, so 0 means no record had that name.
    return connection_.changes() > 0;
}

void ReferenceList::remove(const QString& name) {
    // Unlike rewrite, this removes every record of the name, not only the first.
    connection_.execute(SqlStatement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                         .arg(latin(table_.table), latin(table_.nameColumn)),
                                     {name}));
}

bool ReferenceList::inUse(const QString& name) const {
    Query query(connection_, inUseStatement(table_, name));
    return query.next() && query.int64(0) != 0;
}

bool ReferenceList::exists(const QString& name) const {
    Query query(connection_,
                SqlStatement(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)")
                                 .arg(latin(table_.table), latin(table_.nameColumn)),
                             {name}));
    return query.next() && query.int64(0) != 0;
}

void ReferenceList::insert(const ReferenceRecord& record) {
    const QStringList names = columns();
    QStringList marks;
    // One placeholder per column: two for categories, five for authors and publishers.
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    connection_.execute(SqlStatement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(latin(table_.table), names.join(QStringLiteral(", ")),
                                              marks.join(QStringLiteral(", "))),
                                     values(record)));
}

void ReferenceList::addIfMissing(const ReferenceRecord& record) {
    // The check and the insert are two statements, so they act as one step only inside a caller's
    // transaction, as in AddBookData.
    if (!exists(record.name))
        insert(record);
}

} // namespace tome::refs
