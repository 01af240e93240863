// One button of the level selection: "LEVEL n" and a state label, "PLAY" in the playable colour
// for an unlocked level, "LOCKED" in the locked colour (and not pressable) otherwise. The state is
// read from the unlocked list each time the item is switched on, so a level unlocked during play
// shows as playable the next time its page is shown; so are its marks (completed, current).
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <vector>

namespace mw {

class Button;
class Graphic;
class SceneObject;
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
    // The marks: a tick on a level completed at least once, and the tile's colour, [0] for any
    // level, [1] for the current one (the level play goes on with).
    SceneObject* tick = nullptr;
    Graphic* tile = nullptr;
    std::array<glm::vec4, 2> tileColors{};

    void OnEnable() override;
    void OnDisable() override;
    // Slides the level selection out and builds level Id + 1 ("CurrentLevel" is not changed). A
    // locked item refuses: it shakes (unless the player asked for less motion) with a dull tap.
    void OnButtonLevel();

    // As last evaluated.
    bool playable() const { return playable_; }
    bool completed() const { return completed_; }
    bool current() const { return current_; }
    bool shaking() const { return shake_ != 0; }

    static constexpr float kShakeSeconds = 0.35f;

private:
    void Evaluate();
    Sequence Shake();
    void StopShake();
    bool playable_ = false;
    bool completed_ = false;
    bool current_ = false;
    SequenceId shake_ = 0;
    glm::vec3 rest_{0.0f};
};

}  // namespace mw
