#pragma once

#include <QWidget>

class QVariantAnimation;

// A thin strip with a soft highlight running along it, shown while the
// catalogue loads.
class AnimatedStrip : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedStrip(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* animation_;
    qreal phase_ = 0;
};
