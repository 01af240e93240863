// Reading the play settings and handing them to the controllers.
#include "scene/Settings.h"

#include "board/LevelController.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "play/GameController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <type_traits>

namespace mw {

namespace {

// The value of `j` as a T, or nullopt when it is not one: a number that the type cannot hold
// exactly (an int field given 2.5 or 1e12, a float field given 1e300) counts as the wrong type, as
// converting it would be undefined.
template <typename T>
std::optional<T> As(const nlohmann::json& j) {
    // A T other than string, int or float matches no branch and always gives nullopt, so a setting
    // of a new type needs its own branch here before Read can fill it.
    if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) return j.get<std::string>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (j.is_number_integer()) {
            // The parser stores a whole number without a minus sign as unsigned. Read as a signed
            // 64-bit value, 18446744073709551615 would become -1 and pass the range test, so each
            // kind is read and compared in its own type.
            if (j.is_number_unsigned()) {
                const auto v = j.get<std::uint64_t>();
                if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
            } else {
                const auto v = j.get<std::int64_t>();
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    return static_cast<int>(v);
            }
        } else if (j.is_number_float()) {
            // A number written with a point is fine for an int field as long as it is whole: 30.0
            // gives 30, while 2.5 differs from its truncation and is refused. The range is tested
            // before the cast.
            const double v = j.get<double>();
            if (std::isfinite(v) && v == std::trunc(v) && v >= std::numeric_limits<int>::min() &&
                v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        if (j.is_number()) {
            // Whole numbers count too, so 1 is as good as 1.0. Only the range is tested, on the
            // double before it is narrowed; a value such as 0.1 is rounded to the nearest float.
            const double v = j.get<double>();
            if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return static_cast<float>(v);
        }
    }
    return std::nullopt;
}

// The value under `key` when it is there and of the right type; a missing key is added to `missing`,
// a value of the wrong type logged.
template <typename T>
std::optional<T> Find(const nlohmann::json& play, const char* key, std::string& missing) {
    auto it = play.find(key);
    if (it == play.end()) {
        missing += missing.empty() ? key : std::string(", ") + key;
        return std::nullopt;
    }
    std::optional<T> v = As<T>(*it);
    if (!v) Log::Warning(std::string("settings: play.") + key + " has the wrong type, keeping the default");
    return v;
}

template <typename T>
void Read(const nlohmann::json& play, const char* key, T& value, std::string& missing) {
    if (auto v = Find<T>(play, key, missing)) value = std::move(*v);
}

// A number that must lie in its range: one outside keeps the default, with a warning naming the key,
// the value and the range.
template <typename T>
void Read(const nlohmann::json& play, const char* key, SettingRange<T> range, T& value, std::string& missing) {
    const std::optional<T> v = Find<T>(play, key, missing);
    if (!v) return;
    if (*v >= range.low && *v <= range.high)
        value = *v;
    else
        Log::Warningf("settings: play.{} {} is outside its range {} to {}, keeping the default {}", key, *v, range.low,
                      range.high, value);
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
        ok = c.is_array() && c.size() == 4;
        glm::vec4 colour{};
        for (int k = 0; ok && k < 4; ++k) {
            const auto v = As<float>(c[static_cast<std::size_t>(k)]);
            const SettingRange<float> range = kPlaySettingRanges.colourChannel;
            ok = v.has_value() && *v >= range.low && *v <= range.high;
            if (ok) colour[k] = *v;
        }
        if (!ok) break;
        read.push_back(colour);
    }
    if (ok)
        colours = std::move(read);
    else
        Log::Warning("settings: play.comboColours needs at least five [r, g, b, a] colours of numbers from 0 to 1, "
                     "keeping the default");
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
    if (play == root.end()) {
        Log::Info("settings: no play object, play uses its defaults");
        return s;
    }
    if (!play->is_object()) {
        Log::Warning("settings: play is not an object, play uses its defaults");
        return s;
    }
    std::string missing;
    const PlaySettingRanges& r = kPlaySettingRanges;
    Read(*play, "moveTime", r.moveTime, s.moveTime, missing);
    Read(*play, "maxLevel", r.maxLevel, s.maxLevel, missing);
    Read(*play, "rotateStyle", r.rotateStyle, s.rotateStyle, missing);
    Read(*play, "rotateSpeed", r.rotateSpeed, s.rotateSpeed, missing);
    Read(*play, "dragAcc", r.dragAcc, s.dragAcc, missing);
    Read(*play, "maxClickTime", r.maxClickTime, s.maxClickTime, missing);
    Read(*play, "movingAwaySpeed", r.movingAwaySpeed, s.movingAwaySpeed, missing);
    Read(*play, "FadeSpeed", r.fadeSpeed, s.fadeSpeed, missing);
    Read(*play, "FadeFPS", r.fadeFPS, s.fadeFPS, missing);
    Read(*play, "FadedAlpha", r.fadedAlpha, s.fadedAlpha, missing);
    Read(*play, "puzzleNum", r.puzzleNum, s.puzzleNum, missing);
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
    // Several parts of a scene read the file; the same text is parsed (and its warnings logged) once.
    static std::mutex mutex;
    static std::string lastText;
    static PlaySettings last;
    std::lock_guard lock(mutex);
    if (data.bytes != lastText || lastText.empty()) {
        last = ParsePlaySettings(data.bytes);
        lastText = data.bytes;
    }
    return last;
}

void ApplyPlaySettings(const PlaySettings& s, GameController& game, LevelController& level) {
    level.moveTime = s.moveTime;
    level.maxLevel = s.maxLevel;
    StackInput::Tuning finger;
    // Only the three styles exist; any other number would leave the stack unable to turn.
    if (s.rotateStyle >= 0 && s.rotateStyle <= 2) {
        finger.style = static_cast<RotateStyle>(s.rotateStyle);
    } else {
        Log::Warning("settings: play.rotateStyle " + std::to_string(s.rotateStyle) + " is no turning style, using 0");
        finger.style = RotateStyle::Torque;
    }
    finger.rotateSpeed = s.rotateSpeed;
    finger.dragAcc = s.dragAcc;
    finger.maxClickTime = s.maxClickTime;
    game.stack().Tune(finger);
    game.TuneCubeMotion({s.movingAwaySpeed, s.fadeSpeed, s.fadeFPS, s.fadedAlpha});
    game.flow().UseComboColours(s.comboColours);
}

}  // namespace mw
