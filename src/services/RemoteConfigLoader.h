// RemoteConfigLoader: at scene start applies the stored interstitial interval to the ads gateway,
// then checks the remote configuration service, sets its local defaults, fetches without a cache,
// activates what came and applies "time_watchads" to the gateway; the activation stores it so that
// the next launch starts with it. Every step reports to the debug log. The dependency check's and
// the fetch's completions run on the service's worker thread, the defaults' and the activation's on
// the main thread.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/services/RemoteConfig.h"
#include "services/PlayContext.h"
#include "store/StoreKeys.h"

#include <atomic>
#include <memory>

namespace mw {

class PluginController;

class RemoteConfigLoader : public Behaviour, public PlayContextUser {
public:
    static constexpr const char* kTimeWatchAdsKey = keys::TimeWatchAds.name;

    // Set by the scene; the loader shuts it down when it is destroyed.
    std::unique_ptr<RemoteConfigService> service;

    void Start() override;
    void OnDestroy() override;

    // A new fetch, as at scene start; no code calls it.
    void FetchRemoteConfig();
    Task<> FetchDataAsync();
    // Reads "time_watchads" of the active values into the gateway's interval. Main thread.
    void ShowData();

    // True once the start-up chain has come to one of its ends (a failed check, a pending, failed or
    // throttled fetch, or the activation step). Any thread.
    bool finished() const { return finished_.load(); }

private:
    void InitializeRemoteConfig();
    void FetchComplete(Task<> fetchTask);
    void Activated();

    // Main-thread completions queued for a loader that is gone are skipped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::atomic<bool> finished_{false};
};

}  // namespace mw
