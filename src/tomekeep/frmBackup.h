#pragma once

#include "tools/ToolWindow.h"

class QApplication;

// The backup tool's window: "Backup Now" copies the catalogue to a backup
// file the user names.
class frmBackup : public tome::tools::ToolWindow {
    Q_OBJECT
public:
    frmBackup();

    void cmdBackup_Click();
};

// What the program sets up before its window opens, "Backup Tool" being the
// title of its message boxes.
void setUpBackupTool(QApplication& app);
