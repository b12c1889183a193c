#include "Keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QtTest>
#include <QWindow>

QString focusedControl() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return {};
    QWidget* parent = focused->parentWidget();
    if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent))
        focused = parent;
    return focused->objectName();
}

QStringList tabWalk(int presses, bool backwards) {
    QStringList landed;
    for (int i = 0; i < presses; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        if (backwards)
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(focused, Qt::Key_Tab);
        // A focus wrap moves the focus once Qt has finished its own change.
        QTest::qWait(1);
        landed << focusedControl();
    }
    return landed;
}

namespace {

// Notes when a window is told that it has become the active one.
class ActivationWatch : public QObject {
public:
    explicit ActivationWatch(QWidget* window) : window_(window) {
        window->installEventFilter(this);
    }
    ~ActivationWatch() override { window_->removeEventFilter(this); }
    bool arrived() const { return arrived_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowActivate)
            arrived_ = true;
        return false;
    }

private:
    QWidget* window_;
    bool arrived_ = false;
};

} // namespace

QWidget* activateAsClicked(QWidget* window) {
    window = window->window();
    ActivationWatch watch(window);
    window->activateWindow();
    if (!QTest::qWaitFor([&] { return watch.arrived(); }))
        return nullptr;
    // Whatever the program does about it takes a few turns of the event loop.
    QTest::qWait(50);
    return QApplication::activeWindow();
}

void typeIntoFocusedWindow(const QString& text) {
    for (const QChar c : text) {
        if (QWindow* focused = QGuiApplication::focusWindow())
            QTest::keyClick(focused, c.toLatin1());
    }
}
