// The record files in the data folder (analytics.jsonl, attribution.jsonl): each is rotated at its
// size limit, keeping the previous file as <name>.1, so neither grows without bound.
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/JsonLines.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

using mw::test::TempFolder;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(RecordFiles, RotateAtTheLimitKeepingWholeLines) {
    TempFolder dir;
    const auto file = dir / "log.jsonl";
    std::uintmax_t largest = 0;
    for (int i = 0; i < 100; ++i) {
        mw::AppendJsonLine(file, "{\"n\":" + std::to_string(i) + "}", "test", 64);
        largest = std::max(largest, std::filesystem::file_size(file));
    }
    EXPECT_LE(largest, 64u);
    // The two files hold the latest lines, whole and in order.
    const std::string kept = ReadFile(dir / "log.jsonl.1") + ReadFile(file);
    EXPECT_EQ(kept.substr(kept.size() - 9), "{\"n\":99}\n");
    int previous = -1;
    std::size_t start = 0;
    for (std::size_t end; (end = kept.find('\n', start)) != std::string::npos; start = end + 1) {
        const int n = nlohmann::json::parse(kept.substr(start, end - start))["n"];
        if (previous >= 0) {
            EXPECT_EQ(n, previous + 1);
        }
        previous = n;
    }
    EXPECT_EQ(previous, 99);
    EXPECT_FALSE(std::filesystem::exists(dir / "log.jsonl.1.1"));
}

// Both services write through it, at the default limit.
TEST(RecordFiles, AnalyticsAndAttributionRotateAtTheLimit) {
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> services[] = {
        {mw::LocalAnalytics::kFileName, [](const std::filesystem::path& d) { mw::LocalAnalytics(d).LogEvent("x"); }},
        {mw::LocalAttribution::kFileName, [](const std::filesystem::path& d) { mw::LocalAttribution(d).TrackEvent("x"); }},
    };
    for (const auto& [name, log] : services) {
        SCOPED_TRACE(name);
        TempFolder dir;
        const std::string full(mw::kJsonLinesLimitBytes - 4, 'a');
        std::ofstream(dir / name, std::ios::binary) << full;
        log(dir.path());
        EXPECT_EQ(ReadFile(dir / (std::string(name) + ".1")), full);
        EXPECT_EQ(ReadFile(dir / name), "{\"event\":\"x\"}\n");
    }
}

}  // namespace
