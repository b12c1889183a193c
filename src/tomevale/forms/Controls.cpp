/*
 * Creates the catalogue's standard controls and a few helpers around them. Each factory builds its
 * widget on the given parent, then names and places it through one shared helper before adding its
 * own settings. The other helpers change boxes that already exist, or run the shared file dialog
 * to pick one picture.
 */
#include "forms/Controls.h"

#include "platform/FileDialog.h"
#include "ui/Style.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tome::forms {

namespace {

// Returns the same pointer it was given, so a factory can name, place and return a new widget in
// one expression.
template <class Control> Control* placed(Control* control, const char* name, const QRect& place) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

} // namespace

void setUpWindow(QWidget* window, const char* name, const char* caption) {
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(QString::fromLatin1(caption));
    window->setFont(ui::dialogFont());
    ui::setBackground(window);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    return placed(new QLabel(caption, parent), name, place);
}

QLineEdit* makeLineEdit(QWidget* parent, const char* name, const QRect& place) {
    return placed(new QLineEdit(parent), name, place);
}

QPlainTextEdit* makeTextBox(QWidget* parent, const char* name, const QRect& place) {
    auto* box = placed(new QPlainTextEdit(parent), name, place);
    // Without this, Tab would type a tab character into the box instead of moving the focus on.
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& place) {
    auto* button = placed(new QPushButton(caption, parent), name, place);
    // An auto-default button becomes the default while it has the focus, which is what lets Enter
    // press it.
    button->setAutoDefault(true);
    return button;
}

void makeReadOnly(QLineEdit* box) {
    box->setReadOnly(true);
    // Click focus still lets the user select and copy the text; only tabbing skips the box.
    box->setFocusPolicy(Qt::ClickFocus);
}

void setIfChanged(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

void setIfChanged(QPlainTextEdit* box, const QString& text) {
    if (box->toPlainText() != text)
        box->setPlainText(text);
}

QString choosePicture(CommonDialog& dialog, QWidget* parent) {
    // The previous path is cleared first, so an empty FileName afterwards can only mean nothing
    // was chosen; the filter is given as description and pattern separated by a bar.
    dialog.Flags = 0;
    dialog.FileName.clear();
    dialog.Filter = QStringLiteral("JPG Files (*.jpg)|*.jpg");
    dialog.ShowOpen(parent);
    return dialog.FileName;
}

} // namespace tome::forms
