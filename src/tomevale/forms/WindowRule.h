#pragma once

#include <functional>

class QWidget;
class QWindow;

namespace tome::forms {

class ChildForm;

enum class OpenOrder { ShowThenDisable, DisableThenShow };

// A window opens a child window by disabling itself and showing the child
// modeless; when the child hands control back, the opener is enabled again
// and then runs `onReturn` (a reload, for instance). A child that hands over
// to a window of its own (the help menu to the about box) passes this on:
// the opener waits for that window instead. The child stays above its opener
// without being its child object, so disabling the opener never disables the
// child. While the opener is disabled, activating it activates the child (or
// the last enabled window down the chain of windows opened from it), so the
// keyboard stays with the window the user works in.
void openChild(QWidget* opener, ChildForm* child, OpenOrder order,
               std::function<void()> onReturn = {});

// The same rule with the child shown modal: it takes all input of the
// program, and the caller waits here until the child has handed control back
// (by then the opener is enabled again).
void openModal(QWidget* opener, ChildForm* child, OpenOrder order);

// Shows a window modeless, in front and active, kept above `owner` (a
// window that stays disabled while it is open) when one is given.
void showAbove(QWidget* window, QWindow* owner);

} // namespace tome::forms
