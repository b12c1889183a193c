#pragma once

class QWidget;

namespace tome::ui {

// Tabbing past a window's last button starts again at its first field.
void installFocusWrap(QWidget* lastButton, QWidget* firstField);

} // namespace tome::ui
