// AnalyticsController: guarded calls into the analytics service.
#include "services/AnalyticsController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SoleInstance.h"

#include <exception>

namespace mw {

AnalyticsController* AnalyticsController::Instance = nullptr;

void AnalyticsController::Awake() {
    if (!ClaimSoleInstance(Instance, *this, "analytics controller")) return;
    if (!service) service = std::make_unique<LocalAnalytics>(scene().dataDir());
}

void AnalyticsController::Start() {
    Guarded([&] { service->LogLogin(); });
}

void AnalyticsController::OnDestroy() {
    ReleaseSoleInstance(Instance, *this);
}

// Runs `call` at once and turns whatever it throws into a log line. As the lambda is finished
// before this returns, callers can capture their arguments by reference. With no service the event
// is dropped without a log line, so the lambdas can use `service` unchecked.
template <typename F>
void AnalyticsController::Guarded(F&& call) {
    if (!service) return;
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("analytics: ") + e.what());
    } catch (...) {
        Log::Error("analytics: unknown exception");
    }
}

void AnalyticsController::LogEvent(const std::string& eventName) {
    Guarded([&] { service->LogEvent(eventName); });
}

void AnalyticsController::LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) {
    // Widening to double is exact, so the service gets the float's own value: 0.1f arrives as
    // about 0.1000000015, not 0.1.
    Guarded([&] { service->LogEvent(eventName, paramName, static_cast<double>(paramValue)); });
}

void AnalyticsController::LogEvent(const std::string& eventName, const std::string& paramName,
                                   const std::string& paramValue) {
    Guarded([&] { service->LogEvent(eventName, paramName, paramValue); });
}

void AnalyticsController::LogEvent(const std::string& eventName, const std::string& subName,
                                   const std::vector<EventParam>& eventParams) {
    AnalyticsService::Params params;
    params.reserve(eventParams.size());
    // Copied one for one, so repeated names are kept: "level" with "win" and two elements goes out
    // as one event "level_win" with two parameters.
    for (const EventParam& p : eventParams) params.emplace_back(p.ParamName, static_cast<double>(p.Value));
    // Guarded like the others: an exception must not cross the caller's frame.
    Guarded([&] { service->LogEvent(eventName + "_" + subName, params); });
}

void AnalyticsController::LogRewardEvent() { LogEvent("watch_ads_reward"); }

void AnalyticsController::LogInterEvent() { LogEvent("watch_ads_interstitial"); }

}  // namespace mw
