#pragma once

#include "tools/ToolWindow.h"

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
