/*
 * Makes Enter press a window's default button through an event filter on the window and on chosen
 * multi-line boxes. Key presses on the window arrive there only when the focused widget ignored
 * them. In a watched multi-line box the filter sees Enter before the box does, so it clicks the
 * button unless Shift or Ctrl asks for a new line.
 */
#include "forms/DefaultButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace tome::forms {

namespace {

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

class DefaultButtonFilter : public QObject {
public:
    // The filter is a child of the window, so it is deleted along with the window.
    DefaultButtonFilter(QWidget* window, QPushButton* button) : QObject(window), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isEnter(key))
            return false;
        if (auto* box = qobject_cast<QPlainTextEdit*>(watched)) {
            // Either modifier makes a new line; plain Enter falls through and presses the button.
            if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
                box->insertPlainText(QStringLiteral("\n"));
                return true;
            }
        }
        // Reaches the window only when the widget with the focus left the
        // key alone (a one-line box does; a button presses itself).
        if (button_ && button_->isEnabled())
            button_->click();
        // Enter is swallowed even when the button is disabled, so it never reaches the box or the
        // window as a key.
        return true;
    }

private:
    // Tracks the button so the filter does nothing once the button has been deleted.
    QPointer<QPushButton> button_;
};

} // namespace

void setDefaultButton(QWidget* window, QPushButton* button,
                      const QList<QPlainTextEdit*>& multiLineBoxes) {
    button->setDefault(true);
    auto* filter = new DefaultButtonFilter(window, button);
    window->installEventFilter(filter);
    for (QPlainTextEdit* box : multiLineBoxes)
        box->installEventFilter(filter);
}

} // namespace tome::forms
