// The headless backend: pushed events in, nothing out.
#include "platform/headless/HeadlessBackend.h"

#include "platform/core/Scene.h"

#include <thread>

namespace mw {

HeadlessBackend::HeadlessBackend(int width, int height, glm::vec4 safeAreaInset)
    : width_(width), height_(height), inset_(safeAreaInset), start_(std::chrono::steady_clock::now()) {
    pending_.reserve(16);
    delivering_.reserve(16);
}

void HeadlessBackend::SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void HeadlessBackend::ReadScreen(Screen& screen) {
    // The same column of the window as the window backend draws in.
    const PlayArea area = PlayAreaIn(width_, height_);
    if (screen.width != area.width || screen.height != area.height) screen.SetSize(area.width, area.height);
    screen.safeArea = SafeAreaInColumn(area, width_, height_, inset_);
}

void HeadlessBackend::PollEvents(Scene& scene) {
    if (pending_.empty()) return;
    // A callback may push again (a behaviour asking to quit on pause); that waits for the next poll.
    delivering_.swap(pending_);
    for (const Event& e : delivering_) {
        switch (e.kind) {
            case Event::PointerDown: scene.input().PointerDown(e.position); break;
            case Event::PointerMove: scene.input().PointerMove(e.position); break;
            case Event::PointerUp: scene.input().PointerUp(e.position); break;
            case Event::KeyDown: scene.input().KeyDown(e.key); break;
            case Event::KeyUp: scene.input().KeyUp(e.key); break;
            case Event::Pause: scene.SendApplicationPause(e.flag); break;
            case Event::Focus: scene.SendApplicationFocus(e.flag); break;
            case Event::Quit: scene.RequestQuit(); break;
        }
    }
    delivering_.clear();
}

double HeadlessBackend::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void HeadlessBackend::WaitUntil(double seconds) {
    const double left = seconds - Now();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

bool HeadlessBackend::Screenshot(const std::string&) {
    LogUnsupportedOnce("taking a screenshot (nothing is drawn)");
    return false;
}

}  // namespace mw
