// ColorPick: one colour swatch of the skin in use in the skin shop; the shop colours it, a tap
// gives the skin that colour, and its ring shows the colour chosen.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"

namespace mw {

class SceneObject;
class Image;

// One colour swatch of the skin in use.
class ColorPick : public Behaviour, public PlayContextUser {
public:
    int id = 0;  // the colour index within the skin's collection
    SceneObject* selected = nullptr;
    Image* colorImg = nullptr;

    void Update() override;
    void OnButtonSelect();
};

}  // namespace mw
