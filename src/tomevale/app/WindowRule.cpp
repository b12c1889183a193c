#include "app/WindowRule.h"

#include <QWidget>
#include <QWindow>

namespace tome::ui {

void openChild(QWidget* opener, QWidget* child, OpenOrder order) {
    if (order == OpenOrder::DisableThenShow)
        opener->setEnabled(false);
    child->winId(); // makes the native window so that it can stay above its opener
    if (QWindow* window = child->windowHandle())
        window->setTransientParent(opener->window()->windowHandle());
    child->show();
    child->raise();
    child->activateWindow();
    if (order == OpenOrder::ShowThenDisable)
        opener->setEnabled(false);
}

} // namespace tome::ui
