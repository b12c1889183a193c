/*
 * Finds a form's controls by object name, searching all its descendants, and reads, fills or
 * clicks them. Every lookup passes through child(), which ends the test with qFatal when no
 * control has that name or the one found is of another class, so a renamed control fails loudly
 * instead of giving null.
 */
#pragma once

// Drives a window through its named controls, as the user would.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace drive {

template <class T> T* child(QWidget* form, const char* name) {
    T* widget = form->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Tries the control classes in turn and takes the first that matches; a control of any other class
// ends the test.
inline QString text(QWidget* form, const char* name) {
    QWidget* w = child<QWidget>(form, name);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        return box->toPlainText();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    qFatal("no text in %s", name);
}

inline void type(QWidget* form, const char* name, const QString& value) {
    QWidget* w = child<QWidget>(form, name);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(value);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        box->setPlainText(value);
    else
        qFatal("cannot type into %s", name);
}

inline void click(QWidget* form, const char* name) {
    // Only a QPushButton is accepted, and QTest sends it a left mouse button press and release.
    QTest::mouseClick(child<QPushButton>(form, name), Qt::LeftButton);
}

inline bool enabled(QWidget* form, const char* name) {
    return child<QWidget>(form, name)->isEnabled();
}

} // namespace drive
