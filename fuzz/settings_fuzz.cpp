// Fuzzes the reading of content/settings.json: any text gives settings (never an exception), with
// at least five combo colours, every play number and the services' numbers inside their ranges, and
// the reminders' name and icon (a name never empty).
#include "app/RemindersCommand.h"
#include "platform/core/Log.h"
#include "scene/ServicesScene.h"
#include "scene/Settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mw::Log::SetLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const mw::PlaySettings play = mw::ParsePlaySettings(text);
    if (play.comboColours.size() < 5) std::abort();
    for (const auto& c : play.comboColours)
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(c[k])) std::abort();
    const mw::PlaySettingRanges& r = mw::kPlaySettingRanges;
    const auto inside = [](auto v, auto range) { return v >= range.low && v <= range.high; };
    for (const auto& c : play.comboColours)
        for (int k = 0; k < 4; ++k)
            if (!inside(c[k], r.colourChannel)) std::abort();
    if (!inside(play.moveTime, r.moveTime) || !inside(play.maxLevel, r.maxLevel) ||
        !inside(play.rotateStyle, r.rotateStyle) || !inside(play.rotateSpeed, r.rotateSpeed) ||
        !inside(play.dragAcc, r.dragAcc) || !inside(play.maxClickTime, r.maxClickTime) ||
        !inside(play.movingAwaySpeed, r.movingAwaySpeed) || !inside(play.fadeSpeed, r.fadeSpeed) ||
        !inside(play.fadeFPS, r.fadeFPS) || !inside(play.fadedAlpha, r.fadedAlpha) ||
        !inside(play.puzzleNum, r.puzzleNum))
        std::abort();

    const mw::ServicesSettings services = mw::ParseServicesSettings(text);
    const auto& n = services.network;
    if (!(n.fillRate >= 0 && n.fillRate <= 1) || !(n.loadSeconds >= 0 && n.loadSeconds <= 600) ||
        !(n.revenue >= 0 && n.revenue <= 1000))
        std::abort();

    const mw::ReminderSettings reminders = mw::ParseReminderSettings(text);
    if (reminders.appName.empty()) std::abort();
    return 0;
}
