/*
 * Paints the label's pixmap itself, smoothly scaled over the contents rectangle, instead of
 * QLabel's own drawing; without a pixmap it paints nothing.
 */
#include "forms/PicturePreview.h"

#include <QPainter>

namespace tome::forms {

PicturePreview::PicturePreview(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
}

void PicturePreview::paintEvent(QPaintEvent*) {
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(contentsRect(), picture);
}

} // namespace tome::forms
