// One frame of the program, the same for every kind of run: the backend's screen and events, the
// scene's frame, the backend's present. It also owns the end of a run, so that OnApplicationQuit
// reaches the behaviours exactly once however the run ends (a quit event, the game asking, the end
// of a script, a signal).
#pragma once

#include <functional>

namespace mw {

class Backend;
class Scene;

class FrameLoop {
public:
    FrameLoop(Scene& scene, Backend& backend) : scene_(scene), backend_(backend) {}

    // Runs one frame of `dt` seconds; `inject` (if any) feeds input after the backend's events and
    // before the frame. False, without running a frame, once the run has ended; also false when the
    // frame ended it (the game asked to quit). While the backend is dormant a step runs no frame:
    // it takes the events and waits for the next one.
    bool Step(float dt, const std::function<void(Scene&)>& inject = {});

    // Whether the last step's frame was shown: false when it looked as the one on the screen (or
    // no frame ran).
    bool lastShown() const { return lastShown_; }
    // Frames shown so far.
    long shownFrames() const { return shownFrames_; }

    // Runs `frames` frames of `dt` seconds that nobody sees: no events are taken and nothing is
    // drawn. A window that rested catches up with the time it slept so, before the frame that takes
    // what woke it, and the game has stepped every frame, as if it had drawn them.
    void CatchUp(long frames, float dt);

    // Asked before every frame; true ends the run as a quit event would (a caught SIGINT).
    void SetQuitCheck(std::function<bool()> check) { quitCheck_ = std::move(check); }

    // Called once, as the step after the first presented frame begins (so a run of one frame, which
    // ends right after it, never starts what only a longer one needs).
    void SetAfterFirstFrame(std::function<void()> then) { afterFirstFrame_ = std::move(then); }

    // Sends OnApplicationQuit unless it was sent; later Steps do nothing.
    void Finish();
    bool finished() const { return finished_; }

    // Steps that ran no frame because the backend was dormant (a minimised window).
    long dormantSteps() const { return dormantSteps_; }
    // How long a dormant step waits for an event at most (a quit signal is seen this late).
    static constexpr double kDormantWaitSeconds = 0.25;

    Scene& scene() { return scene_; }
    Backend& backend() { return backend_; }

private:
    Scene& scene_;
    Backend& backend_;
    std::function<bool()> quitCheck_;
    std::function<void()> afterFirstFrame_;
    bool finished_ = false;
    bool presented_ = false;
    bool lastShown_ = false;
    long shownFrames_ = 0;
    long dormantSteps_ = 0;
};

}  // namespace mw
