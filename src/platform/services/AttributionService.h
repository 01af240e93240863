// The attribution service: events by event token and ad revenue records, started with the app's
// token. Implementations may throw; the game's tracker catches.
#pragma once

#include <filesystem>
#include <string>

namespace mw {

struct AdRevenueRecord {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string unit;
    std::string placement;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Start(const std::string& appToken) = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

// The desktop service: one JSON line per report appended to attribution.jsonl in the data folder,
// {"event":"abc123"} or {"ad_revenue":{"source":...,"revenue":0.002,"currency":"USD",...}}. The app
// token is kept to say that the service was started and is written nowhere. With no data folder
// nothing is written; a file that cannot be written throws std::runtime_error.
class LocalAttribution : public AttributionService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";
    // The source identifier of the local ad network's revenue.
    static constexpr const char* kLocalMediationSource = "local_mediation";

    explicit LocalAttribution(std::filesystem::path dataDir);

    void Start(const std::string& appToken) override { started_ = !appToken.empty(); }
    void TrackEvent(const std::string& eventToken) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;

    bool started() const { return started_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void Append(const std::string& line);
    std::filesystem::path file_;
    bool started_ = false;
};

}  // namespace mw
