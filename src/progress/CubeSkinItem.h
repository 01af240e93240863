// One entry of the skin shop: a cube in its skin (tinted with the colour chosen for it), a lock
// while the skin is not owned, a highlight on the skin in use and the lottery's flash.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"

#include <glm/vec4.hpp>

namespace mw {

class SceneObject;
class Image;

class CubeSkinItem : public Behaviour, public PlayContextUser {
public:
    int id = 0;
    SceneObject* lockImg = nullptr;
    SceneObject* selected = nullptr;
    SceneObject* unlockingHighlight = nullptr;
    Image* preview = nullptr;  // the cube's picture, tinted with the skin's colour

    void Update() override;
    // The skin is owned: the lock goes, for good.
    void SetUnlock();
    // Tapped: an owned skin that is not in use is put to use.
    void OnButtonSelected();
    bool unlocked() const { return unlocked_; }

private:
    bool unlocked_ = false;
    glm::vec4 tint_{-1.0f};
};

}  // namespace mw
