// The ads commands and dump key of the automation driver.
#include "app/AdsDriver.h"

#include "app/Driver.h"
#include "app/FindComponent.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/services/LocalAdNetwork.h"
#include "services/PluginController.h"

#include <limits>
#include <string>

namespace mw {

namespace {

const char* FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: break;
    }
    return "";
}

// Builds the handler shared by both failure commands; the member pointer picks which counter of
// the network is set. The handler reads args[0] unchecked, so it must be registered with exactly
// one argument. It keeps only the pointer to the name, which therefore has to outlive the driver,
// as a string literal does.
Driver::Command FailCommand(const char* name, void (LocalAdNetwork::*fail)(int)) {
    return [name, fail](Driver& d, const Driver::Args& args) -> std::string {
        std::string error;
        // The int limit makes the narrowing cast below lossless: 2147483647 is accepted, and one
        // more comes back as an error before the network is looked up.
        const auto count = ParseCount(args[0], std::numeric_limits<int>::max(), error);
        if (!count) return std::string(name) + ": " + error;
        LocalAdNetwork* network = FindComponent<LocalAdNetwork>(d.scene());
        if (network == nullptr) return std::string(name) + ": the scene has no local ad network";
        (network->*fail)(static_cast<int>(*count));
        return {};
    };
}

}  // namespace

nlohmann::json DumpAds(Scene& scene) {
    const PluginController* plugin = ContextOf(scene).ads.get();
    if (plugin == nullptr) return nullptr;
    nlohmann::json j;
    j["removeAds"] = plugin->CheckRemoveAds;
    j["HaveShowInter"] = plugin->HaveShowInter;
    j["TimePush"] = plugin->TimePush;
    j["time_watchads"] = plugin->timeWatchAds.load();
    j["video"] = plugin->video ? static_cast<int>(*plugin->video) : -1;
    j["che"] = plugin->blocker != nullptr && plugin->blocker->activeSelf();
    j["retryAttempt"] = plugin->retryAttempt;
    j["retryAttemptReward"] = plugin->retryAttemptReward;
    if (const LocalAdNetwork* network = FindComponent<LocalAdNetwork>(scene)) {
        j["interstitial"] = {{"loading", network->IsLoading(AdFormat::Interstitial, plugin->adUnitId)},
                             {"ready", network->IsReady(AdFormat::Interstitial, plugin->adUnitId)}};
        j["rewarded"] = {{"loading", network->IsLoading(AdFormat::Rewarded, plugin->adUnitIdReward)},
                         {"ready", network->IsReady(AdFormat::Rewarded, plugin->adUnitIdReward)}};
        j["showing"] = FormatName(network->showingFormat());
        j["countdown"] = network->countdown();
        j["banner"] = network->bannerShowing();
    }
    return j;
}

void AddAdsCommands(Driver& driver) {
    driver.AddCommand("ads-fail-loads", 1, FailCommand("ads-fail-loads", &LocalAdNetwork::FailNextLoads));
    driver.AddCommand("ads-fail-shows", 1, FailCommand("ads-fail-shows", &LocalAdNetwork::FailNextShows));
    driver.AddDumpKey("ads", [](Scene& scene) { return DumpAds(scene); });
}

}  // namespace mw
