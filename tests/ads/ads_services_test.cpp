// The local ad network on its own, the attribution records of ad revenue, the settings of the ads
// and attribution objects, and that no key, token or ad unit identifier reaches the debug log.
#include "AdsFixture.h"

#include "platform/core/Log.h"
#include "services/AttributionConfig.h"
#include "services/AttributionTracking.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mw {
namespace {

using test::AdsTest;
using test::QuickAds;

// Each line is parsed as a JSON document of its own, so a blank or broken line throws and fails
// the test. A file that was never written gives an empty list, which the size checks of the
// callers then catch.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_F(AdsTest, NetworkReportsOnlyInItsOwnFrame) {
    Build();
    int loaded = 0, displayed = 0, hidden = 0;
    // Events hands out the network's own slots by reference. Each assignment below replaces the
    // handler that was there, so from here on the counters hear these three interstitial reports
    // instead.
    AdEvents& e = network().Events(AdFormat::Interstitial);
    e.loaded = [&](const std::string&, const AdInfo&) { ++loaded; };
    e.displayed = [&](const std::string&, const AdInfo&) { ++displayed; };
    e.hidden = [&](const std::string&, const AdInfo&) { ++hidden; };
    // A load takes its time, in unscaled seconds: a frozen game does not hold it up.
    scene->time().timeScale = 0;
    // The two runs bracket the load time: 0.4 s is too short, 0.6 s in all is enough.
    Run(0.4);
    EXPECT_EQ(loaded, 0);
    Run(0.2);
    EXPECT_EQ(loaded, 1);
    scene->time().timeScale = 1;

    // Showing opens the overlay within the call, but the displayed report waits for the next
    // frame. Closing works the same way: the overlay goes at once and hidden follows a frame
    // later, so no handler runs inside the call that caused it.
    network().ShowInterstitial(plugin().adUnitId);
    EXPECT_EQ(displayed, 0);
    EXPECT_TRUE(network().overlay()->activeSelf());
    Frame();
    EXPECT_EQ(displayed, 1);
    Run(1.0);
    network().OnButtonCloseAd();
    EXPECT_EQ(hidden, 0);
    EXPECT_FALSE(network().overlay()->activeSelf());
    Frame();
    EXPECT_EQ(hidden, 1);
}

TEST_F(AdsTest, FillRateDecidesLoads) {
    struct Case {
        double fill;
        bool ready;
    };
    // Rates of 0 and 1 leave nothing to chance, so one load settles each case. The 0.6 s cover
    // that first load but not the 2 s wait before a retry, which is why a failure leaves
    // retryAttempt at exactly 1.
    for (const Case c : {Case{0.0, false}, Case{1.0, true}}) {
        SCOPED_TRACE(c.fill);
        scene = std::make_unique<Scene>();
        ServicesSettings s = QuickAds();
        s.network.fillRate = c.fill;
        Build(s);
        Run(0.6);
        EXPECT_EQ(network().IsInterstitialReady(plugin().adUnitId), c.ready);
        EXPECT_EQ(plugin().retryAttempt, c.ready ? 0 : 1);
    }
    // In between, some loads fill and some do not.
    scene = std::make_unique<Scene>();
    Build();
    // The rate is changed on the running network, after Build, and applies to the loads that
    // follow.
    network().settings.fillRate = 0.5;
    int filled = 0, failed = 0;
    network().Events(AdFormat::Banner).loaded = nullptr;
    // The counters ignore the unit they are given, so an interstitial load of the gateway itself
    // counts as well as those of unit-a.
    network().Events(AdFormat::Interstitial).loaded = [&](const std::string&, const AdInfo&) { ++filled; };
    network().Events(AdFormat::Interstitial).loadFailed = [&](const std::string&, const AdError&) { ++failed; };
    // At a rate of one half, 40 rounds give about 20 loads of each outcome. Asking for more than 5
    // of each leaves a wide margin for chance.
    for (int i = 0; i < 40; ++i) {
        network().LoadInterstitial("unit-a");
        Run(0.6);
        // A filled ad is shown and closed, so that it is used up before the next round asks for
        // another.
        if (network().IsInterstitialReady("unit-a")) {
            network().ShowInterstitial("unit-a");
            Frame();
            network().OnButtonCloseAd();
            Frame();
        }
    }
    EXPECT_GT(filled, 5);
    EXPECT_GT(failed, 5);
}

