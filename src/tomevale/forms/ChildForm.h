#pragma once

#include <QPointer>
#include <QWidget>

namespace tome::forms {

// A window that another window opens under the window-opening rule. It hands
// control back to its opener by a signal when it unloads; the opener decides
// what that means (enable itself, reload its list). While the window is
// disabled (it has opened a child of its own), it refuses to close: the
// close box or the window manager's close key would otherwise end it
// underneath its child and drop what was typed.
class ChildForm : public QWidget {
    Q_OBJECT
public:
    // Whether the window has unloaded (it is then deleted once control
    // returns to the event loop).
    bool unloaded() const { return unloaded_; }

signals:
    // The window has unloaded: its opener gets control back.
    void handedBack();
    // The window has unloaded in favour of `next`, a window it opened in its
    // place: the opener gets control back only when `next` hands back.
    void handedOver(ChildForm* next);

protected:
    explicit ChildForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Shows `next` above this window's opener and unloads in its favour.
    void handOverTo(ChildForm* next);

    // Runs once, when the window unloads, before the opener is handed back.
    virtual void Form_Unload() {}

    void closeEvent(QCloseEvent* event) override;

private:
    bool unloaded_ = false;
    QPointer<ChildForm> next_;
};

} // namespace tome::forms
