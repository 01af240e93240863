// The remote configuration and reminder keys of the dump.
#include "app/ServicesDriver.h"

#include "app/Driver.h"
#include "app/FindComponent.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/LocalRemoteConfig.h"
#include "services/NotificationController.h"
#include "services/PluginController.h"
#include "services/RemoteConfigLoader.h"

#include <chrono>
#include <thread>

namespace mw {
namespace {

// A time point at the epoch is the unset value, so it is dumped as null and not as a date in 1970.
nlohmann::json TimeOrNull(WallTime t) {
    if (t.time_since_epoch().count() == 0) return nullptr;
    return LocalDateTimeText(t);
}

}  // namespace

nlohmann::json DumpRemoteConfig(Scene& scene) {
    RemoteConfigLoader* loader = FindComponent<RemoteConfigLoader>(scene);
    if (loader == nullptr || !loader->service) return nullptr;
    nlohmann::json j;
    if (auto* local = dynamic_cast<LocalRemoteConfig*>(loader->service.get())) {
        const std::string& source = local->settings().source;
        j["source"] = SourceKindName(source);
        // A file name is no secret; an address may carry a token and is never shown.
        if (std::string(SourceKindName(source)) == "file") j["file"] = source;
    }
    const ConfigInfo info = loader->service->Info();
    j["lastFetchStatus"] = LastFetchStatusName(info.lastFetchStatus);
    j["lastFetchFailureReason"] = FetchFailureReasonName(info.lastFetchFailureReason);
    j["fetchTime"] = TimeOrNull(info.fetchTime);
    j["throttledUntil"] = TimeOrNull(info.throttledEndTime);
    const ConfigValue value = loader->service->GetValue(RemoteConfigLoader::kTimeWatchAdsKey);
    j["value"] = value.isNumber ? nlohmann::json(value.number) : nlohmann::json(nullptr);
    j["valueSource"] = ValueSourceName(value.source);
    const PluginController* ads = ContextOf(scene).ads.get();
    j["time_watchads"] = ads != nullptr ? nlohmann::json(ads->timeWatchAds.load()) : nlohmann::json(nullptr);
    j["stored"] = scene.prefs() != nullptr && scene.prefs()->HasKey(RemoteConfigLoader::kTimeWatchAdsKey)
                      ? nlohmann::json(scene.prefs()->GetInt(RemoteConfigLoader::kTimeWatchAdsKey))
                      : nlohmann::json(nullptr);
    return j;
}

nlohmann::json DumpReminders(Scene& scene) {
    NotificationController* controller = FindComponent<NotificationController>(scene);
    if (controller == nullptr) return nullptr;
    // The cast gives null both for an empty service and for one that is not a ReminderStore. Null
    // in the dump therefore means there is no store to read, and an empty array means a store with
    // nothing pending.
    auto* store = dynamic_cast<ReminderStore*>(controller->service.get());
    if (store == nullptr) return nullptr;
    nlohmann::json list = nlohmann::json::array();
    for (const PendingReminder& r : store->Pending())
        list.push_back({{"title", r.notification.title},
                        {"text", r.notification.text},
                        {"fireTime", LocalDateTimeText(r.notification.fireTime)},
                        {"channel", r.channelId}});
    return list;
}

// Command handlers report failure by returning a message; an empty string is success.
void AddServicesCommands(Driver& driver) {
    // The configuration is fetched in real time beside the scripted frames: a script that depends on
    // its outcome waits for it, running frames, for at most SECONDS of real time.
    driver.AddCommand("remote-config-wait", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        std::string error;
        const auto seconds = ParseSeconds(args[0], error);
        if (!seconds) return "remote-config-wait: " + error;
        RemoteConfigLoader* loader = FindComponent<RemoteConfigLoader>(d.scene());
        if (loader == nullptr) return "remote-config-wait: the scene has no remote configuration loader";
        // The steady clock keeps the limit right even if the system's time is changed during the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(*seconds);
        // Also stops once the driver itself has finished, since running more frames could then
        // never complete the loader. That case returns success, not a timeout.
        while (!loader->finished() && !d.finished()) {
            // Tested between frames, so the wait can overrun the limit by the length of one frame.
            if (std::chrono::steady_clock::now() > deadline)
                return "remote-config-wait: the remote configuration did not finish within " + args[0] + " s";
            // The loader advances with the scene, so frames have to run while waiting. How many
            // depends on how long the fetch takes, so a script should not count on a fixed frame
            // number afterwards.
            d.RunFrames(1);
            // Gives the fetch some real time; without the pause, scripted frames would race ahead
            // and use a full core.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The frame after the activation step, as the gateway sees it.
        d.RunFrames(1);
        return {};
    });
    driver.AddDumpKey("remoteConfig", [](Scene& scene) { return DumpRemoteConfig(scene); });
    driver.AddDumpKey("reminders", [](Scene& scene) { return DumpReminders(scene); });
}

}  // namespace mw
