// The one way work done on another thread comes back to the game: completions are posted to the
// scene's queue from any thread and run on the main thread, in the order posted, when the scene
// drains it after the tweens of a frame (its LateStep). A queue outlives whoever posts to it through
// a shared pointer; what is posted after the scene is gone is dropped, never run.
#pragma once

#include "platform/core/Scene.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace mw {

class MainThreadQueue {
public:
    // Any thread.
    void Post(std::function<void()> job);
    // Main thread: runs what was posted before the call; what those jobs post waits for the next
    // drain. Returns the number of jobs run.
    int Drain();
    // After Close, posts are dropped and nothing runs again.
    void Close();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> jobs_;
    bool closed_ = false;
};

// The scene's queue, drained every frame.
class MainThreadDispatch final : public SceneSystem {
public:
    explicit MainThreadDispatch(Scene&) : queue_(std::make_shared<MainThreadQueue>()) {}
    ~MainThreadDispatch() override { queue_->Close(); }
    const std::shared_ptr<MainThreadQueue>& queue() const { return queue_; }
    void LateStep() override { queue_->Drain(); }

private:
    std::shared_ptr<MainThreadQueue> queue_;
};

}  // namespace mw
