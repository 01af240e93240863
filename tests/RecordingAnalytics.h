// An analytics service for tests: keeps the name of every event sent, in order.
#pragma once

#include "platform/services/AnalyticsService.h"

#include <string>
#include <vector>

namespace mw::test {

class RecordingAnalytics : public AnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<std::string>* events) : events_(events) {}
    void LogEvent(const std::string& name) override { events_->push_back(name); }
    void LogEvent(const std::string& name, const std::string&, double) override { events_->push_back(name); }
    void LogEvent(const std::string& name, const std::string&, const std::string&) override { events_->push_back(name); }
    void LogEvent(const std::string& name, const Params&) override { events_->push_back(name); }
    void LogLogin() override {}

private:
    std::vector<std::string>* events_;
};

}  // namespace mw::test
