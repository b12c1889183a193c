#pragma once

#include "tools/ToolWindow.h"

// The backup tool's window: "Backup Now" copies the catalogue to a backup
// file the user names.
class frmBackup : public tome::tools::ToolWindow {
    Q_OBJECT
public:
    frmBackup();

    void cmdBackup_Click();
};
