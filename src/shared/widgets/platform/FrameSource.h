#pragma once

#include <functional>
#include <memory>
#include <QImage>
#include <QObject>

namespace tome::camera {

// The live picture of one video input, open for as long as the object lives:
// it starts the device when made and stops and releases it when destroyed.
class FrameSource : public QObject {
    Q_OBJECT
public:
    // The latest frame; a null image when none has come yet or the device
    // has failed since (unplugged, taken by another program).
    virtual QImage currentFrame() const = 0;

signals:
    // A new frame has come, or the frames have stopped.
    void frameChanged();
};

// Opens the first video input; null when the machine has none.
std::unique_ptr<FrameSource> openFirstCamera();

// Replaces the real camera, for tests.
using Opener = std::function<std::unique_ptr<FrameSource>()>;
void setOpener(Opener opener);

// A test's camera: while it lives, opening the first camera gives a source
// that shows the frame the test sets, or finds no device at all.
class CameraScript {
public:
    CameraScript();
    ~CameraScript();
    CameraScript(const CameraScript&) = delete;
    CameraScript& operator=(const CameraScript&) = delete;

    // Whether a device is there for the next opening.
    void setPresent(bool present);
    // The frame every open source gives from now on (a null image: no frame
    // yet, or the device has failed).
    void setFrame(const QImage& frame);

    int timesOpened() const;
    // Sources opened and not yet released.
    int openNow() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace tome::camera
