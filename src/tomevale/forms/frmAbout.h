#pragma once

#include "forms/ChildForm.h"

namespace tome::forms {

// The about box: one picture with the program's name and version. A click
// closes it, and its unload hands the main window back.
class frmAbout : public ChildForm {
    Q_OBJECT
public:
    frmAbout();

    void Form_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace tome::forms
