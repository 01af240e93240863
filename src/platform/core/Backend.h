// The contract between the engine's frame and whatever the game runs on (a window, a phone, nothing
// at all). A backend turns its events into the scene's input and application events, says how big
// the screen is, shows a finished frame and keeps the real-time clock. What a backend cannot do it
// logs once and skips: it never fails the game.
#pragma once

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Scene;

class Backend {
public:
    virtual ~Backend() = default;

    // For the log: "headless", "sdl", ...
    virtual const char* name() const = 0;

    // Step 1 of a frame: everything that arrived since the last call becomes this frame's input
    // and the application events (pause, focus). A request to close (the window closed, the
    // system asked the app to end) calls scene.RequestQuit(); the frame loop then sends
    // OnApplicationQuit exactly once.
    virtual void PollEvents(Scene& scene) = 0;

    // A scripted run: input and application events come from the script, not from the devices
    // (a window's mouse, keys, focus); a request to close still ends the run.
    virtual void SetScripted(bool /*scripted*/) {}

    // The screen's size and safe area as they are now (a window may be resized, a phone turned).
    virtual void ReadScreen(Screen& screen) = 0;

    // Step 8: draw and show the frame the scene just ran.
    virtual void Present(Scene& scene) = 0;
    // Step 8 as the frame loop takes it: the frame is drawn and shown only when it would look other
    // than the one on the screen; true when it was. A backend that cannot tell shows every frame.
    virtual bool PresentIfChanged(Scene& scene) {
        Present(scene);
        return true;
    }

    // Monotonic real time in seconds, for runs that follow the clock; only the frame loop reads it.
    virtual double Now() = 0;
    // Blocks until Now() reaches `seconds`; returns at once when it already has.
    virtual void WaitUntil(double seconds) = 0;

    // True while nobody can see the game (a minimised or hidden window, an app in the background):
    // the frame loop then runs no frame and draws nothing, and waits for events instead.
    virtual bool Dormant() const { return false; }
    // Blocks until an event arrives or `maxSeconds` have passed.
    virtual void WaitForEvent(double maxSeconds) { WaitUntil(Now() + maxSeconds); }

    // Writes the last presented frame to `path` as a PNG. False where that is impossible.
    virtual bool Screenshot(const std::string& path) = 0;

protected:
    // The first call for `what` writes a warning; later calls are silent.
    void LogUnsupportedOnce(std::string_view what) {
        if (std::find(unsupported_.begin(), unsupported_.end(), what) != unsupported_.end()) return;
        unsupported_.emplace_back(what);
        Log::Warning(std::string(name()) + " backend: " + std::string(what) + " is not available; skipped");
    }

private:
    std::vector<std::string> unsupported_;
};

}  // namespace mw
