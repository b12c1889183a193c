#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tome::ui {

// Window and control positions are laid out in twips; at 96 dpi fifteen of
// them make a pixel. This is the one place that knows it.
constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr QSize twSize(int widthTwips, int heightTwips) {
    return QSize(px(widthTwips), px(heightTwips));
}

constexpr QPoint twPoint(int leftTwips, int topTwips) {
    return QPoint(px(leftTwips), px(topTwips));
}

constexpr QRect twRect(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    return QRect(px(leftTwips), px(topTwips), px(widthTwips), px(heightTwips));
}

} // namespace tome::ui
