#include "forms/WindowRule.h"

#include "forms/ChildForm.h"
#include "forms/HandlerGuard.h"

#include <memory>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tome::forms {

namespace {

// A window disabled by the child it opened still takes activation from the
// window manager (a click on it, the window list), and the child would lose
// the keyboard until clicked. So activating such a window activates its
// child instead, as Windows does for a window its owned window disabled;
// down a chain of openers (main window, book form, rename dialog) the last
// enabled window.
class ActivationPass : public QObject {
public:
    // The window's pass, made on first use; it goes with the window.
    static ActivationPass* of(QWidget* window) {
        if (auto* pass = find(window))
            return pass;
        return new ActivationPass(window);
    }

    // The window that takes activation while `window_` is disabled; none
    // once the child has handed back.
    void passTo(QWidget* child) { child_ = child; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowActivate && !window_->isEnabled())
            // Qt finishes its own change of the active window first.
            QTimer::singleShot(0, this, [this] { passOn(); });
        return false;
    }

private:
    explicit ActivationPass(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

    static ActivationPass* find(QWidget* window) {
        // Without a meta-object of its own, a pass is told by its C++ type.
        for (QObject* child : window->children())
            if (auto* pass = dynamic_cast<ActivationPass*>(child))
                return pass;
        return nullptr;
    }

    void passOn() {
        // The user may have gone elsewhere meanwhile, or the child handed back.
        if (window_->isEnabled() || QApplication::activeWindow() != window_)
            return;
        QWidget* target = child_;
        while (target && !target->isEnabled()) {
            const ActivationPass* next = find(target);
            if (!next || !next->child_)
                return;
            target = next->child_;
        }
        if (!target || !target->isVisible())
            return;
        target->raise();
        target->activateWindow();
    }

    QWidget* window_;
    QPointer<QWidget> child_;
};

// What the opener does when control comes back to it.
struct Return {
    // Disabling the opener takes the focus off its controls; the user comes
    // back to the control that opened the child.
    QPointer<QWidget> focus;
    std::function<void()> onReturn;
    QPointer<ActivationPass> pass;
};

void awaitReturn(QWidget* opener, ChildForm* child, std::shared_ptr<const Return> back) {
    if (back->pass)
        back->pass->passTo(child);
    QObject::connect(child, &ChildForm::handedBack, opener, [opener, back] {
        if (back->pass)
            back->pass->passTo(nullptr);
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
    QWidget* window = opener->window();
    awaitReturn(opener, child,
                std::make_shared<const Return>(Return{window->focusWidget(), std::move(onReturn),
                                                      ActivationPass::of(window)}));
    if (order == OpenOrder::DisableThenShow)
        opener->setEnabled(false);
    showAbove(child, window->windowHandle());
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

} // namespace tome::forms
