#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace tome::forms {

class AnimatedStrip;

// The window shown while the catalogue starts; its timer hands over to the
// main window.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();

    // One tick of Timer1: at the second the main window is shown, at the
    // third it is enabled and the splash unloads.
    void Timer1_Timer();
    qint16 splashTicks() const { return SplashTicks; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* Label1;
    AnimatedStrip* AniGIF1;
    QTimer* Timer1;
    qint16 SplashTicks = 0;
};

} // namespace tome::forms
