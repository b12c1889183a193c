#pragma once

#include "db/SqlStatement.h"

#include <array>
#include <optional>
#include <QString>
#include <QStringList>

namespace tome {
class Connection;
}

namespace tome::refs {

// What sets the three reference lists (categories, authors, publishers)
// apart; everything else about them is shared.
struct ReferenceTable {
    const char* table;
    const char* nameColumn;
    // Contact number and address: authors and publishers only (else null).
    const char* tpColumn;
    const char* addressColumn;
    const char* descriptionColumn;
    // The picture's full path, and the default picture's file in the System
    // folder: authors and publishers only (else null).
    const char* pictureColumn;
    const char* defaultPicture;
    // The book columns that name a record of this list; the record is in
    // use while any book names it in any of them.
    std::array<const char*, 2> bookColumns;

    // What the windows say about a record of this list.
    const char* noNameOnUpdate;
    const char* noNameOnAdd;
    const char* updated;
    const char* deleteQuestion;
    const char* deleteRefused;

    bool hasPicture() const { return pictureColumn != nullptr; }
};

extern const ReferenceTable kCategories;
extern const ReferenceTable kAuthors;
extern const ReferenceTable kPublishers;

// One record as the windows show it; the fields a list lacks stay empty.
struct ReferenceRecord {
    QString name;
    QString tp;
    QString address;
    QString description;
    QString picture;
};

// The default picture's full path under the application folder; empty for
// a list without pictures.
QString defaultPicturePath(const ReferenceTable& table);

// Puts the placeholders into the empty fields, in the order the windows
// fill their boxes: contact number, address, description, picture.
void completeRecord(const ReferenceTable& table, ReferenceRecord& record);

// Whether any book names `name` (compared as the database compares text).
// One indexed lookup per book column, each stopping at the first book.
SqlStatement inUseStatement(const ReferenceTable& table, const QString& name);

// The records of one reference list. Every value is bound, so a name with a
// quote is found, stored and deleted like any other.
class ReferenceList {
public:
    ReferenceList(Connection& connection, const ReferenceTable& table)
        : connection_(connection), table_(table) {}

    // Every name, in the order the database keeps the records.
    QStringList names() const;
    // The first record of that name, if any.
    std::optional<ReferenceRecord> read(const QString& name) const;
    // Rewrites every column of the first record named `name` from `record`;
    // false when there is none (nothing is written).
    bool rewrite(const QString& name, const ReferenceRecord& record);
    // Deletes every record of that name.
    void remove(const QString& name);
    bool inUse(const QString& name) const;
    bool exists(const QString& name) const;
    // Adds a record with every column from `record`, as it stands.
    void insert(const ReferenceRecord& record);
    // Adds the record when the list has no record of its name.
    void addIfMissing(const ReferenceRecord& record);

private:
    QStringList columns() const;
    QVariantList values(const ReferenceRecord& record) const;

    Connection& connection_;
    const ReferenceTable& table_;
};

} // namespace tome::refs
