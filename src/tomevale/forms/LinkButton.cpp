/*
 * Shows either one of three pixmaps, stretched over the whole widget, or its text drawn as a link,
 * and passes its address to the desktop opener on each click. The pressed and hover state choose
 * the pixmap or the link colour. A flag set by the focus and mouse events decides whether the
 * focus ring is drawn.
 */
#include "forms/LinkButton.h"

#include "platform/Desktop.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tome::forms {

namespace {

// Link colour at rest; the next one while hovered or pressed; the last one for the focus ring.
const QColor kLink(31, 95, 175);
const QColor kLinkHover(20, 66, 128);
const QColor kFocus(58, 103, 163);

} // namespace

LinkButton::LinkButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    // Connected first, so the address is opened before the window's own
    // handler of the press runs (which may close the window).
    connect(this, &QAbstractButton::clicked, this, &LinkButton::openUrl);
}

void LinkButton::setUrl(const QString& url) {
    url_ = url;
    setToolTip(url);
    // An empty address gets the plain arrow cursor, and openUrl then does nothing.
    setCursor(url.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void LinkButton::setPictures(const QPixmap& normal, const QPixmap& pressed, const QPixmap& hover) {
    normal_ = normal;
    pressed_ = pressed;
    hover_ = hover;
    update();
}

QSize LinkButton::sizeHint() const {
    // deviceIndependentSize divides by the pixmap's pixel ratio: a 200 x 60 pixmap at ratio 2 asks
    // for 100 x 30.
    if (!normal_.isNull())
        return normal_.deviceIndependentSize().toSize();
    // The text's size plus 8 by 6 pixels of padding.
    return fontMetrics().size(Qt::TextShowMnemonic, text()) + QSize(8, 6);
}

void LinkButton::openUrl() {
    if (!url_.isEmpty())
        tome::desktop::open(url_);
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (normal_.isNull())
        paintLink(painter);
    else
        paintPicture(painter);
    // Only keyboard focus gets the ring. The 1-pixel inset keeps the 2-pixel pen inside the
    // widget's edge.
    if (hasFocus() && keyboardFocus_) {
        painter.setPen(QPen(kFocus, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void LinkButton::paintPicture(QPainter& painter) {
    // Pressed wins over hover; a missing pixmap falls back to the normal one.
    const QPixmap& picture = isDown() ? pressed_ : underMouse() ? hover_ : normal_;
    painter.drawPixmap(rect(), picture.isNull() ? normal_ : picture);
}

void LinkButton::paintLink(QPainter& painter) {
    const bool lit = underMouse() || isDown();
    QFont linkFont = font();
    linkFont.setUnderline(lit);
    painter.setFont(linkFont);
    painter.setPen(lit ? kLinkHover : kLink);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

void LinkButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button, as Space does.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Keypad Enter counts once its keypad modifier is masked off; with Shift or Ctrl held, the key
    // goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LinkButton::focusInEvent(QFocusEvent* event) {
    keyboardFocus_ =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void LinkButton::mousePressEvent(QMouseEvent* event) {
    keyboardFocus_ = false;
    QAbstractButton::mousePressEvent(event);
}

} // namespace tome::forms
