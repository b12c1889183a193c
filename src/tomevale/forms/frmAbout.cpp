#include "forms/frmAbout.h"

#include "ui/Style.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

using namespace tome::ui;

namespace tome::forms {

frmAbout::frmAbout() : ChildForm(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(twSize(8550, 4920));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    centreOnScreen(this);
}

void frmAbout::Form_Click() {
    close();
}

void frmAbout::paintEvent(QPaintEvent*) {
    static const QPixmap picture(QStringLiteral(":/ui/about.png"));
    QPainter painter(this);
    if (picture.isNull())
        painter.fillRect(rect(), kBackground);
    else
        painter.drawPixmap(rect(), picture);
}

// A click is a press and a release of the left button on the window.
void frmAbout::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        Form_Click();
}

// The box has no button: without these keys a keyboard alone could never
// close it and get the main window back.
void frmAbout::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        Form_Click();
        return;
    default:
        ChildForm::keyPressEvent(event);
    }
}

} // namespace tome::forms
