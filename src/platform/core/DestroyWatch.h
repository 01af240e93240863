// For a plain pointer field that cannot hold a Handle yet: the field is cleared when its target's
// object is destroyed, for as long as the holder lives. The watch is a component on the target's
// object; the holder is reached through a handle, so the watch ends with either end, and the target
// knows nothing of it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

#include <functional>
#include <type_traits>

namespace mw {

class DestroyWatch : public Behaviour {
public:
    std::function<void()> onDestroy;
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

// Runs `forget` when `target` is destroyed while `holder` lives (the call may use the holder).
inline void WhenGone(SceneObject& target, Behaviour& holder, std::function<void()> forget) {
    target.AddComponent<DestroyWatch>()->onDestroy = [owner = Handle<Behaviour>(&holder), forget = std::move(forget)] {
        if (owner != nullptr) forget();
    };
}

// Clears `field`, a plain pointer held inside `holder` (a member, or a member of one of its parts),
// when the object it points at (or the object of the component it points at) is destroyed, unless
// the field points elsewhere by then. Call after setting the field.
template <typename T>
void ClearWhenGone(Behaviour& holder, T*& field) {
    T* target = field;
    if (target == nullptr) return;
    SceneObject* object = nullptr;
    if constexpr (std::is_same_v<std::remove_const_t<T>, SceneObject>)
        object = const_cast<SceneObject*>(target);
    else
        object = target->gameObject();
    // The field lives inside the holder: it is written only while the holder does.
    WhenGone(*object, holder, [&field, target] {
        if (field == target) field = nullptr;
    });
}

}  // namespace mw
