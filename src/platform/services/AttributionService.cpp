// The local attribution service: reports as JSON lines in the data folder.
#include "platform/services/AttributionService.h"

#include "platform/services/JsonLines.h"

#include <nlohmann/json.hpp>

namespace mw {

// An empty folder leaves file_ empty, and Append tests just that, so reports are still built but
// written nowhere.
LocalAttribution::LocalAttribution(std::filesystem::path dataDir) {
    if (!dataDir.empty()) file_ = dataDir / kFileName;
}

void LocalAttribution::Append(const std::string& line) {
    if (!file_.empty()) AppendJsonLine(file_, line, "attribution");
}

namespace {
// Indent -1 keeps the record on one line, as a JSON Lines file needs. The replace handler turns
// invalid UTF-8 into the replacement character; the default one would throw.
std::string Dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
}  // namespace

void LocalAttribution::TrackEvent(const std::string& eventToken) {
    nlohmann::ordered_json j;
    j["event"] = eventToken;
    Append(Dump(j));
}

void LocalAttribution::TrackAdRevenue(const AdRevenueRecord& record) {
    // ordered_json writes keys in the order they are assigned, so reordering these lines changes
    // the record.
    nlohmann::ordered_json r;
    r["source"] = record.source;
    r["revenue"] = record.revenue;
    r["currency"] = record.currency;
    r["network"] = record.network;
    r["unit"] = record.unit;
    r["placement"] = record.placement;
    nlohmann::ordered_json j;
    j["ad_revenue"] = r;
    Append(Dump(j));
}

}  // namespace mw
