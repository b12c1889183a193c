#include "forms/ChildForm.h"

#include "app/HandlerGuard.h"

#include <QCloseEvent>

ChildForm::ChildForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setAttribute(Qt::WA_DeleteOnClose);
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
    emit handedBack();
}
