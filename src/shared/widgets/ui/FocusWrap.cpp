#include "ui/FocusWrap.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tome::ui {

namespace {

class FocusWrapFilter : public QObject {
public:
    FocusWrapFilter(QWidget* button, QWidget* first) : QObject(button), first_(first) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason) {
            // Moved after Qt has finished its own focus change; a field that
            // cannot take the focus just keeps it where Qt put it.
            QPointer<QWidget> first = first_;
            QTimer::singleShot(0, first, [first] {
                if (first && first->isEnabled() && first->isVisible())
                    first->setFocus(Qt::TabFocusReason);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> first_;
};

} // namespace

void installFocusWrap(QWidget* lastButton, QWidget* firstField) {
    lastButton->installEventFilter(new FocusWrapFilter(lastButton, firstField));
    QWidget::setTabOrder(lastButton, firstField);
}

} // namespace tome::ui
