#include "tools/ToolWindow.h"

#include "ui/Style.h"
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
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
    Image1->setGeometry(twRect(0, -240, 7215, 2655));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(twRect(120, 2520, 5175, 495));

    button_->setObjectName(layout.buttonName);
    button_->setGeometry(twRect(5640, 2520, 1455, 495));
    button_->setFocus();

    centreOnScreen(this);
}

BusyWindow::BusyWindow(QWidget* window) : window_(window) {
    window_->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyWindow::~BusyWindow() {
    window_->setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace tome::tools
