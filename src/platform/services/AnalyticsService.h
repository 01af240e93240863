// The analytics service: named events with no parameter, one number or text parameter, or a list
// of numeric parameters, and the service's own login event. Implementations may throw; the game's
// logger catches.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace mw {

class AnalyticsService {
public:
    using Params = std::vector<std::pair<std::string, double>>;

    virtual ~AnalyticsService() = default;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& param, double value) = 0;
    virtual void LogEvent(const std::string& name, const std::string& param, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name, const Params& params) = 0;
    virtual void LogLogin() = 0;
};

// The desktop service: one JSON line per event appended to analytics.jsonl in the data folder,
// {"event":"Start_level_12"} or {"event":"x","params":{"score":3.0}}. With no data folder nothing
// is written. A file that cannot be written throws std::runtime_error.
class LocalAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kLoginEvent = "login";

    explicit LocalAnalytics(std::filesystem::path dataDir);

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& param, double value) override;
    void LogEvent(const std::string& name, const std::string& param, const std::string& value) override;
    void LogEvent(const std::string& name, const Params& params) override;
    void LogLogin() override;

    // Empty when nothing is written.
    const std::filesystem::path& file() const { return file_; }

private:
    void Append(const std::string& line);
    std::filesystem::path file_;
};

}  // namespace mw
