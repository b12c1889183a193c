#pragma once

#include <functional>

class ChildForm;
class QWidget;

namespace tome::ui {

enum class OpenOrder { ShowThenDisable, DisableThenShow };

// A window opens a child window by disabling itself and showing the child
// modeless; when the child hands control back, the opener is enabled again
// and then runs `onReturn` (a reload, for instance). The child stays above
// its opener without being its child object, so disabling the opener never
// disables the child.
void openChild(QWidget* opener, ChildForm* child, OpenOrder order,
               std::function<void()> onReturn = {});

} // namespace tome::ui
