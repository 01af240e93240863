// PluginController: the game's one gateway to the ad network. It initialises the network at scene
// start, keeps the banner up, preloads one interstitial and one rewarded ad and reloads them with a
// back-off after failures, paces interstitials (an interval of focused play, a minimum level and the
// remove-ads flag), and turns a completed rewarded ad into one of the game's rewards. While a
// full-screen ad is requested or up, the blocker `blocker` is shown and play is covered (AdCover).
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"
#include "store/StoreKeys.h"

#include <atomic>
#include <optional>
#include <string>

namespace mw {

class AdNetwork;
struct AdInfo;
struct AdError;
struct AdReward;
class SceneObject;

// The rewards a rewarded advertisement is requested for (its reward id, as the network's reports
// carry it).
enum class VideoReward { HintRefill = 0, Continue = 1, UndoRefill = 2, ShopCoins = 3 };

// What the gateway announces to the game: a reward earned, or a rewarded advertisement that could
// not be shown. The gameplay controller listens (set by the scene).
class AdRewards {
public:
    virtual void GrantReward(VideoReward reward) = 0;
    virtual void RewardNotShown(VideoReward reward) = 0;

protected:
    ~AdRewards() = default;
};

// What a full-screen advertisement covers: the gateway says when it covers play and asks which
// level is played (its pacing starts at kMinLevelForInterstitial). Play implements it and takes
// its own hold on the level; the gateway knows nothing of levels.
class AdCover {
public:
    virtual void CoverPlay(bool covered) = 0;
    virtual int PlayedLevel() const = 0;

protected:
    ~AdCover() = default;
};

class PluginController : public Behaviour, public PlayContextUser {
public:
    // The first gateway created; a second one while it lives is refused. Cleared when it is destroyed.
    static PluginController* Instance;

    static constexpr int kDefaultTimeWatchAds = keys::TimeWatchAds.fallback;
    static constexpr int kMinLevelForInterstitial = 3;
    static constexpr int kMaxRetryExponent = 6;
    static constexpr const char* kUserId = "USER_ID";
    static constexpr int kBoosterRefill = 5;

    int CheckRemoveAds = 0;
    bool HaveShowInter = true;
    float TimePush = 0;
    // The reward of the rewarded advertisement requested last, until it is earned.
    std::optional<VideoReward> video;
    SceneObject* blocker = nullptr;
    // Settings, filled in by the scene; never written to the log.
    std::string sdkKey;
    std::string bannerAdUnitId;
    std::string adUnitId;
    int retryAttempt = 0;
    std::string adUnitIdReward;
    int retryAttemptReward = 0;
    // Seconds between interstitial opportunities. The remote configuration writes it from a worker
    // thread, hence atomic; a value of 0 or less is refused at the next frame.
    std::atomic<int> timeWatchAds{kDefaultTimeWatchAds};

    // Set by the scene.
    AdNetwork* adNetwork = nullptr;
    // What an advertisement covers, and who is told of the rewards; null again once it is destroyed.
    Handle<AdCover> cover;
    Handle<AdRewards> rewards;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    void ShowAds();
    // Requests a rewarded advertisement for `ID`; nothing happens when none is ready.
    void ShowRewardedVideo(VideoReward ID);
    bool CheckHaveRewardAds() const;
    void RemoveAds();

    // The network's report of a reward earned (a test stands in for the network with it).
    void OnRewardedAdReceivedRewardEvent(const std::string& unit, const AdReward& reward, const AdInfo& info);

    // The remote configuration's interval, from any thread: truncated toward zero. No number, or one
    // that truncates to 0 or less or past an int, is refused with a log line and the interval stays.
    bool ApplyRemoteTimeWatchAds(std::optional<double> seconds);

    // The back-off delay after `failures` consecutive failed loads: 2, 4, ... 64, then 64 s.
    static float RetryDelay(int failures);

private:
    void InitAdNetwork();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();

    // The network's reports, registered with it at start.
    void OnInterstitialLoadedEvent(const std::string& unit, const AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& unit, const AdError& error);
    void OnInterstitialDisplayedEvent(const std::string& unit, const AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& unit, const AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& unit, const AdInfo& info);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& unit, const AdError& error, const AdInfo& info);
    void OnRewardedAdLoadedEvent(const std::string& unit, const AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& unit, const AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& unit, const AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& unit, const AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& unit, const AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& unit, const AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& unit, const AdError& error, const AdInfo& info);

    // Refuses an interval of 0 or less, keeping the last usable one.
    void CheckTimeWatchAds();
    // The blocker up and play paused, or the blocker down and play running.
    void PauseForAd(bool paused);

    int lastUsableWatchAds_ = kDefaultTimeWatchAds;
};

}  // namespace mw
