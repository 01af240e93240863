// The analytics logger: the JSON lines of the local service, the login event at scene start, and
// failing services that never reach the caller.
#include "services/AnalyticsController.h"

#include "BoardFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <stdexcept>

namespace mw {
namespace {

// Drives the analytics controller inside a scene, first with the service that writes to the data
// folder and then with one that throws on each call. ReadEvents parses the written file line by
// line, and since the parser throws on malformed text, a broken line fails the test by itself.
// Order matters in the setup: FlushNewBehaviours makes the controller the shared Instance, and the
// first Frame sends the login event, so login comes ahead of whatever is logged afterwards.
std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::istringstream in(test::ReadWhole(file));
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

TEST(Analytics, LocalServiceWritesOneJsonLinePerEvent) {
    test::ContentFolder data;
    Scene scene;
    scene.SetDataDir(data.dir());
    auto* logger = scene.CreateObject("AnalyticsController")->AddComponent<AnalyticsController>();
    scene.FlushNewBehaviours();
    EXPECT_EQ(AnalyticsController::Instance, logger);
    scene.Frame(1.0f / 60);  // Start: the login event

    logger->LogEvent("Start_level_12");
    logger->LogEvent("score", "stars", 2.5f);
    logger->LogEvent("skin", "name", std::string("gold \"cube\""));
    logger->LogEvent("a", "b", {EventParam("z", 1), EventParam("y", 2)});
    logger->LogInterEvent();
    logger->LogRewardEvent();

    const auto events = ReadEvents(data.path() / LocalAnalytics::kFileName);
    // The login event from the first frame plus the six calls above.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0], nlohmann::json::parse(R"({"event":"login"})"));
    EXPECT_EQ(events[1], nlohmann::json::parse(R"({"event":"Start_level_12"})"));
    EXPECT_EQ(events[2], nlohmann::json::parse(R"({"event":"score","params":{"stars":2.5}})"));
    EXPECT_EQ(events[3], nlohmann::json::parse(R"({"event":"skin","params":{"name":"gold \"cube\""}})"));
    // The two name parts are joined with an underscore. The parameters are not compared here
    // because nlohmann::json sorts object keys, so a parsed line can no longer show that z was
    // written before y; the raw text is searched instead.
    EXPECT_EQ(events[4]["event"], "a_b");
    // Parameters in array order, as written on the line.
    const std::string line4 = [&] {
        std::istringstream in(test::ReadWhole(data.path() / LocalAnalytics::kFileName));
        std::string line;
        // Reads five lines and keeps the last, the same line as events[4].
        for (int i = 0; i <= 4; ++i) std::getline(in, line);
        return line;
    }();
    EXPECT_LT(line4.find("\"z\""), line4.find("\"y\"")) << line4;
    EXPECT_EQ(events[5]["event"], "watch_ads_interstitial");
    EXPECT_EQ(events[6]["event"], "watch_ads_reward");
}

TEST(Analytics, NoDataFolderWritesNothingAndASecondControllerIsRefused) {
    Scene scene;
    LogCapture log;
    auto* first = scene.CreateObject("a")->AddComponent<AnalyticsController>();
    auto* second = scene.CreateObject("b")->AddComponent<AnalyticsController>();
    scene.FlushNewBehaviours();
    EXPECT_EQ(AnalyticsController::Instance, first);
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(log.Count("a second analytics controller (on b) while the one on a lives"), 1);
    scene.Frame(1.0f / 60);
    EXPECT_NO_THROW(first->LogEvent("x"));
    EXPECT_NO_THROW(second->LogEvent("x"));
    // The refused one going leaves the instance alone; the instance going clears it.
    scene.Destroy(second->gameObject());
    scene.Frame(1.0f / 60);
    EXPECT_EQ(AnalyticsController::Instance, first);
    scene.Destroy(first->gameObject());
    scene.Frame(1.0f / 60);
    EXPECT_EQ(AnalyticsController::Instance, nullptr);
}

// Fails in each way the controller can call it. The Params overload throws an int, so a handler
// that caught only std::exception would let that one through.
class ThrowingService : public AnalyticsService {
public:
    void LogEvent(const std::string& name) override { throw std::runtime_error("down: " + name); }
    void LogEvent(const std::string&, const std::string&, double) override { throw std::runtime_error("down"); }
    void LogEvent(const std::string&, const std::string&, const std::string&) override {
        throw std::runtime_error("down");
    }
    void LogEvent(const std::string&, const Params&) override { throw 42; }
    void LogLogin() override { throw std::runtime_error("login down"); }
};

TEST(Analytics, ServiceFailuresAreLoggedAndSwallowed) {
    LogCapture log;
    Scene scene;
    auto* logger = scene.CreateObject("AnalyticsController")->AddComponent<AnalyticsController>();
    // Put in place before the first frame, because that frame already sends the login event
    // through the service.
    logger->service = std::make_unique<ThrowingService>();
    scene.FlushNewBehaviours();
    EXPECT_NO_THROW(scene.Frame(1.0f / 60));
    EXPECT_TRUE(log.Contains("login down"));
    EXPECT_NO_THROW(logger->LogEvent("Start_level_3"));
    EXPECT_TRUE(log.Contains("down: Start_level_3"));
    EXPECT_NO_THROW(logger->LogEvent("e", "p", 1.0f));
    EXPECT_NO_THROW(logger->LogEvent("e", "p", std::string("v")));
    EXPECT_NO_THROW(logger->LogEvent("e", "s", {EventParam("p", 1)}));
    // One logged failure for the login and one for each of the four LogEvent calls.
    EXPECT_EQ(log.Count("analytics:"), 5);
}

TEST(Analytics, AnUnwritableFileIsAFailureOfTheService) {
    test::ContentFolder data;
    std::filesystem::create_directories(data.path() / LocalAnalytics::kFileName);  // a folder in the way
    // The service is used without a controller here, since the controller would swallow the
    // exception this test looks for. The folder created under the file's name makes opening it for
    // writing fail.
    LocalAnalytics service(data.path());
    EXPECT_THROW(service.LogEvent("x"), std::runtime_error);
}

}  // namespace
}  // namespace mw
