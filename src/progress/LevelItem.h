// One button of the level selection: "LEVEL n" and a state label, "PLAY" in the playable colour
// for an unlocked level, "LOCKED" in the locked colour (and not pressable) otherwise. The state is
// read from the unlocked list each time the item is switched on, so a level unlocked during play
// shows as playable the next time its page is shown.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"

#include <glm/vec4.hpp>

#include <array>
#include <vector>

namespace mw {

class Button;
class Text;

class LevelItem : public Behaviour, public PlayContextUser {
public:
    // The 0-based position in the level list: the item stands for level Id + 1.
    int Id = 0;
    Text* levelTxt = nullptr;
    std::vector<Button*> btnPlays;
    Text* btnTxt = nullptr;
    // The colours of the buttons' pictures when locked and when playable; alpha 0 leaves them.
    std::array<glm::vec4, 2> pillColors{};

    void OnEnable() override;
    // Slides the level selection out and builds level Id + 1 ("CurrentLevel" is not changed).
    void OnButtonLevel();

    // As last evaluated.
    bool playable() const { return playable_; }

private:
    void Evaluate();
    bool playable_ = false;
};

}  // namespace mw
