/*
 * Paints the placeholder onto a white 256 x 256 pixmap from back to front: the folder's back
 * panel, then two tilted photographs, then the front panel, which covers the lower part of both
 * photographs.
 */
#include "forms/PicturePlaceholder.h"

#include <QPainter>
#include <QPainterPath>

namespace tome::forms {

namespace {

// Draws one framed photograph rotated by `angle` degrees about the frame's centre. The save and
// restore keep the rotation from reaching the next drawing.
void drawPhoto(QPainter& p, const QRectF& frame, qreal angle, const QColor& sky) {
    p.save();
    p.translate(frame.center());
    p.rotate(angle);
    const QRectF local(-frame.width() / 2, -frame.height() / 2, frame.width(), frame.height());
    p.setPen(QPen(QColor(150, 150, 150), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(local);
    // Leaves an 8-pixel white border around the sky, hills and sun.
    const QRectF picture = local.adjusted(8, 8, -8, -8);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(picture);
    QPainterPath hills;
    hills.moveTo(picture.bottomLeft());
    hills.lineTo(picture.left() + picture.width() * 0.35, picture.top() + picture.height() * 0.45);
    hills.lineTo(picture.left() + picture.width() * 0.55, picture.top() + picture.height() * 0.7);
    hills.lineTo(picture.left() + picture.width() * 0.75, picture.top() + picture.height() * 0.5);
    hills.lineTo(picture.bottomRight());
    hills.closeSubpath();
    p.setBrush(QColor(86, 150, 84));
    p.drawPath(hills);
    p.setBrush(QColor(250, 214, 90));
    // The sun sits 16 pixels in from the right and 14 pixels down, with a radius of 8.
    p.drawEllipse(QPointF(picture.right() - 16, picture.top() + 14), 8, 8);
    p.restore();
}

} // namespace

QPixmap picturePlaceholder() {
    QPixmap pixmap(256, 256);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor folderBack(222, 170, 60);
    const QColor folderFront(246, 201, 94);
    p.setPen(QPen(folderBack.darker(120), 2));
    p.setBrush(folderBack);
    QPainterPath back;
    back.moveTo(24, 70);
    back.lineTo(96, 70);
    back.lineTo(112, 88);
    back.lineTo(232, 88);
    back.lineTo(232, 214);
    back.lineTo(24, 214);
    back.closeSubpath();
    p.drawPath(back);

    // The two photographs tilt opposite ways. Before its tilt, the first frame spans y 58 to 142,
    // so the front panel starting at y 122 hides about its last 20 pixels.
    drawPhoto(p, QRectF(54, 58, 104, 84), -8, QColor(140, 190, 235));
    drawPhoto(p, QRectF(106, 64, 104, 84), 7, QColor(120, 175, 225));

    p.setPen(QPen(folderFront.darker(125), 2));
    p.setBrush(folderFront);
    QPainterPath front;
    front.moveTo(16, 122);
    front.lineTo(240, 122);
    front.lineTo(226, 220);
    front.lineTo(30, 220);
    front.closeSubpath();
    p.drawPath(front);
    return pixmap;
}

} // namespace tome::forms
