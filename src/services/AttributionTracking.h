// AttributionTracking: reports ad revenue, and attribution events by token, to the attribution
// service. The ads gateway reaches it through the play context. A failing service never reaches
// the caller: it is written to the debug log.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/services/AttributionService.h"

#include <memory>
#include <string>

namespace mw {

class AdNetwork;

class AttributionTracking : public Behaviour {
public:
    // The last tracker created. Cleared when it is destroyed.
    static AttributionTracking* Instance;

    // The service reports go to; when the builder sets none, the local one on the data folder.
    std::unique_ptr<AttributionService> service;
    // Where the ad information of a unit comes from (set by the scene).
    AdNetwork* adNetwork = nullptr;
    // The source identifier of the ad mediation network's revenue.
    std::string source = LocalAttribution::kLocalMediationSource;

    void Awake() override;
    void OnDestroy() override;

    void LogEvent(const std::string& eventName);
    // The revenue record of the ad last reported for the unit; the two differ only in who calls them.
    void RevenueInterstitialAds(const std::string& adUnitId);
    void RevenueRewardAds(const std::string& adUnitId);

private:
    void Revenue(const std::string& adUnitId);
    template <typename F>
    void Guarded(F&& call);
};

}  // namespace mw
