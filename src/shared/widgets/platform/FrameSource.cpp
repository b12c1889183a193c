/*
 * Chooses between the real camera and a test opener, and provides CameraScript, whose sources all
 * share one State. Each scripted source counts itself into that state when made and out again when
 * destroyed, so the script can report how many were opened and how many are still open. setFrame
 * replaces the shared frame and signals every source still alive.
 */
#include "platform/FrameSource.h"

#include <QPointer>

namespace tome::camera {

// The real device, through the platform's multimedia layer.
std::unique_ptr<FrameSource> openQtCamera();

namespace {

Opener& openerStore() {
    static Opener opener;
    return opener;
}

} // namespace

std::unique_ptr<FrameSource> openFirstCamera() {
    // A set opener is used even when it returns null.
    if (const Opener& opener = openerStore())
        return opener();
    return openQtCamera();
}

void setOpener(Opener opener) {
    openerStore() = std::move(opener);
}

struct CameraScript::State {
    bool present = true;
    QImage frame;
    int opened = 0;
    int open = 0;
    // QPointer entries turn null when their source is destroyed, and setFrame skips them; entries
    // are only appended.
    QList<QPointer<FrameSource>> sources;
};

namespace {

class ScriptedSource : public FrameSource {
public:
    explicit ScriptedSource(std::shared_ptr<CameraScript::State> state) : state_(std::move(state)) {
        ++state_->opened;
        ++state_->open;
        state_->sources.append(this);
    }
    ~ScriptedSource() override { --state_->open; }

    QImage currentFrame() const override { return state_->frame; }

private:
    std::shared_ptr<CameraScript::State> state_;
};

} // namespace

CameraScript::CameraScript() : state_(std::make_shared<State>()) {
    // The opener holds its own share of the state, and each source it makes holds another, so open
    // sources keep the state alive after the script is gone.
    setOpener([state = state_]() -> std::unique_ptr<FrameSource> {
        if (!state->present)
            return nullptr;
        return std::make_unique<ScriptedSource>(state);
    });
}

CameraScript::~CameraScript() {
    setOpener({});
}

// This affects only later openings; sources already open go on giving the frame.
void CameraScript::setPresent(bool present) {
    state_->present = present;
}

void CameraScript::setFrame(const QImage& frame) {
    state_->frame = frame;
    for (const QPointer<FrameSource>& source : std::as_const(state_->sources)) {
        if (source)
            emit source->frameChanged();
    }
}

int CameraScript::timesOpened() const {
    return state_->opened;
}

int CameraScript::openNow() const {
    return state_->open;
}

} // namespace tome::camera
