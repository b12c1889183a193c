#include "forms/WindowRule.h"

#include "app/HandlerGuard.h"
#include "forms/ChildForm.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tome::ui {

void openChild(QWidget* opener, ChildForm* child, OpenOrder order, std::function<void()> onReturn) {
    // Disabling the opener takes the focus off its controls; the user comes
    // back to the control that opened the child.
    QPointer<QWidget> focus = opener->window()->focusWidget();
    QObject::connect(child, &ChildForm::handedBack, opener,
                     [opener, focus, onReturn = std::move(onReturn)] {
                         opener->setEnabled(true);
                         if (focus && focus->isEnabled())
                             focus->setFocus(Qt::OtherFocusReason);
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
