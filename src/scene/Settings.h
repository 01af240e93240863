// The play scene's tunable values, read from the "play" object of content/settings.json. A key
// that is missing keeps the code's value (one log line names them all); a value of the wrong type,
// or a number outside its range (kPlaySettingRanges), keeps the default with a warning naming it;
// a file that cannot be read as JSON is logged and every value keeps its default.
#pragma once

#include "play/TrayFlow.h"
#include "scene/PuzzleScene.h"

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

template <typename T>
struct SettingRange {
    T low, high;  // both allowed
};

// What each number may be (content/README.md lists them for the designer).
struct PlaySettingRanges {
    SettingRange<float> moveTime{0.01f, 10.0f};        // seconds
    SettingRange<int> maxLevel{2, 10000};              // the level after the last one played
    SettingRange<int> rotateStyle{0, 2};               // the three turning styles
    SettingRange<float> rotateSpeed{1.0f, 10000.0f};
    SettingRange<float> dragAcc{0.0f, 100.0f};
    SettingRange<float> maxClickTime{0.05f, 5.0f};     // seconds
    SettingRange<float> movingAwaySpeed{1.0f, 10000.0f};
    SettingRange<float> fadeSpeed{0.01f, 100.0f};
    SettingRange<int> fadeFPS{1, 240};
    SettingRange<float> fadedAlpha{0.0f, 1.0f};
    SettingRange<int> puzzleNum{0, kContentPuzzles};   // the puzzles the content has pictures for
    SettingRange<float> colourChannel{0.0f, 1.0f};     // each of a combo colour's r, g, b, a
};
inline constexpr PlaySettingRanges kPlaySettingRanges{};

PlaySettings ParsePlaySettings(const std::string& json);
// From settings.json in the content folder; the same text as the last call gives the same settings
// without logging its warnings again.
PlaySettings ReadPlaySettings(const std::string& contentDir);
void ApplyPlaySettings(const PlaySettings& settings, GameController& game, LevelController& level);

}  // namespace mw
