#include "forms/frmPicture.h"

#include "app/modVariables.h"
#include "forms/Controls.h"
#include "pictures/Snapshot.h"
#include "platform/FrameSource.h"
#include "platform/MessageBox.h"
#include "ui/FocusWrap.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

using namespace tome::ui;
namespace msg = tome::msg;

namespace tome::forms {

namespace {

void warnNoCamera() {
    msg::show(QStringLiteral("No Web Camera found! Please connect the web camera are retry."),
              msg::Icon::Exclamation, msg::Buttons::Ok);
}

} // namespace

frmPicture::frmPicture() {
    setUpWindow(this, "frmPicture", "Your Webcam");

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twRect(120, 120, 7455, 6015));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setScaledContents(true);
    cmdTake =
        makeButton(this, "cmdTake", QStringLiteral("C&apture"), twRect(4320, 6240, 1575, 375));
    cmdCancel =
        makeButton(this, "cmdCancel", QStringLiteral("&Cancel"), twRect(6000, 6240, 1575, 375));
    QWidget::setTabOrder(cmdTake, cmdCancel);
    installFocusWrap(cmdCancel, cmdTake);
    connect(cmdTake, &QPushButton::clicked, this, &frmPicture::cmdTake_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);

    makeFixedDialog(this, twSize(7680, 6675), false);
    cmdTake->setFocus();
    StartCamera();
}

frmPicture::~frmPicture() = default;

void frmPicture::centreOn(const QWidget* owner) {
    if (owner)
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void frmPicture::StartCamera() {
    camera_ = tome::camera::openFirstCamera();
    if (!camera_) {
        warnNoCamera();
        return;
    }
    connect(camera_.get(), &tome::camera::FrameSource::frameChanged, this, &frmPicture::showFrame);
    showFrame();
}

void frmPicture::showFrame() {
    const QImage frame = camera_ ? camera_->currentFrame() : QImage();
    if (frame.isNull())
        Picture1->clear();
    else
        Picture1->setPixmap(QPixmap::fromImage(frame));
}

void frmPicture::cmdTake_Click() {
    // Any failure on the way gives the one warning and leaves the window
    // open; what was done before it stays done, the shared variables and
    // "&Save Image" change only once the snapshot is in place.
    try {
        const QImage frame = camera_ ? camera_->currentFrame() : QImage();
        if (frame.isNull())
            throw std::runtime_error("no frame");
        // The user's clipboard holds the snapshot too.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setImage(frame);
        if (TargetPicture)
            TargetPicture->setPixmap(QPixmap::fromImage(frame));
        if (TakeSnapshot)
            TakeSnapshot(frame);
    } catch (const std::exception&) {
        warnNoCamera();
        return;
    }
    app::ImageFilePath = tome::pictures::snapshotFile();
    app::ImageTitle = QStringLiteral("Snapshot");
    close();
}

void frmPicture::Form_Unload() {
    // The device is stopped and released at once, not when the window is
    // finally deleted.
    camera_.reset();
}

} // namespace tome::forms
