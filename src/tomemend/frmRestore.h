#pragma once

#include "tools/ToolWindow.h"

class QApplication;
class QFrame;
class QLabel;

// The restore tool's window: "Restore Now", after a warning, puts a backup
// file in place of the catalogue.
class frmRestore : public tome::tools::ToolWindow {
    Q_OBJECT
public:
    frmRestore();

    void cmdRestore_Click();

private:
    QFrame* Line1;
    QLabel* Label2;
};

// What the program sets up before its window opens, "Restore Tool" being the
// title of its message boxes.
void setUpRestoreTool(QApplication& app);
