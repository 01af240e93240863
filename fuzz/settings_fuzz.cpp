// Fuzzes the reading of content/settings.json: any text gives settings (never an exception), with
// at least five finite combo colours, and the services' numbers inside their ranges.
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
    for (const float v : {play.moveTime, play.rotateSpeed, play.dragAcc, play.maxClickTime, play.movingAwaySpeed,
                          play.fadeSpeed, play.fadedAlpha})
        if (!std::isfinite(v)) std::abort();

    const mw::ServicesSettings services = mw::ParseServicesSettings(text);
    const auto& n = services.network;
    if (!(n.fillRate >= 0 && n.fillRate <= 1) || !(n.loadSeconds >= 0 && n.loadSeconds <= 600) ||
        !(n.revenue >= 0 && n.revenue <= 1000))
        std::abort();
    return 0;
}
