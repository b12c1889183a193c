/*
 * Shows a frameless splash window with a loading label and an animated strip, and uses a
 * half-second timer to bring up the main window: at the second tick the main window is shown
 * disabled beneath the splash, at the third it is enabled and the splash closes and deletes
 * itself.
 */
#include "forms/frmSplash.h"

#include "app/FormRegistry.h"
#include "forms/AnimatedStrip.h"
#include "forms/frmTomevale.h"
#include "forms/HandlerGuard.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

using namespace tome::ui;

namespace tome::forms {

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::SplashScreen),
      Label1(new QLabel(QStringLiteral("Loading..."), this)), AniGIF1(new AnimatedStrip(this)),
      Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twSize(8550, 4905));

    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = dialogFont();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label1->setGeometry(twRect(525, 4080, 3000, 285));

    AniGIF1->setObjectName(QStringLiteral("AniGIF1"));
    AniGIF1->setGeometry(twRect(525, 4440, 7500, 45));

    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 500 ms per tick: the main window appears about one second after the timer starts and the
    // splash goes after about one and a half.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    Timer1->start();
    centreOnScreen(this);
}

void frmSplash::paintEvent(QPaintEvent*) {
    static const QPixmap background(QStringLiteral(":/ui/splash.png"));
    QPainter painter(this);
    if (background.isNull())
        painter.fillRect(QWidget::rect(), QColor(40, 90, 160));
    else
        painter.drawPixmap(QWidget::rect(), background);
}

void frmSplash::Timer1_Timer() {
    runGuarded([this] {
        SplashTicks += 1;
        if (SplashTicks == 2) {
            frmTomevale* main = app::form<frmTomevale>();
            // The main window stays disabled until the splash has gone, so
            // that nothing is started while the splash still covers it.
            main->setEnabled(false);
            main->show();
            // The splash is shown and raised after the main window so that it lies on top of it.
            show();
            raise();
        }
        if (SplashTicks == 3) {
            app::form<frmTomevale>()->setEnabled(true);
            // The timer stops before closing, so no later tick can reach the counter again.
            Timer1->stop();
            close();
        }
    });
}

} // namespace tome::forms
