// The ads gateway against the local network: creation, interstitial gates and pacing, rewarded ads
// and the reward table, the load back-off, the blocker and the pause flag, and focus.
#include "AdsFixture.h"

#include "platform/core/Log.h"
#include "../PlayProbe.h"

#include <cmath>

namespace mw {
namespace {

using test::AdsTest;
using test::QuickAds;

TEST_F(AdsTest, FirstGatewayWinsAndReadsTheStoredFlags) {
    prefs->SetInt("RemoveAds", 1);
    prefs->SetInt("time_watchads", 30);
    Build();
    EXPECT_EQ(PluginController::Instance, ads.plugin);
    EXPECT_EQ(plugin().CheckRemoveAds, 1);
    EXPECT_EQ(plugin().timeWatchAds, 30);

    prefs->SetInt("RemoveAds", 0);
    prefs->SetInt("time_watchads", 99);
    auto* second = scene->CreateObject("Second")->AddComponent<PluginController>();
    scene->FlushNewBehaviours();
    Frame();
    EXPECT_EQ(PluginController::Instance, ads.plugin);
    EXPECT_EQ(second->CheckRemoveAds, 0);
    EXPECT_EQ(second->timeWatchAds, PluginController::kDefaultTimeWatchAds);
    // The second one did not take the network's reports over: the first still hears its loads.
    Run(1.0);
    EXPECT_TRUE(network().IsInterstitialReady(plugin().adUnitId));
}

TEST_F(AdsTest, UnusableStoredIntervalKeepsTheDefault) {
    struct Case {
        bool stored;
        int value;
        int expected;
        bool logged;
    };
    for (const Case c : {Case{false, 0, 45, false}, Case{true, 20, 20, false}, Case{true, 0, 45, true},
                         Case{true, -7, 45, true}}) {
        SCOPED_TRACE(c.value);
        scene = std::make_unique<Scene>();
        prefs = PrefStore::OpenInMemory();
        if (c.stored) prefs->SetInt("time_watchads", c.value);
        LogCapture log;
        Build();
        EXPECT_EQ(plugin().timeWatchAds, c.expected);
        EXPECT_EQ(log.Contains("time_watchads " + std::to_string(c.value) + " refused"), c.logged);
    }
}

TEST_F(AdsTest, RemoteIntervalOfZeroOrLessKeepsTheLastUsableOne) {
    Build();
    plugin().timeWatchAds = 30;  // as the remote configuration writes it
    Frame();
    LogCapture log;
    plugin().timeWatchAds = 0;
    Frame();
    EXPECT_EQ(plugin().timeWatchAds, 30);
    EXPECT_TRUE(log.Contains("time_watchads 0 refused, keeping 30"));
    plugin().timeWatchAds = -1;
    Frame();
    EXPECT_EQ(plugin().timeWatchAds, 30);

    // And the pacing never opens every frame: with the opportunity used, 29 s are not enough.
    Run(1.0);
    plugin().ShowAds();
    ASSERT_TRUE(network().showingFullScreen());
    Run(1.0);
    ASSERT_TRUE(Press("OnButtonCloseAd"));
    plugin().timeWatchAds = 0;
    // The ad had the focus, so next to nothing has counted since the opportunity was used.
    Run(28.0);
    EXPECT_FALSE(plugin().HaveShowInter);
    Run(2.1);
    EXPECT_TRUE(plugin().HaveShowInter);
}

TEST_F(AdsTest, StartInitialisesTheNetworkShowsTheBannerAndPreloadsBothFormats) {
    Build();
    Frame();  // the initialised report
    EXPECT_TRUE(network().initialised());
    EXPECT_TRUE(network().sdkKeySet());
    EXPECT_EQ(network().userId(), "USER_ID");
    EXPECT_TRUE(network().bannerShowing());
    EXPECT_TRUE(network().IsLoading(AdFormat::Interstitial, plugin().adUnitId));
    EXPECT_TRUE(network().IsLoading(AdFormat::Rewarded, plugin().adUnitIdReward));
    Run(0.6);
    EXPECT_TRUE(network().IsInterstitialReady(plugin().adUnitId));
    EXPECT_TRUE(plugin().CheckHaveRewardAds());
}

TEST_F(AdsTest, InterstitialOnlyFromLevelThree) {
    for (const int lv : {1, 2, 3, 12}) {
        SCOPED_TRACE(lv);
        scene = std::make_unique<Scene>();
        events.clear();
        Build(QuickAds(), lv);
        Run(1.0);
        plugin().ShowAds();
        const bool shows = lv >= 3;
        EXPECT_EQ(network().showingFullScreen(), shows);
        EXPECT_EQ(BlockerUp(), shows);
        EXPECT_EQ(level->started, !shows);
        EXPECT_EQ(CountEvents("watch_ads_interstitial"), shows ? 1 : 0);
        // Below level 3 the opportunity stays open.
        EXPECT_EQ(plugin().HaveShowInter, !shows);
    }
}

TEST_F(AdsTest, InterstitialShowsOncePerIntervalOfFocusedPlay) {
    Build();
    Run(1.0);
    LogCapture log;
    plugin().ShowAds();
    plugin().ShowAds();  // the restart button's second call
    EXPECT_EQ(log.Count("Request interstitial"), 1);
    EXPECT_EQ(CountEvents("watch_ads_interstitial"), 1);

    // The ad takes the focus: the game stands still behind it.
    Frame();
    EXPECT_EQ(scene->time().timeScale, 0.0f);
    // The close button waits for its countdown, then closing resumes play and loads the next ad.
    EXPECT_FALSE(HasButton("OnButtonCloseAd"));
    Run(1.0);
    EXPECT_LT(plugin().TimePush, 0.1f);
    ASSERT_TRUE(Press("OnButtonCloseAd"));
    EXPECT_EQ(scene->time().timeScale, 1.0f);
    EXPECT_FALSE(network().showingFullScreen());
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(level->started);
    Run(0.6);
    EXPECT_TRUE(network().IsInterstitialReady(plugin().adUnitId));

    // Without focus the clock stands still (time scale 0), with focus it counts again.
    scene->SendApplicationFocus(false);
    EXPECT_EQ(scene->time().timeScale, 0.0f);
    const float before = plugin().TimePush;
    Run(100.0);
    EXPECT_EQ(plugin().TimePush, before);
    scene->SendApplicationFocus(true);
    EXPECT_EQ(scene->time().timeScale, 1.0f);

    const double counted = before;
    Run(45.0 - counted - 1.0);
    plugin().ShowAds();
    EXPECT_FALSE(network().showingFullScreen());
    EXPECT_EQ(CountEvents("watch_ads_interstitial"), 1);
    Run(1.1);
    plugin().ShowAds();
    EXPECT_TRUE(network().showingFullScreen());
    EXPECT_EQ(CountEvents("watch_ads_interstitial"), 2);
}

TEST_F(AdsTest, NoReadyInterstitialUsesTheOpportunityUp) {
    Build();
    // Nothing loaded yet: the opportunity is spent all the same and nothing is shown.
    plugin().ShowAds();
    EXPECT_FALSE(plugin().HaveShowInter);
    EXPECT_FALSE(network().showingFullScreen());
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(level->started);
    EXPECT_EQ(CountEvents("watch_ads_interstitial"), 0);
}

TEST_F(AdsTest, RemoveAdsStopsInterstitialsOnly) {
    Build();
    plugin().RemoveAds();
    EXPECT_EQ(prefs->GetInt("RemoveAds", 0), 1);
    Run(1.0);
    plugin().ShowAds();
    EXPECT_FALSE(network().showingFullScreen());
    EXPECT_TRUE(plugin().HaveShowInter);
    EXPECT_TRUE(network().bannerShowing());
    PlayProbe::SetHints(*game, 0);
    plugin().ShowRewardedVideo(VideoReward::HintRefill);
    EXPECT_EQ(network().showingFormat(), AdFormat::Rewarded);
    Run(2.1);
    EXPECT_EQ(game->wallet().hints(), 5);
}

TEST_F(AdsTest, RewardTableGrantsOnceWhenTheCountdownEnds) {
    struct Case {
        int id;
        int hints, undos, continued;
    };
    for (const Case c : {Case{0, 1, 0, 0}, Case{1, 0, 0, 1}, Case{2, 0, 1, 0}, Case{7, 0, 0, 0}}) {
        SCOPED_TRACE(c.id);
        scene = std::make_unique<Scene>();
        Build();
        PlayProbe::SetHints(*game, 0);
        PlayProbe::SetUndos(*game, 0);
        // Counts as the player would see them after a reward; 0 stays 0 when nothing was granted.
        auto hints = [&] { return game->wallet().hints() == 5 ? 1 : 0; };
        auto undos = [&] { return game->wallet().undos() == 5 ? 1 : 0; };
        auto continued = [&] { return heard->Count(heard->granted, VideoReward::Continue); };
        Run(1.0);
        plugin().ShowRewardedVideo(static_cast<VideoReward>(c.id));
        EXPECT_TRUE(BlockerUp());
        EXPECT_FALSE(level->started);
        EXPECT_FALSE(plugin().HaveShowInter);
        // The countdown shows; skipping is possible, closing is not yet.
        EXPECT_TRUE(HasButton("OnButtonSkipAd"));
        EXPECT_FALSE(HasButton("OnButtonCloseAd"));
        Run(1.5);
        EXPECT_EQ(hints() + undos() + continued(), 0);
        Run(0.6);
        EXPECT_EQ(hints(), c.hints);
        EXPECT_EQ(undos(), c.undos);
        // The label shows the new count.
        if (c.hints == 1) {
            EXPECT_EQ(game->parts().hintCount->text, "5");
        }
        if (c.undos == 1) {
            EXPECT_EQ(game->parts().undoCount->text, "5");
        }
        EXPECT_EQ(continued(), c.continued);
        EXPECT_TRUE(heard->notShown.empty());
        EXPECT_FALSE(BlockerUp());
        EXPECT_TRUE(level->started);
        EXPECT_FALSE(plugin().video.has_value());

        // A second report of the same reward grants nothing.
        PlayProbe::SetHints(*game, 1);
        PlayProbe::SetUndos(*game, 1);
        plugin().OnRewardedAdReceivedRewardEvent(plugin().adUnitIdReward, AdReward{}, AdInfo{});
        EXPECT_EQ(game->wallet().hints(), 1);
        EXPECT_EQ(game->wallet().undos(), 1);
        EXPECT_EQ(continued(), c.continued);
        ASSERT_TRUE(Press("OnButtonCloseAd"));
        Run(0.6);
        EXPECT_TRUE(plugin().CheckHaveRewardAds());
    }
}

TEST_F(AdsTest, RewardedAdClosedEarlyGrantsNothing) {
    Build();
    PlayProbe::SetHints(*game, 0);
    Run(1.0);
    plugin().ShowRewardedVideo(VideoReward::HintRefill);
    Run(1.0);
    ASSERT_TRUE(Press("OnButtonSkipAd"));
    Run(3.0);
    EXPECT_EQ(game->wallet().hints(), 0);
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(level->started);
}

TEST_F(AdsTest, NoRewardedAdReadyDoesNothingVisibleButClosesTheOpportunity) {
    Build();
    EXPECT_TRUE(plugin().HaveShowInter);
    plugin().ShowRewardedVideo(VideoReward::HintRefill);  // still loading
    EXPECT_FALSE(network().showingFullScreen());
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(level->started);
    EXPECT_FALSE(plugin().HaveShowInter);
    Run(1.0);
    plugin().ShowAds();
    EXPECT_FALSE(network().showingFullScreen());
}

TEST_F(AdsTest, RewardedDisplayFailureGivesUpOnlyForTheContinue) {
    for (const int id : {0, 1, 2}) {
        SCOPED_TRACE(id);
        scene = std::make_unique<Scene>();
        Build();
        PlayProbe::SetHints(*game, 0);
        PlayProbe::SetUndos(*game, 0);
        Run(1.0);
        network().FailNextShows(1);
        plugin().ShowRewardedVideo(static_cast<VideoReward>(id));
        EXPECT_TRUE(BlockerUp());
        Frame();
        EXPECT_FALSE(BlockerUp());
        EXPECT_TRUE(level->started);
        EXPECT_EQ(game->wallet().hints() + game->wallet().undos(), 0);
        EXPECT_EQ(heard->notShown, std::vector<VideoReward>{static_cast<VideoReward>(id)});
        EXPECT_TRUE(heard->granted.empty());
        // The spent ad is replaced.
        Run(0.6);
        EXPECT_TRUE(plugin().CheckHaveRewardAds());
    }
}

TEST_F(AdsTest, InterstitialDisplayFailureResumesPlayAndReloads) {
    Build();
    Run(1.0);
    network().FailNextShows(1);
    plugin().ShowAds();
    EXPECT_TRUE(BlockerUp());
    EXPECT_FALSE(level->started);
    Frame();
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(level->started);
    Run(0.6);
    EXPECT_TRUE(network().IsInterstitialReady(plugin().adUnitId));
}

TEST_F(AdsTest, FailedLoadsBackOffUpTo64Seconds) {
    ServicesSettings s = QuickAds();
    s.network.loadSeconds = 0.1;
    s.network.fillRate = 0;
    // Every load of both formats fails; one format's retries are watched.
    Build(s);
    auto started = [&] { return network().IsLoading(AdFormat::Interstitial, plugin().adUnitId); };
    std::vector<double> starts;
    bool wasLoading = started();
    for (int frame = 0; frame < 60 * 400 && starts.size() < 9; ++frame) {
        Frame();
        const bool loading = started();
        if (loading && !wasLoading) starts.push_back(scene->time().time);
        wasLoading = loading;
    }
    ASSERT_EQ(starts.size(), 9u);
    EXPECT_NEAR(starts[0], 2.1, 0.05);
    const double expected[] = {4.1, 8.1, 16.1, 32.1, 64.1, 64.1, 64.1, 64.1};
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        EXPECT_NEAR(starts[i + 1] - starts[i], expected[i], 0.05) << "retry " << i + 2;
    EXPECT_GE(plugin().retryAttempt, 8);
    EXPECT_EQ(plugin().retryAttempt, plugin().retryAttemptReward);

    // A load that succeeds resets the count.
    network().settings.fillRate = 1;
    Run(65.0);
    EXPECT_EQ(plugin().retryAttempt, 0);
    EXPECT_TRUE(network().IsInterstitialReady(plugin().adUnitId));
}

TEST(AdsBackOff, DelayDoublesFromTwoAndStopsAt64) {
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int failures = 1; failures <= 8; ++failures)
        EXPECT_EQ(PluginController::RetryDelay(failures), expected[failures - 1]) << failures;
}

}  // namespace
}  // namespace mw
