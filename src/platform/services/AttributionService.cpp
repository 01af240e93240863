// The local attribution service: reports as JSON lines in the data folder.
#include "platform/services/AttributionService.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>

namespace mw {

LocalAttribution::LocalAttribution(std::filesystem::path dataDir) {
    if (!dataDir.empty()) file_ = dataDir / kFileName;
}

void LocalAttribution::Append(const std::string& line) {
    if (file_.empty()) return;
    std::FILE* f = std::fopen(file_.c_str(), "ab");
    if (f == nullptr) throw std::runtime_error("attribution: cannot open " + file_.string());
    const std::string text = line + "\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) throw std::runtime_error("attribution: cannot write " + file_.string());
}

namespace {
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
