// The backend without window, GL context or audio device: the game runs, nothing is drawn. Its
// events are the ones pushed into it (by a test, or by the program when a quit signal arrives);
// they reach the scene at the next PollEvents, in the order they were pushed.
#pragma once

#include "platform/core/Backend.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace mw {

class HeadlessBackend final : public Backend {
public:
    // `safeAreaInset`: pixels kept free at the left, top, right and bottom (a pretend notch).
    explicit HeadlessBackend(int width = 540, int height = 960, glm::vec4 safeAreaInset = {0, 0, 0, 0});

    const char* name() const override { return "headless"; }
    void PollEvents(Scene& scene) override;
    void ReadScreen(Screen& screen) override;
    void Present(Scene&) override {}
    double Now() override;
    void WaitUntil(double seconds) override;
    bool Screenshot(const std::string& path) override;

    // The pretend screen, and the edges of it kept free (none: the safe area is all of it).
    void SetScreenSize(int width, int height);
    void SetSafeAreaInset(glm::vec4 inset) { inset_ = inset; }
    int width() const { return width_; }
    int height() const { return height_; }

    void PushPointerDown(glm::vec2 position) { Push({Event::PointerDown, position, {}, false}); }
    void PushPointerMove(glm::vec2 position) { Push({Event::PointerMove, position, {}, false}); }
    void PushPointerUp(glm::vec2 position) { Push({Event::PointerUp, position, {}, false}); }
    void PushKeyDown(std::string key) { Push({Event::KeyDown, {}, std::move(key), false}); }
    void PushKeyUp(std::string key) { Push({Event::KeyUp, {}, std::move(key), false}); }
    void PushPause(bool paused) { Push({Event::Pause, {}, {}, paused}); }
    void PushFocus(bool focused) { Push({Event::Focus, {}, {}, focused}); }
    void PushQuit() { Push({Event::Quit, {}, {}, false}); }

private:
    struct Event {
        enum Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Pause, Focus, Quit } kind;
        glm::vec2 position;
        std::string key;
        bool flag;
    };
    void Push(Event e) { pending_.push_back(std::move(e)); }

    int width_;
    int height_;
    glm::vec4 inset_;
    std::vector<Event> pending_;
    std::vector<Event> delivering_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace mw
