// RemoteConfigLoader: the start-up fetch of the remote configuration and its log lines.
#include "services/RemoteConfigLoader.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefStore.h"
#include "services/PluginController.h"

namespace mw {

void RemoteConfigLoader::Start() {
    if (PluginController* gateway = peers().ads.get(); gateway != nullptr) {
        const int stored = scene().prefs() != nullptr
                               ? scene().prefs()->GetInt(kTimeWatchAdsKey, PluginController::kDefaultTimeWatchAds)
                               : PluginController::kDefaultTimeWatchAds;
        gateway->timeWatchAds = stored;
    }
    if (!service) {
        Log::Warning("RemoteConfig: no configuration service");
        finished_ = true;
        return;
    }
    service->CheckAndFixDependenciesAsync().ContinueWith([this](Task<DependencyStatus> task) {
        const DependencyStatus status = task.Result();
        if (status == DependencyStatus::Available) {
            InitializeRemoteConfig();
            return;
        }
        Log::Error(std::string("Could not resolve all RemoteConfig dependencies: ") + DependencyStatusName(status));
        finished_ = true;
    });
}

void RemoteConfigLoader::OnDestroy() {
    // After this no continuation of ours runs on the worker.
    if (service) service->Shutdown();
    // Reset after the shutdown, because FetchComplete copies alive_ on the worker. From here the
    // weak pointers held by queued main-thread completions are expired.
    alive_.reset();
}

void RemoteConfigLoader::InitializeRemoteConfig() {
    const std::map<std::string, ConfigDefault> defaults = {
        {"config_test_string", std::string("default local string")},
        {"config_test_int", 1LL},
        {"config_test_float", 1.0},
        {"config_test_bool", false},
    };
    // Weak, as a shared copy would keep the token alive and expired() would never become true. The
    // test comes before any use of the loader, which may be gone by then.
    std::weak_ptr<int> alive = alive_;
    service->SetDefaultsAsync(defaults).ContinueWithOnMainThread([this, alive](Task<>) {
        if (alive.expired()) return;
        Log::Info("RemoteConfig configured and ready!");
        FetchDataAsync();
    });
}

void RemoteConfigLoader::FetchRemoteConfig() {
    if (service) FetchDataAsync();
}

Task<> RemoteConfigLoader::FetchDataAsync() {
    Log::Info("Fetching data...");
    Task<> fetch = service->FetchAsync(std::chrono::seconds(0));
    fetch.ContinueWith([this](Task<> task) { FetchComplete(task); });
    return fetch;
}

void RemoteConfigLoader::FetchComplete(Task<> fetchTask) {
    if (fetchTask.IsCanceled())
        Log::Info("Fetch canceled.");
    else if (fetchTask.IsFaulted())
        Log::Info("Fetch encountered an error.");
    else
        Log::Info("Fetch completed successfully!");

    const ConfigInfo info = service->Info();
    switch (info.lastFetchStatus) {
    case LastFetchStatus::Pending:
        Log::Info("Latest Fetch call still pending.");
        finished_ = true;
        return;
    case LastFetchStatus::Success: {
        // The value reaches the gateway on the main thread, where the gateway's handle is read: the
        // gateway may be gone by the time a fetch answers.
        std::weak_ptr<int> alive = alive_;
        service->ActivateAsync().ContinueWithOnMainThread([this, alive](Task<bool>) {
            if (alive.expired()) return;
            ShowData();
            Activated();
        });
        return;
    }
    case LastFetchStatus::Failure:
        if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
            Log::Info("Fetch throttled until " + LocalDateTimeText(info.throttledEndTime));
        else if (info.lastFetchFailureReason == FetchFailureReason::Error)
            Log::Info("Fetch failed for unknown reason");
        finished_ = true;
        return;
    }
}

void RemoteConfigLoader::ShowData() {
    PluginController* gateway = peers().ads.get();
    if (gateway == nullptr || !service) return;
    const ConfigValue value = service->GetValue(kTimeWatchAdsKey);
    gateway->ApplyRemoteTimeWatchAds(value.isNumber ? std::optional<double>(value.DoubleValue()) : std::nullopt);
}

void RemoteConfigLoader::Activated() {
    PluginController* gateway = peers().ads.get();
    if (gateway == nullptr) {
        finished_ = true;
        return;
    }
    const int value = gateway->timeWatchAds.load();
    // Only a usable interval is kept for the next launch.
    if (PrefStore* prefs = scene().prefs(); prefs != nullptr && value > 0) prefs->SetInt(kTimeWatchAdsKey, value);
    Log::Info("Remote data loaded and ready (last fetch time " + LocalDateTimeText(service->Info().fetchTime) + ").");
    Log::Info(std::to_string(value));
    finished_ = true;
}

}  // namespace mw
