// The local analytics service: events as JSON lines in the data folder.
#include "platform/services/AnalyticsService.h"

#include "platform/services/JsonLines.h"

#include <nlohmann/json.hpp>

namespace mw {

LocalAnalytics::LocalAnalytics(std::filesystem::path dataDir) {
    if (!dataDir.empty()) file_ = dataDir / kFileName;
}

void LocalAnalytics::Append(const std::string& line) {
    if (!file_.empty()) AppendJsonLine(file_, line, "analytics");
}

namespace {
nlohmann::ordered_json Event(const std::string& name) {
    nlohmann::ordered_json j;
    j["event"] = name;
    return j;
}
std::string Dump(const nlohmann::ordered_json& j) {
    // Names come from the game, but a bad byte must not throw from the serialiser.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
}  // namespace

void LocalAnalytics::LogEvent(const std::string& name) { Append(Dump(Event(name))); }

void LocalAnalytics::LogEvent(const std::string& name, const std::string& param, double value) {
    auto j = Event(name);
    j["params"][param] = value;
    Append(Dump(j));
}

void LocalAnalytics::LogEvent(const std::string& name, const std::string& param, const std::string& value) {
    auto j = Event(name);
    j["params"][param] = value;
    Append(Dump(j));
}

void LocalAnalytics::LogEvent(const std::string& name, const Params& params) {
    auto j = Event(name);
    j["params"] = nlohmann::ordered_json::object();
    for (const auto& [param, value] : params) j["params"][param] = value;
    Append(Dump(j));
}

void LocalAnalytics::LogLogin() { Append(Dump(Event(kLoginEvent))); }

}  // namespace mw
