// The play scene's tunable values, read from the "play" object of content/settings.json. A key
// that is missing keeps the code's value (one log line names them all); a file that cannot be read
// as JSON is logged and every value keeps its default.
#pragma once

#include "play/TrayFlow.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace mw {

class GameController;
class LevelController;

struct PlaySettings {
    float moveTime = 0.5f;
    int maxLevel = 719;
    int rotateStyle = 0;
    float rotateSpeed = 300.0f;
    float dragAcc = 3.0f;
    float maxClickTime = 0.5f;
    float movingAwaySpeed = 100.0f;
    float fadeSpeed = 1.0f;
    int fadeFPS = 30;
    float fadedAlpha = 0.2f;
    int puzzleNum = 0;
    std::string privacyLink;
    std::vector<glm::vec4> comboColours = kComboBandColours;
};

PlaySettings ParsePlaySettings(const std::string& json);
PlaySettings ReadPlaySettings(const std::string& contentDir);
void ApplyPlaySettings(const PlaySettings& settings, GameController& game, LevelController& level);

}  // namespace mw
