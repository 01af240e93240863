// CanvasController: on screens wider than a portrait phone (tablets), the listed canvases scale by
// the screen's height, so that the interface keeps its height and gains room at the sides.
#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace mw {

class CanvasScaler;

class CanvasController : public Behaviour {
public:
    std::vector<CanvasScaler*> canvasList;

    void Start() override;
};

}  // namespace mw
