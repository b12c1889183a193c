#include "platform/FrameSource.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace tome::camera {

namespace {

// A camera through Qt Multimedia: its frames arrive in a video sink, and the
// latest one is kept as it came, turned into an image only when asked for.
class QtCameraSource : public FrameSource {
public:
    explicit QtCameraSource(const QCameraDevice& device) : camera_(device) {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            latest_ = frame;
            emit frameChanged();
        });
        // A device that fails (unplugged, busy) gives no more frames; the
        // window stays usable and a capture finds none.
        connect(&camera_, &QCamera::errorOccurred, this, [this](QCamera::Error error) {
            if (error == QCamera::NoError)
                return;
            latest_ = QVideoFrame();
            emit frameChanged();
        });
        camera_.start();
    }
    ~QtCameraSource() override {
        camera_.stop();
        session_.setVideoSink(nullptr);
        session_.setCamera(nullptr);
    }

    QImage currentFrame() const override {
        return latest_.isValid() ? latest_.toImage() : QImage();
    }

private:
    QCamera camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    QVideoFrame latest_;
};

} // namespace

std::unique_ptr<FrameSource> openQtCamera() {
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty())
        return nullptr;
    return std::make_unique<QtCameraSource>(inputs.first());
}

} // namespace tome::camera
