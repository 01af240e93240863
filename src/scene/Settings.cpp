// Reading the play settings and handing them to the controllers.
#include "scene/Settings.h"

#include "board/LevelController.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "play/GameController.h"

#include <nlohmann/json.hpp>

namespace mw {

namespace {

template <typename T>
void Read(const nlohmann::json& play, const char* key, T& value, std::string& missing) {
    auto it = play.find(key);
    if (it == play.end()) {
        missing += missing.empty() ? key : std::string(", ") + key;
        return;
    }
    try {
        value = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warning(std::string("settings: play.") + key + " has the wrong type, keeping the default");
    }
}

void ReadColours(const nlohmann::json& play, std::vector<glm::vec4>& colours, std::string& missing) {
    auto it = play.find("comboColours");
    if (it == play.end()) {
        missing += missing.empty() ? "comboColours" : ", comboColours";
        return;
    }
    std::vector<glm::vec4> read;
    bool ok = it->is_array() && it->size() >= 5;
    for (const auto& c : ok ? *it : nlohmann::json::array()) {
        if (!c.is_array() || c.size() != 4 || !c[0].is_number()) {
            ok = false;
            break;
        }
        read.emplace_back(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>());
    }
    if (ok)
        colours = std::move(read);
    else
        Log::Warning("settings: play.comboColours needs at least five [r, g, b, a] colours, keeping the default");
}

}  // namespace

PlaySettings ParsePlaySettings(const std::string& json) {
    PlaySettings s;
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("settings: not a JSON object, play uses its defaults");
        return s;
    }
    auto play = root.find("play");
    if (play == root.end() || !play->is_object()) {
        Log::Info("settings: no play object, play uses its defaults");
        return s;
    }
    std::string missing;
    Read(*play, "moveTime", s.moveTime, missing);
    Read(*play, "maxLevel", s.maxLevel, missing);
    Read(*play, "rotateStyle", s.rotateStyle, missing);
    Read(*play, "rotateSpeed", s.rotateSpeed, missing);
    Read(*play, "dragAcc", s.dragAcc, missing);
    Read(*play, "maxClickTime", s.maxClickTime, missing);
    Read(*play, "movingAwaySpeed", s.movingAwaySpeed, missing);
    Read(*play, "FadeSpeed", s.fadeSpeed, missing);
    Read(*play, "FadeFPS", s.fadeFPS, missing);
    Read(*play, "FadedAlpha", s.fadedAlpha, missing);
    Read(*play, "puzzleNum", s.puzzleNum, missing);
    Read(*play, "privacyLink", s.privacyLink, missing);
    ReadColours(*play, s.comboColours, missing);
    if (!missing.empty()) Log::Info("settings: play keeps the defaults of " + missing);
    return s;
}

PlaySettings ReadPlaySettings(const std::string& contentDir) {
    const AssetData data = Assets(contentDir).LoadBytes("settings.json");
    if (!data) {
        Log::Info("settings: no settings.json, play uses its defaults");
        return PlaySettings{};
    }
    return ParsePlaySettings(data.bytes);
}

void ApplyPlaySettings(const PlaySettings& s, GameController& game, LevelController& level) {
    level.moveTime = s.moveTime;
    level.maxLevel = s.maxLevel;
    game.rotateStyle = s.rotateStyle;
    game.rotateSpeed = s.rotateSpeed;
    game.dragAcc = s.dragAcc;
    game.maxClickTime = s.maxClickTime;
    game.movingAwaySpeed = s.movingAwaySpeed;
    game.FadeSpeed = s.fadeSpeed;
    game.FadeFPS = s.fadeFPS;
    game.FadedAlpha = s.fadedAlpha;
    game.ListColorCombo = s.comboColours;
}

}  // namespace mw
