// Handle<T>: a reference to a behaviour (or to an interface a behaviour implements) that reads null
// once the behaviour is destroyed. Every behaviour owns one small lifeline, made the first time a
// handle to it is taken; its destruction ends the lifeline, and every handle sees that at its next
// read. The target keeps no list of who holds it, and a handle whose holder goes simply goes with it,
// so a connection ends when either end goes.
//
// A read is a load and a compare: no allocation, no look-up, cheap enough for every frame. Taking a
// handle shares the lifeline (a reference count), which belongs in wiring, not in a frame.
//
// Single-threaded, like the scene: a worker thread must not read a handle.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace mw {

class Behaviour;

// Shared between a behaviour and the handles to it; `alive` turns false as the behaviour is destroyed.
struct Lifeline {
    bool alive = true;
};

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // From a behaviour that is (or implements) a T. The behaviour's type must be complete here.
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Handle(U* target) : target_(target), life_(target != nullptr ? LifelineOf(target) : nullptr) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : target_(other.target_), life_(other.life_) {}

    // The target, or null when there is none or it was destroyed.
    T* get() const { return life_ != nullptr && life_->alive ? target_ : nullptr; }
    // Checked by the caller first (`if (h != nullptr) h->...`), as with a plain pointer.
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Handle& h, std::nullptr_t) { return h.get() == nullptr; }
    friend bool operator==(const Handle& h, const T* p) { return h.get() == p; }

private:
    template <typename>
    friend class Handle;

    template <typename U>
    static std::shared_ptr<const Lifeline> LifelineOf(U* target) {
        static_assert(std::is_base_of_v<Behaviour, U>, "a handle refers to a behaviour");
        return target->Behaviour::lifeline();
    }

    T* target_ = nullptr;
    std::shared_ptr<const Lifeline> life_;
};

// A call of `method` on `target` for as long as it lives, for a button or a callback wired to another
// object: once the target is gone the call does nothing.
template <typename T, typename R>
auto CallOn(T* target, R (T::*method)()) {
    return [target = Handle<T>(target), method] {
        if (T* t = target.get()) (t->*method)();
    };
}

}  // namespace mw
