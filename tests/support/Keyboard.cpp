#include "Keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QtTest>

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