TEST_F(AdsTest, InterstitialClickRecordsItsRevenueAndResumesPlay) {
    Build();
    Run(1.0);
    plugin().ShowAds();
    ASSERT_TRUE(Press("OnButtonClickAd"));
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(level->started);
    const auto lines = ReadLines(data.path() / LocalAttribution::kFileName);
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json expected = {{"ad_revenue",
                                      {{"source", LocalAttribution::kLocalMediationSource},
                                       {"revenue", 0.004},
                                       {"currency", "USD"},
                                       {"network", LocalAdNetwork::kNetworkName},
                                       {"unit", plugin().adUnitId},
                                       {"placement", ""}}}};
    EXPECT_EQ(lines[0], expected);
}

TEST_F(AdsTest, RewardedRevenueIsRecordedWhenTheNetworkReportsIt) {
    Build();
    Run(1.0);
    plugin().ShowRewardedVideo(VideoReward::HintRefill);
    Frame();
    const auto lines = ReadLines(data.path() / LocalAttribution::kFileName);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["ad_revenue"]["unit"], plugin().adUnitIdReward);
    EXPECT_EQ(lines[0]["ad_revenue"]["revenue"], 0.004);
    EXPECT_EQ(lines[0]["ad_revenue"]["currency"], "USD");
}

// Start succeeds and only the two tracking calls throw. Their messages differ, so the log shows
// which call each one came from.
class ThrowingAttribution : public AttributionService {
public:
    void Start(const std::string&) override {}
    void TrackEvent(const std::string&) override { throw std::runtime_error("event refused"); }
    void TrackAdRevenue(const AdRevenueRecord&) override { throw std::runtime_error("revenue refused"); }
};

TEST(Attribution, FailingServiceIsLoggedNotThrown) {
    Scene scene;
    auto* tracking = scene.CreateObject("AttributionTracking")->AddComponent<AttributionTracking>();
    tracking->service = std::make_unique<ThrowingAttribution>();
    scene.FlushNewBehaviours();
    EXPECT_EQ(AttributionTracking::Instance, tracking);
    // A second tracker while the first lives is refused, said as an error, and switched off.
    LogCapture log;
    auto* second = scene.CreateObject("Second")->AddComponent<AttributionTracking>();
    scene.FlushNewBehaviours();
    EXPECT_EQ(AttributionTracking::Instance, tracking);
    EXPECT_FALSE(second->enabled());
    ASSERT_EQ(log.Count("a second attribution tracker (on Second)"), 1);
    EXPECT_EQ(log.Lines().front().level, spdlog::level::err);

    LocalAdNetwork* network = LocalAdNetwork::Create(scene, LocalAdSettings{});
    tracking->adNetwork = network;
    EXPECT_NO_THROW(tracking->LogEvent("abc123"));
    EXPECT_NO_THROW(tracking->RevenueRewardAds("unit"));
    EXPECT_TRUE(log.Contains("attribution: event refused"));
    EXPECT_TRUE(log.Contains("attribution: revenue refused"));
}

TEST(Attribution, LocalServiceWritesEventsByToken) {
    test::TempFolder data;
    LocalAttribution service(data.path());
    service.Start("tok");
    EXPECT_TRUE(service.started());
    service.TrackEvent("abc123");
    const auto lines = ReadLines(data.path() / LocalAttribution::kFileName);
    ASSERT_EQ(lines.size(), 1u);
    // The library reads a list holding one pair that begins with a string as an object, here with
    // the single key event.
    EXPECT_EQ(lines[0], nlohmann::json({{"event", "abc123"}}));
    // The token is written nowhere.
    std::ifstream in(data.path() / LocalAttribution::kFileName);
    std::stringstream all;
    all << in.rdbuf();
    // The closing quote is part of the search: a JSON string that ends in the token would contain
    // exactly this.
    EXPECT_EQ(all.str().find("tok\""), std::string::npos);
}

