#pragma once

class QWidget;

namespace tome::ui {

enum class OpenOrder { ShowThenDisable, DisableThenShow };

// A window opens a child window by disabling itself and showing the child
// modeless; the child re-enables its opener when it unloads. The child stays
// above its opener without being its child object, so disabling the opener
// never disables the child.
void openChild(QWidget* opener, QWidget* child, OpenOrder order);

} // namespace tome::ui
