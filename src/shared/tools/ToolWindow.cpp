/*
 * Builds the fixed-size tool window, with its geometry given in twips, and lets BusyWindow lock
 * such a window while a long copy runs. BusyWindow finds the window's "Label1" by name, disables
 * the window and shows a wait cursor until it is destroyed. report() repaints at most every 50 ms.
 * Once the work has run for kStripAfterMs, report() puts a progress strip in the label's place.
 */
#include "tools/ToolWindow.h"

#include "ui/Style.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

namespace tome::tools {

using namespace tome::ui;

ToolWindow::ToolWindow(const ToolWindowLayout& layout)
    : Image1(new QLabel(this)), Label1(new QLabel(layout.labelText, this)),
      button_(new QPushButton(layout.buttonText, this)) {
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    setWindowIcon(QIcon(layout.icon));
    setFont(dialogFont());
    setBackground(this);
    makeFixedDialog(this, twSize(7185, layout.clientHeightTwips), true);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/tools/toolsBanner.png")));
    Image1->setScaledContents(true);
    // The negative top puts the banner 240 twips above the client area, so its top edge is cut
    // off.
    Image1->setGeometry(twRect(0, -240, 7215, 2655));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(twRect(120, 2520, 5175, 495));

    button_->setObjectName(layout.buttonName);
    button_->setGeometry(twRect(5640, 2520, 1455, 495));
    button_->setFocus();

    centreOnScreen(this);
}

BusyWindow::BusyWindow(QWidget* window)
    : window_(window), label_(window->findChild<QLabel*>(QStringLiteral("Label1"))) {
    window_->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    started_.start();
    painted_.start();
}

BusyWindow::~BusyWindow() {
    delete strip_;
    // The label shows again because report() may have hidden it; restoreOverrideCursor() pairs
    // with the cursor set in the constructor.
    if (label_)
        label_->show();
    window_->setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
}

void BusyWindow::report(qint64 done, qint64 total) {
    // Calls within 50 ms of the last repaint return at once, and so do calls right after
    // construction, so a fast copy does not repaint on every chunk.
    if (painted_.elapsed() < 50)
        return;
    if (!strip_ && started_.elapsed() >= kStripAfterMs) {
        strip_ = new QProgressBar(window_);
        strip_->setObjectName(QStringLiteral("prgBusy"));
        strip_->setTextVisible(false);
        strip_->setGeometry(label_ ? label_->geometry() : ui::twRect(120, 2520, 5175, 495));
        if (label_)
            label_->hide();
        strip_->show();
    }
    if (strip_) {
        // Permille: a count of bytes does not fit the strip's int.
        if (total > 0) {
            strip_->setRange(0, 1000);
            // Example: 3,000,000,000 of 6,000,000,000 bytes gives 500; qBound holds a count past
            // the total at 1000.
            strip_->setValue(int(qBound(qint64(0), done * 1000 / total, qint64(1000))));
        } else {
            // A range of 0 to 0 makes Qt show a busy strip with no set amount when the total is
            // unknown.
            strip_->setRange(0, 0);
        }
    }
    // Leaving user input unprocessed lets the window repaint while nothing can be pressed during
    // the copy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    painted_.restart();
}

} // namespace tome::tools
