#pragma once

class QWidget;

namespace tome::tools {

inline constexpr const char* kBackupFilter = "Backup Files (*.bdb)|*.bdb";

// One press of "Backup Now": the reminder about the pictures, the save
// dialog, the copy of the catalogue to the chosen file with the window busy,
// then "Backup completed!". Any failure from the dialog on shows the backup
// tool's error box and ends the program.
void backupNow(QWidget* window);

// One press of "Restore Now": the warning, and after Yes the open dialog,
// the copy of the chosen file over the catalogue with the window busy,
// "Restore completed!" and the installation record; a cancelled dialog
// still writes the record. A chosen file that is no sound catalogue for the
// password, or a running catalogue program, takes the error path with
// nothing replaced. Any failure after Yes shows the restore tool's
// error box and ends the program, with no record written by the press.
void restoreNow(QWidget* window);

} // namespace tome::tools
