/*
 * Paints a translucent white strip with a bright band sweeping across it. A looping animation runs
 * the phase from 0 to 1 every 1400 ms, and each new value stores the phase and asks for a repaint.
 */
#include "forms/AnimatedStrip.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

namespace tome::forms {

AnimatedStrip::AnimatedStrip(QWidget* parent)
    : QWidget(parent), animation_(new QVariantAnimation(this)) {
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(1400);
    // A loop count of -1 repeats without end.
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        phase_ = value.toReal();
        update();
    });
    animation_->start();
}

void AnimatedStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, 60));
    const qreal span = width() * 0.3;
    // The centre moves from -span to width+span. With width 200, span is 60 and the centre goes
    // from -60 to 260, so the 60-wide band starts and ends fully off the strip.
    const qreal centre = -span + phase_ * (width() + 2 * span);
    QLinearGradient glow(centre - span / 2, 0, centre + span / 2, 0);
    glow.setColorAt(0.0, QColor(255, 255, 255, 0));
    glow.setColorAt(0.5, QColor(255, 255, 255, 230));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(rect(), glow);
}

} // namespace tome::forms
