#pragma once

#include <QString>

namespace tome::records {

// The boxes of a book form as the save rules and the book record see them:
// each text exactly as it stands in its box (a combo box's shown text,
// whether typed or picked).
struct BookEntry {
    QString bookNo;
    QString isbn;
    QString bookName;
    QString category;
    QString author;
    QString translator;
    QString publisher;
    QString notes;
    bool mine = false;
    bool read = false;
    // Lend details; only the detail form shows and stores them.
    bool lent = false;
    QString lendPerson;
    // The dates as stored ("yyyy-MM-dd").
    QString lendDate;
    QString reciveDate;
};

// The name and ISBN of the book as the detail form read them when it opened.
struct OriginalValues {
    QString bookName;
    QString isbn;
};

} // namespace tome::records
