// A group of user-interface elements faded and switched together: its alpha multiplies into every
// element below it (groups nest by multiplying), and it can make them non-interactable or let
// pointer presses pass through them.
#pragma once

#include "platform/core/Behaviour.h"

namespace mw {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one have no effect on the elements below it.
    bool ignoreParentGroups = false;

    // What the groups at and above an object add up to.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;

        // Folds in a group met on the way down the hierarchy.
        State Under(const CanvasGroup& group) const;
    };
    static State StateOf(const SceneObject* object);
    static float EffectiveAlpha(const SceneObject* object) { return StateOf(object).alpha; }
};

}  // namespace mw