TEST(AdsSettings, ReadFromTheAdsAndAttributionObjects) {
    // No two values here are alike, so a field filled from the wrong key shows up.
    const ServicesSettings s = ParseServicesSettings(R"({
        "ads": {"sdkKey": "K", "bannerAdUnitId": "B", "adUnitId": "I", "adUnitIdReward": "R",
                "local": {"fillRate": 0.25, "loadSeconds": 2, "closeSeconds": 4, "rewardSeconds": 6, "revenue": 0.01}},
        "attribution": {"appToken": "T"}})");
    EXPECT_EQ(s.sdkKey, "K");
    EXPECT_EQ(s.bannerAdUnitId, "B");
    EXPECT_EQ(s.adUnitId, "I");
    EXPECT_EQ(s.adUnitIdReward, "R");
    EXPECT_EQ(s.appToken, "T");
    EXPECT_EQ(s.network.fillRate, 0.25);
    EXPECT_EQ(s.network.loadSeconds, 2);
    EXPECT_EQ(s.network.closeSeconds, 4);
    EXPECT_EQ(s.network.rewardSeconds, 6);
    EXPECT_EQ(s.network.revenue, 0.01);
}

TEST(AdsSettings, MissingWrongOrOutOfRangeValuesKeepTheDefaults) {
    const ServicesSettings defaults;
    // The texts go from unreadable, through a wrong top level and sections of the wrong type, to
    // single bad values: a number as key, a rate above 1, a negative time, a null token. None may
    // throw.
    for (const char* text : {"", "not json", "[1]", "{}", R"({"ads": 3, "attribution": "x"})",
                             R"({"ads": {"sdkKey": 5, "adUnitId": "", "local": {"fillRate": 1.5, "loadSeconds": -1,
                                 "revenue": "a"}}, "attribution": {"appToken": null}})"}) {
        SCOPED_TRACE(text);
        const ServicesSettings s = ParseServicesSettings(text);
        EXPECT_EQ(s.sdkKey, defaults.sdkKey);
        EXPECT_EQ(s.adUnitId, defaults.adUnitId);
        EXPECT_EQ(s.appToken, defaults.appToken);
        EXPECT_EQ(s.network.fillRate, defaults.network.fillRate);
        EXPECT_EQ(s.network.loadSeconds, defaults.network.loadSeconds);
        EXPECT_EQ(s.network.revenue, defaults.network.revenue);
    }
    // A content folder without the file gives the defaults too.
    test::TempFolder empty;
    EXPECT_EQ(ReadServicesSettings(empty.path().string()).adUnitId, defaults.adUnitId);
}

TEST_F(AdsTest, NoKeyTokenOrUnitReachesTheLog) {
    ServicesSettings s = QuickAds();
    s.sdkKey = "SECRETSDKKEY0123456789";
    s.bannerAdUnitId = "aaaa1111bbbb2222";
    s.adUnitId = "cccc3333dddd4444";
    s.adUnitIdReward = "eeee5555ffff6666";
    s.appToken = "tokentoken12";
    LogCapture log;
    Build(s);
    EXPECT_EQ(ads.config->appToken, "tokentoken12");
    // Every path that logs: loads that fail and retry, an interstitial, a click, a rewarded ad, a
    // failed display, an unusable interval.
    network().FailNextLoads(2);
    Run(8.0);
    plugin().ShowAds();
    Press("OnButtonClickAd");
    Run(1.0);
    Press("OnButtonCloseAd");
    Run(1.0);
    plugin().ShowRewardedVideo(VideoReward::Continue);
    Run(2.5);
    Press("OnButtonCloseAd");
    Run(1.0);
    network().FailNextShows(1);
    plugin().ShowRewardedVideo(VideoReward::HintRefill);
    plugin().timeWatchAds = 0;
    Run(1.0);
    EXPECT_TRUE(log.Contains("Request interstitial: ad unit <interstitial>"));
    for (const std::string& secret : {s.sdkKey, s.bannerAdUnitId, s.adUnitId, s.adUnitIdReward, s.appToken})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

}  // namespace
}  // namespace mw
