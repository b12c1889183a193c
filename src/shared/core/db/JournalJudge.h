#pragma once

#include <QString>

namespace tome::catalogue {

// Throws DbError unless the hot journal beside the database, if there is
// one, may be played back onto it. Opening the database plays it back
// before anything can be checked, and a journal of another state of the
// same catalogue (a backup copied over it by hand, a copy of the folder)
// has its salt and its key: played back over a state it was not taken
// from, it mixes two states' pages into a damaged catalogue.
//
// A journal is taken from the file's own state when a change began, and
// holds page 1 (the change counter, which the change rewrites). So it is
// played back when its page 1, decrypted, is the file's page 1: the change
// had not reached page 1, and the file is in the state the journal was
// taken from. Otherwise the catalogue as the playback would leave it is
// read, without writing a byte, and must be whole and a catalogue
// (integrity_check and the catalogue check) before it is played back: a
// change cut short after it wrote page 1 leaves exactly such a journal.
enum class JournalVerdict {
    NoHotJournal,
    // Page 1 as the journal would put it back is the file's: played back.
    FirstPageUnchanged,
    // The catalogue the playback would leave was read and is sound.
    PlaybackSound,
    Refused,
};
struct JournalJudgement {
    JournalVerdict verdict;
    QString cause; // why it is refused, naming the journal
};
JournalJudgement judgeHotJournal(const QString& database, const QString& password);

// Throws DbError with the cause when the judgement refuses the journal.
void refuseJournalNotItsOwn(const QString& database, const QString& password);

} // namespace tome::catalogue
