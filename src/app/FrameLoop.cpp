// The frame as the program runs it.
#include "app/FrameLoop.h"

#include "platform/core/Backend.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <utility>

namespace mw {

bool FrameLoop::Step(float dt, const std::function<void(Scene&)>& inject) {
    if (finished_) return false;
    backend_.ReadScreen(scene_.screen());
    backend_.PollEvents(scene_);
    if (quitCheck_ && quitCheck_()) scene_.RequestQuit();
    if (scene_.quitRequested()) {
        Finish();
        return false;
    }
    if (presented_ && afterFirstFrame_) std::exchange(afterFirstFrame_, nullptr)();
    lastShown_ = false;
    if (backend_.Dormant()) {
        // Nobody sees the game: no frame, nothing drawn, no busy loop; the next event wakes it.
        ++dormantSteps_;
        backend_.WaitForEvent(kDormantWaitSeconds);
        return true;
    }
    if (inject) inject(scene_);
    scene_.Frame(dt);
    // A frame that looks as the one on the screen is neither drawn nor shown.
    lastShown_ = backend_.PresentIfChanged(scene_);
    if (lastShown_) ++shownFrames_;
    if (!presented_) {
        // The moment the player first sees the game (bench/start-to-first-frame reads this line).
        presented_ = true;
        Log::Infof("first frame presented ({} backend)", backend_.name());
    }
    if (scene_.quitRequested()) {
        Finish();
        return false;
    }
    return true;
}

void FrameLoop::CatchUp(long frames, float dt) {
    for (long i = 0; i < frames && !finished_ && !scene_.quitRequested(); ++i) scene_.Frame(dt);
}

void FrameLoop::Finish() {
    if (finished_) return;
    finished_ = true;
    scene_.SendApplicationQuit();
}

}  // namespace mw
