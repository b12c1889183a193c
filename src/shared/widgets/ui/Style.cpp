/*
 * Sets the program font and gives windows the catalogue's look: a background colour, a fixed
 * dialog frame, and placement centred on the screen or on the owning window.
 */
#include "ui/Style.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tome::ui {

QFont dialogFont() {
    QFont font(QStringLiteral("Calibri"));
    font.setPointSizeF(9.75);
    return font;
}

void applyApplicationStyle(QApplication& app) {
    // The substitution lets Qt use Carlito when Calibri cannot be found.
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
    app.setFont(dialogFont());
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // With auto fill on, the widget paints its palette's Window colour behind itself.
    widget->setAutoFillBackground(true);
}

void makeFixedDialog(QWidget* window, const QSize& clientSize, bool inTaskbar) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    // The Dialog flag is added only for windows kept out of the taskbar.
    if (!inTaskbar)
        flags |= Qt::Dialog;
    window->setWindowFlags(flags);
    window->setFixedSize(clientSize);
}

void centreOnScreen(QWidget* window) {
    // Falls back to the primary screen, and does nothing when there is no screen at all.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry, title bar included, is what gets centred.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreOnOwner(QWidget* window) {
    const QWindow* handle = window->windowHandle();
    const QWindow* owner = handle ? handle->transientParent() : nullptr;
    const QScreen* screen = owner ? owner->screen() : nullptr;
    // A window with no owner, or an owner on no screen, is centred on the screen instead.
    if (!owner || !screen) {
        centreOnScreen(window);
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    const QRect room = screen->availableGeometry();
    // These are the last top-left positions that keep the frame inside the available area, and
    // qMax pins a frame larger than the area to its left or top edge. For example, with the area
    // starting at 0 and 1920 wide and a frame 400 wide, lastLeft is 1520, so a frame whose centred
    // left would be 1600 is moved to 1520.
    const int lastLeft = qMax(room.left(), room.left() + room.width() - frame.width());
    const int lastTop = qMax(room.top(), room.top() + room.height() - frame.height());
    frame.moveTopLeft(QPoint(qBound(room.left(), frame.left(), lastLeft),
                             qBound(room.top(), frame.top(), lastTop)));
    window->move(frame.topLeft());
}

} // namespace tome::ui
