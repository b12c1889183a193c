/*
 * Builds the backup tool's window from the shared tool window's description (name, caption, icon,
 * prompt and button text) and runs a backup on each press of that button; setUpBackupTool names
 * the program Tomekeep.
 */
#include "frmBackup.h"

#include "ProgramSetUp.h"
#include "tools/ToolActions.h"

#include <QPushButton>

frmBackup::frmBackup()
    : ToolWindow({QStringLiteral("frmBackup"), QStringLiteral("Tomevale - Backup Tool"), 3135,
                  QStringLiteral(":/tomekeep/tomekeep.png"),
                  QStringLiteral("Click 'Backup Now' button to start backup."),
                  QStringLiteral("cmdBackup"), QStringLiteral("Backup Now")}) {
    connect(button(), &QPushButton::clicked, this, &frmBackup::cmdBackup_Click);
}

void frmBackup::cmdBackup_Click() {
    tome::tools::backupNow(this);
}

void setUpBackupTool(QApplication& app) {
    tome::setUpProgram(app, QStringLiteral("Tomekeep"), QStringLiteral("Backup Tool"));
}
