// Timed sequences: C++20 coroutines owned by a behaviour and resumed by the scene once per frame.
//
//   Sequence LevelController::DelayShowTut() {
//       co_await Wait(0.5f);   // seconds of scaled time
//       SetTutorial();
//   }
//   StartCoroutine(DelayShowTut());
//
// The first step runs at once, inside StartCoroutine. Every wait lasts at least until the next
// frame. A sequence is destroyed when its object is switched off or destroyed; if that happens
// from inside its own step, it is destroyed right after the step returns. Coroutines must not take
// reference parameters or be capturing lambdas: those die at the first suspension.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace mw {

using SequenceId = std::uint32_t;

class Sequence {
public:
    struct promise_type {
        enum class WaitKind { None, Seconds, UnscaledSeconds, While, NextFrame };
        WaitKind kind = WaitKind::None;
        double remaining = 0;
        long setFrame = 0;  // the frame whose step set the wait; it is not counted down that frame
        std::function<bool()> predicate;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
// Marks a wait set inside a step: the runner that resumed the step stamps it with its own frame,
// so that scenes (each with its own frame count) never see each other's frames.
inline constexpr long kWaitSetInStep = -1;
}  // namespace detail

struct WaitAwaiter {
    Sequence::promise_type::WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        auto& p = h.promise();
        p.kind = kind;
        p.remaining = seconds;
        p.setFrame = detail::kWaitSetInStep;
        p.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of scaled time (frozen while the time scale is 0).
inline WaitAwaiter Wait(float seconds) { return {Sequence::promise_type::WaitKind::Seconds, seconds, {}}; }
// Waits this many seconds of real time, whatever the time scale.
inline WaitAwaiter WaitUnscaled(float seconds) {
    return {Sequence::promise_type::WaitKind::UnscaledSeconds, seconds, {}};
}
// Waits while `condition` holds; it is first checked on the next frame.
inline WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {Sequence::promise_type::WaitKind::While, 0, std::move(condition)};
}
// Waits until the next frame.
inline WaitAwaiter NextFrame() { return {Sequence::promise_type::WaitKind::NextFrame, 0, {}}; }

}  // namespace mw
