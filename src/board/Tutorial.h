// Tutorial: the first level's lesson. Three taps on the cells kTutorialCells in that order, the
// hand pointing at each and the caption saying "TAP TO SELECT", then a held drag ("DRAG TO
// ROTATE"); once it is over it is stored (keys::Tutorial) and never shown again. Play counts the
// steps (StackInput); the scene makes the caption, the hand and the drag hint.
#pragma once

#include <glm/vec3.hpp>

#include <array>

namespace mw {

class LevelController;
class SceneObject;
class Text;

class Tutorial {
public:
    explicit Tutorial(LevelController& level) : level_(level) {}
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // The cells the first three taps must take, in this order; the hand points at them.
    static constexpr std::array<int, 3> kTutorialCells{2, 0, 1};

    // Set by the scene: the caption, the hand and the drag hint's finger.
    Text* TextTutorial = nullptr;
    SceneObject* HandTutorial = nullptr;
    SceneObject* tutRotate = nullptr;
    // Whether the tutorial is being played, and its step: 0-2 the taps, 3 the drag.
    bool playTut = false;
    int StepTut = 0;

    // Where the hand stands for each tap step, in its parent's units.
    static constexpr std::array<glm::vec3, 3> kHandAt{glm::vec3{-75, 70, 0}, glm::vec3{-75, -23, 0},
                                                      glm::vec3{28, -23, 0}};

    // Shows the current step's objects, or ends the tutorial and stores that it is over.
    void SetTutorial();

private:
    LevelController& level_;
};

}  // namespace mw
