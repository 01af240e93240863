// AttributionTracking: guarded calls into the attribution service.
#include "services/AttributionTracking.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SoleInstance.h"
#include "platform/services/AdNetwork.h"

#include <exception>

namespace mw {

AttributionTracking* AttributionTracking::Instance = nullptr;

void AttributionTracking::Awake() {
    if (!ClaimSoleInstance(Instance, *this, "attribution tracker")) return;
    if (!service) service = std::make_unique<LocalAttribution>(scene().dataDir());
}

void AttributionTracking::OnDestroy() {
    ReleaseSoleInstance(Instance, *this);
}

// Runs `call` before returning, so the lambdas may hold references to their callers' arguments. A
// call that throws is logged and not tried again.
template <typename F>
void AttributionTracking::Guarded(F&& call) {
    if (!service) return;
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("attribution: ") + e.what());
    } catch (...) {
        Log::Error("attribution: unknown exception");
    }
}

void AttributionTracking::LogEvent(const std::string& eventName) {
    Guarded([&] { service->TrackEvent(eventName); });
}

void AttributionTracking::Revenue(const std::string& adUnitId) {
    // Guarded as well: it runs inside an ad network report, where an exception would cross the frame.
    Guarded([&] {
        // Without a network there is no revenue to read, so no record is sent; the return leaves
        // the lambda only.
        if (adNetwork == nullptr) return;
        // Read at the moment of the call, so Revenue has to run before another ad is reported for
        // the same unit.
        const AdInfo info = adNetwork->GetAdInfo(adUnitId);
        AdRevenueRecord record;
        record.source = source;
        record.revenue = info.revenue;
        // The currency is fixed here, not taken from `info`: a revenue of 0.02 is recorded as 0.02
        // USD, with no conversion.
        record.currency = "USD";
        record.network = info.networkName;
        record.unit = info.adUnitIdentifier;
        record.placement = info.placement;
        service->TrackAdRevenue(record);
    });
}

void AttributionTracking::RevenueInterstitialAds(const std::string& adUnitId) { Revenue(adUnitId); }

void AttributionTracking::RevenueRewardAds(const std::string& adUnitId) { Revenue(adUnitId); }

}  // namespace mw
