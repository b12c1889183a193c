#pragma once

#include "forms/ChildForm.h"

#include <functional>
#include <memory>
#include <QPointer>

class QImage;
class QLabel;
class QPushButton;

namespace tome::camera {
class FrameSource;
}

namespace tome::forms {

// "Your Webcam": the live picture of the first video input, and "C&apture",
// which makes the current frame the picture waiting to be stored on the book
// form that opened the window.
class frmPicture : public ChildForm {
    Q_OBJECT
public:
    frmPicture();
    ~frmPicture() override;

    // The calling form's snapshot picture box, which Capture fills; set by
    // the caller before it shows the window.
    QPointer<QLabel> TargetPicture;
    // The calling form takes the frame as its waiting picture (saves it as
    // the snapshot file, shows it, enables "&Save Image"); set by the caller.
    // It throws when it cannot, and Capture then warns and stays open.
    std::function<void(const QImage&)> TakeSnapshot;

    // Places the window over the centre of `owner`.
    void centreOn(const QWidget* owner);

    void cmdTake_Click();

protected:
    void Form_Unload() override;

private:
    void StartCamera();
    void showFrame();

    QLabel* Picture1;
    QPushButton* cmdTake;
    QPushButton* cmdCancel;
    std::unique_ptr<tome::camera::FrameSource> camera_;
};

} // namespace tome::forms
