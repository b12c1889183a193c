#pragma once

#include "db/CatalogueJournal.h"

#include <functional>
#include <QString>
#include <stdexcept>

namespace tome::tools {

// The catalogue kept changing, or stayed in the middle of a change, for the
// whole time the backup was willing to wait.
class CatalogueBusyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using catalogue::journalPath;

// How far a copy has come (`done` of `total` bytes), or, with a total of 0,
// that work goes on whose end cannot be told (a restore's check).
using Progress = std::function<void(qint64 done, qint64 total)>;

// How long a backup waits for a catalogue that is being changed.
struct BackupRetry {
    int attempts = 10;
    std::function<void()> pause;     // between attempts; by default 300 ms
    std::function<void()> afterRead; // runs once the catalogue has been read
};

// Copies the catalogue to the backup file, byte for byte, with the
// catalogue's access rights. Only a consistent catalogue is copied: not
// while a journal that SQLite would play back lies beside it (a change is
// under way, or an interrupted one awaits its roll-back) unless it is shown
// to be another catalogue's (see hotJournalOwner()), nor while a restore
// holds the catalogue's journal aside, nor while a write-ahead log beside it
// holds saves the file does not, and not a file that changed while it was
// read; each makes it wait and try again. The catalogue is read once. The
// backup file is replaced only by a complete copy. Throws FileCopyError when
// the catalogue or the backup cannot be read or written, CatalogueBusyError
// when no consistent copy could be taken. A backup file that is the
// catalogue itself is left alone.
void backupCatalogue(const QString& database, const QString& backup,
                     const BackupRetry& retry = BackupRetry(), const Progress& progress = {});

// Puts a copy of the backup file in place of the catalogue. The backup must
// be a regular file that opens with the password as a catalogue the
// programs can write, no longer than its own header says (all checked where
// it lies, before a byte is copied), and there must be room for it. The
// copy itself is then taken out of write-ahead mode if it was in it (the
// backup file is never written) and must pass SQLite's integrity_check
// (DbError otherwise): what was checked is what takes the catalogue's
// place. Nothing is replaced before the copy has been checked and is on
// the disk. A
// rollback journal left beside the replaced catalogue belongs to that file:
// the catalogue program would otherwise play it back onto the restored one,
// so it goes with the file it belonged to, moved aside only for the rename
// (settleInterruptedRestore() puts it back if the rename never came). On
// failure the old catalogue and its journal stay as they were. A backup
// file that is the catalogue itself is left alone. Throws FileCopyError or
// DbError.
void restoreCatalogue(const QString& backup, const QString& database, const QString& password,
                      const Progress& progress = {});

// Tests look at the tool while a copy is under way: the probe runs once the
// source has been read, before the target is replaced.
void setCopyProbe(std::function<void()> probe);
// Runs after each block of a copy is written, with the bytes copied so far
// and the size of the source.
void setBlockProbe(std::function<void(qint64 copied, qint64 total)> probe);
// Runs in a restore when the copy is checked and on the disk and the old
// journal is moved aside: the moment just before the rename.
void setReplaceProbe(std::function<void()> probe);

} // namespace tome::tools
