#include "forms/WindowRule.h"

#include "app/HandlerGuard.h"
#include "forms/ChildForm.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tome::ui {

void openChild(QWidget* opener, ChildForm* child, OpenOrder order, std::function<void()> onReturn) {
    QObject::connect(child, &ChildForm::handedBack, opener,
                     [opener, onReturn = std::move(onReturn)] {
                         opener->setEnabled(true);
                         if (onReturn)
                             runGuarded(onReturn);
                     });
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
