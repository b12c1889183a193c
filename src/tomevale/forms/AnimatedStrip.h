#pragma once

#include <QWidget>

class QVariantAnimation;

namespace tome::forms {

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

} // namespace tome::forms
