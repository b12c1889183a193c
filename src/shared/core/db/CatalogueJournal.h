#pragma once

#include <QString>

// The rollback journal SQLite keeps beside the catalogue while a change is
// under way ("Data_Main.mdb-journal"), and the one a restore moves aside.
namespace tome::catalogue {

struct JournalPlayback;

QString journalPath(const QString& database);

// Whether the journal beside the database would be played back when the
// database is next opened, by SQLite's own rule: it exists, is not empty
// and starts with the journal's header. A journal whose header is zeroed
// (a change that ended, or one that had not yet written a page of the
// database) is passed over by SQLite, and so here.
bool hasHotJournal(const QString& database);

// The page size a hot journal's header gives (the size the catalogue was
// changed with), or 0 when there is no hot journal.
int hotJournalPageSize(const QString& database);

// Whose the hot journal beside the database is. Every change the catalogue
// program makes puts page 1 into the journal before a page of the catalogue
// is written (the change counter at the commit, the page count or the free
// list when a change grows or frees pages), and page 1 starts with the
// catalogue's salt, the same in every copy of that catalogue. So a journal is
// the catalogue's own when SQLite would put back page 1 from it, with the
// catalogue's salt. Another salt is another catalogue's journal, which played
// back would overwrite the catalogue with pages it cannot read and cut or
// grow it to the other's size. A journal from which SQLite would put back no
// page 1 (a record before it torn, or a change made by some other program
// that wrote pages before page 1) cannot be shown to be the catalogue's.
enum class JournalOwner { NoHotJournal, ThisCatalogue, AnotherCatalogue, Unproven };
JournalOwner hotJournalOwner(const QString& database);
// The same, for the journal's playback already read.
JournalOwner ownerOf(const JournalPlayback& playback, const QString& database);

// The name a restore gives the replaced catalogue's journal while it puts
// the new file in place. It names the replaced file by its first page, so
// that a restore cut short can tell whether the catalogue was replaced, also
// in a copy of the folder. A backup of the same catalogue taken earlier has
// the same key and salt but not the same first page.
QString asideJournalPath(const QString& database);

// Whether a restore under way holds the database's journal aside (see
// JournalHold): the catalogue it replaces may be half-changed meanwhile.
bool restoreUnderWay(const QString& database);

// Settles what a restore cut short left behind: a journal moved aside goes
// back beside its catalogue when that catalogue was not replaced, and is
// removed when it was; a copy named for the rename ("Data_Main.mdb.staged0")
// is removed. Only those exact names, in their own letter case, are
// touched: a file whose name merely looks like one is the user's. What a
// running restore holds (JournalHold, StagedCopy) is passed over: that
// restore is not cut short. Run at the start of every program before the
// catalogue is opened or copied. Throws DbError when a journal that belongs
// to the catalogue cannot be put back.
void settleInterruptedRestore(const QString& database);

// Holds a journal locked while it lives, through any rename. A restore holds
// the journal it moves aside from before the move until the new file is in
// place (or the journal back): another program's start would otherwise take
// it for one cut short and put it back beside the new catalogue. A file
// that is not there is not held. Never fails; the lock waits for a settling
// that holds the journal at that moment.
class JournalHold {
public:
    explicit JournalHold(const QString& journal);
    ~JournalHold();
    JournalHold(const JournalHold&) = delete;
    JournalHold& operator=(const JournalHold&) = delete;

private:
    int fd_ = -1;
};

} // namespace tome::catalogue
