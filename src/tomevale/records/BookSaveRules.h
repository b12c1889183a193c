#pragma once

#include "db/SharedRecordset.h"
#include "records/BookEntry.h"
#include "records/Placeholders.h"

namespace tome::records {

// The rules both book forms apply when a book is saved. The forms differ
// only in the points of BookRules; everything else, every message and every
// placeholder, is shared. Lookups and writes go through the shared
// recordset the caller hands in, the names added on its connection.

enum class BookStore {
    InsertNew,       // a new record under the proposed number, then the counter
    RewriteExisting, // the record of the form's book number
};

struct BookRules {
    // The lend person box gets "(None)" too (only the detail form has it).
    bool completesLendPerson;
    // The book's own unchanged name and ISBN never count as duplicates.
    bool exemptsOriginalValues;
    BookStore store;
};

inline constexpr BookRules kAddBookRules{false, false, BookStore::InsertNew};
inline constexpr BookRules kBookDataRules{true, true, BookStore::RewriteExisting};

// What a save needs from the window it runs for: its boxes, and the user's
// answers. The rules decide every text and when it is shown; the window
// only shows it, so the rules run without one.
class SaveView {
public:
    virtual ~SaveView() = default;
    // The placeholders have been written into the entry: show them in the
    // boxes, where the user sees them whatever follows.
    virtual void showEntry(const BookEntry& entry) = 0;
    virtual void focusBookName() = 0;
    // A warning the user acknowledges (exclamation icon, OK).
    virtual void warn(const QString& text) = 0;
    // Whether to go on with a duplicate (exclamation icon, Yes and No, Yes
    // the default); true for Yes.
    virtual bool confirmDuplicate(const QString& question) = 0;
    // What was stored (information icon, OK).
    virtual void reportStored(const QString& text) = 0;
};

enum class SaveOutcome {
    Refused,     // no book name: warned, nothing looked up or stored
    Declined,    // a duplicate question answered No: nothing stored
    Stored,      // the book and its names are stored, the success shown
    BookMissing, // the detail form's book is gone: nothing stored, nothing shown
};

// Refuses a nameless book, completes the empty boxes, asks about a duplicate
// name or else a duplicate ISBN, then stores the book (AddBookData).
SaveOutcome SaveBookData(tome::SharedRecordset db, BookEntry& entry, const BookRules& rules,
                         const OriginalValues& original, SaveView& view);

// False when the book name is empty (nothing else is touched); otherwise
// writes the placeholders into the empty boxes and gives true.
bool FieldCheck(BookEntry& entry, const BookRules& rules);
// Whether the book name counts as a duplicate.
bool CheckBookName(tome::SharedRecordset db, const BookEntry& entry, const BookRules& rules,
                   const OriginalValues& original);
// Whether the ISBN counts as a duplicate; "Unknown" never does.
bool CheckISBN(tome::SharedRecordset db, const BookEntry& entry, const BookRules& rules,
               const OriginalValues& original);

// Add the names the book refers to when their tables lack them.
void AddAuthor(tome::Connection& connection, const BookEntry& entry);
void AddPublisher(tome::Connection& connection, const BookEntry& entry);
void AddCategory(tome::Connection& connection, const BookEntry& entry);

// Stores the book as the rules say (a new record and the counter, or the
// existing record), with its names, in one transaction, then reports it
// through the view.
SaveOutcome AddBookData(tome::SharedRecordset db, const BookEntry& entry, const BookRules& rules,
                        SaveView& view);

} // namespace tome::records
