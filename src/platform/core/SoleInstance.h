// The few behaviours the whole game has one of keep a static Instance: claimed in Awake, released as
// the instance is destroyed. A second one while the first lives is a mistake in the scene, never a
// replacement: it is logged as an error and switched off, so that it neither takes over nor runs.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <string>

namespace mw {

// True when `self` is (now) the instance; false when another one holds it, and then `self` is off.
template <typename T>
bool ClaimSoleInstance(T*& instance, T& self, const char* what) {
    if (instance == nullptr || instance == &self) {
        instance = &self;
        return true;
    }
    Log::Error(std::string("a second ") + what + " (on " + self.gameObject()->name() + ") while the one on " +
               instance->gameObject()->name() + " lives: refused and switched off");
    self.SetEnabled(false);
    return false;
}

template <typename T>
void ReleaseSoleInstance(T*& instance, const T& self) {
    if (instance == &self) instance = nullptr;
}

}  // namespace mw
