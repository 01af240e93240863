// AnalyticsController: the game's event logger. The game logs through the play context's entry (play
// through the static Instance, for now); a failing service never reaches the caller, it is written
// to the debug log instead.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/services/AnalyticsService.h"

#include <memory>
#include <string>
#include <vector>

namespace mw {

struct EventParam {
    std::string ParamName;
    float Value = 0;

    EventParam(std::string paramName, float value) : ParamName(std::move(paramName)), Value(value) {}
};

class AnalyticsController : public Behaviour {
public:
    // The last controller created. Cleared when it is destroyed.
    static AnalyticsController* Instance;

    static inline const std::string WATCH_ADS = "watch_ads";
    static inline const std::string WATCH_ADS_TYPE = "type";

    // The service events go to; when the builder sets none, the local one on the scene's data folder.
    std::unique_ptr<AnalyticsService> service;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& paramName, float paramValue);
    void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    // Sends the event eventName + "_" + subName with one numeric parameter per element, in order.
    void LogEvent(const std::string& eventName, const std::string& subName, const std::vector<EventParam>& eventParams);
    void LogRewardEvent();
    void LogInterEvent();

private:
    template <typename F>
    void Guarded(F&& call);
};

}  // namespace mw
