#include "forms/ChildForm.h"

#include "forms/HandlerGuard.h"
#include "forms/WindowRule.h"

#include <QCloseEvent>
#include <QWindow>

namespace tome::forms {

ChildForm::ChildForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void ChildForm::handOverTo(ChildForm* next) {
    if (!isEnabled() || unloaded_ || !next)
        return;
    next_ = next;
    showAbove(next, windowHandle() ? windowHandle()->transientParent() : nullptr);
    close();
}

void ChildForm::closeEvent(QCloseEvent* event) {
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    if (unloaded_)
        return;
    unloaded_ = true;
    runGuarded([this] { Form_Unload(); });
    // A window handed over to that is already gone can never hand back, so
    // the opener gets control back here rather than staying disabled.
    if (next_ && !next_->unloaded())
        emit handedOver(next_);
    else
        emit handedBack();
}

} // namespace tome::forms
