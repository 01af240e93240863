// A short message on a screen, saying why a press did nothing: shown for a few seconds of unscaled
// time (it reads while play is held), cleared when its screen closes.
#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace mw {

class Text;

class Notice : public Behaviour {
public:
    Text* label = nullptr;
    float seconds = 3.0f;

    void Show(const std::string& text);
    void Update() override;
    void OnDisable() override;

private:
    float left_ = 0.0f;
};

}  // namespace mw
