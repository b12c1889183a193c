#include "forms/WindowRule.h"

#include "app/HandlerGuard.h"
#include "forms/ChildForm.h"

#include <memory>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tome::ui {

namespace {

// What the opener does when control comes back to it.
struct Return {
    // Disabling the opener takes the focus off its controls; the user comes
    // back to the control that opened the child.
    QPointer<QWidget> focus;
    std::function<void()> onReturn;
};

void awaitReturn(QWidget* opener, ChildForm* child, std::shared_ptr<const Return> back) {
    QObject::connect(child, &ChildForm::handedBack, opener, [opener, back] {
        opener->setEnabled(true);
        if (back->focus && back->focus->isEnabled())
            back->focus->setFocus(Qt::OtherFocusReason);
        if (back->onReturn)
            runGuarded(back->onReturn);
    });
    QObject::connect(child, &ChildForm::handedOver, opener,
                     [opener, back](ChildForm* next) { awaitReturn(opener, next, back); });
}

} // namespace

void openChild(QWidget* opener, ChildForm* child, OpenOrder order, std::function<void()> onReturn) {
    awaitReturn(opener, child,
                std::make_shared<const Return>(
                    Return{opener->window()->focusWidget(), std::move(onReturn)}));
    if (order == OpenOrder::DisableThenShow)
        opener->setEnabled(false);
    showAbove(child, opener->window()->windowHandle());
    if (order == OpenOrder::ShowThenDisable)
        opener->setEnabled(false);
}

void openModal(QWidget* opener, ChildForm* child, OpenOrder order) {
    QEventLoop wait;
    bool back = false;
    QObject::connect(child, &ChildForm::handedBack, &wait, [&] {
        back = true;
        wait.quit();
    });
    child->setWindowModality(Qt::ApplicationModal);
    openChild(opener, child, order);
    if (!back && !child->unloaded())
        wait.exec(QEventLoop::DialogExec);
}

void showAbove(QWidget* window, QWindow* owner) {
    window->winId(); // makes the native window so that it can stay above its owner
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(owner);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace tome::ui
