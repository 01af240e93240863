// PluginController: ad pacing, the reward table, the load back-off and the network's reports.
#include "services/PluginController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SoleInstance.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/AdNetwork.h"
#include "services/AnalyticsController.h"
#include "services/AttributionTracking.h"
#include "store/StoreKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mw {

// Paces and shows full-screen ads and turns the network's reports back into game state. Update
// counts focused time until HaveShowInter opens the next interstitial; ShowAds and XemVideo close
// it again, raise the hold through PauseForAd and hand over to the network. The rest arrives as
// reports: hidden and display-failed ones release the hold and load a replacement, load failures
// retry after a growing delay, and an earned reward is matched to the request kept in video. Awake
// must run before Start, because it decides which instance owns the network.
PluginController* PluginController::Instance = nullptr;

void PluginController::Awake() {
    if (!ClaimSoleInstance(Instance, *this, "ads gateway")) return;
    if (PrefStore* prefs = scene().prefs()) {
        CheckRemoveAds = keys::RemoveAds.Get(*prefs);
        timeWatchAds = keys::TimeWatchAds.Get(*prefs);
    }
    CheckTimeWatchAds();
}

void PluginController::Start() {
    // A second gateway would take over the network's reports from the first one.
    if (Instance != this) return;
    InitAdNetwork();
}

void PluginController::OnDestroy() {
    ReleaseSoleInstance(Instance, *this);
}

// The scale is set for the whole game, and regaining focus puts it at 1 whatever it was before.
void PluginController::OnApplicationFocus(bool focused) { time().timeScale = focused ? 1.0f : 0.0f; }

void PluginController::CheckTimeWatchAds() {
    int value = timeWatchAds.load(std::memory_order_relaxed);
    if (value > 0) {
        lastUsableWatchAds_ = value;
        return;
    }
    // Compare-exchange: a new value written meanwhile by the remote configuration is kept.
    if (timeWatchAds.compare_exchange_strong(value, lastUsableWatchAds_, std::memory_order_relaxed))
        Log::Warning("time_watchads " + std::to_string(value) + " refused, keeping " +
                     std::to_string(lastUsableWatchAds_));
}

bool PluginController::ApplyRemoteTimeWatchAds(std::optional<double> seconds) {
    if (!seconds) {
        Log::Warning("time_watchads: the remote configuration holds no number, keeping " +
                     std::to_string(timeWatchAds.load()));
        return false;
    }
    const double whole = std::trunc(*seconds);
    if (!std::isfinite(whole) || whole <= 0 || whole > static_cast<double>(std::numeric_limits<int>::max())) {
        Log::Warning("time_watchads: the remote value " + std::to_string(*seconds) + " is refused, keeping " +
                     std::to_string(timeWatchAds.load()));
        return false;
    }
    timeWatchAds = static_cast<int>(whole);
    return true;
}

void PluginController::Update() {
    CheckTimeWatchAds();
    if (HaveShowInter) return;
    // Scaled: time without focus (time scale 0) does not count.
    TimePush += time().deltaTime;
    if (TimePush >= static_cast<float>(timeWatchAds.load(std::memory_order_relaxed))) {
        HaveShowInter = true;
        TimePush = 0;
    }
}

void PluginController::PauseForAd(bool paused) {
    if (blocker != nullptr) blocker->SetActive(paused);
    // The ad's own hold only: a popup under the ad keeps play held after it closes.
    if (cover != nullptr) cover->CoverPlay(paused);
}

void PluginController::ShowAds() {
    if (cover == nullptr || cover->PlayedLevel() < kMinLevelForInterstitial || CheckRemoveAds != 0 || !HaveShowInter) return;
    HaveShowInter = false;
    Log::Info("Request interstitial: ad unit <interstitial>");
    if (adNetwork == nullptr || !adNetwork->IsInterstitialReady(adUnitId)) return;
    // Held before the show: a network that fails the display at once releases it again.
    PauseForAd(true);
    adNetwork->ShowInterstitial(adUnitId);
    if (AnalyticsController* analytics = peers().analytics.get()) analytics->LogInterEvent();
}

void PluginController::ShowRewardedVideo(VideoReward ID) {
    video = ID;
    HaveShowInter = false;
    if (!CheckHaveRewardAds()) return;
    PauseForAd(true);
    adNetwork->ShowRewardedAd(adUnitIdReward);
}

bool PluginController::CheckHaveRewardAds() const {
    return adNetwork != nullptr && adNetwork->IsRewardedAdReady(adUnitIdReward);
}

void PluginController::RemoveAds() {
    CheckRemoveAds = 1;
    if (PrefStore* prefs = scene().prefs()) keys::RemoveAds.Set(*prefs, 1);
}

void PluginController::InitAdNetwork() {
    if (adNetwork == nullptr) {
        Log::Warning("ads: no ad network");
        return;
    }
    adNetwork->SetInitializedHandler([] {});
    adNetwork->SetSdkKey(sdkKey);
    adNetwork->SetUserId(kUserId);
    adNetwork->Initialize();
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    // The banner shows whatever the remove-ads flag says; the flag governs interstitials only.
    adNetwork->ShowBanner(bannerAdUnitId);
}

void PluginController::InitializeBannerAds() {
    adNetwork->CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
    adNetwork->SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    AdEvents& e = adNetwork->Events(AdFormat::Banner);
    const auto nothing = [](const std::string&, const AdInfo&) {};
    e.loaded = nothing;
    e.loadFailed = [](const std::string&, const AdError&) {};
    e.clicked = nothing;
    e.revenuePaid = nothing;
    e.expanded = nothing;
    e.collapsed = nothing;
}

void PluginController::InitializeInterstitialAds() {
    // Events returns a reference, so the assignments change the network's own handlers. They come
    // before the first load, so that a report of that load finds its handler.
    AdEvents& e = adNetwork->Events(AdFormat::Interstitial);
    e.loaded = [this](const std::string& u, const AdInfo& i) { OnInterstitialLoadedEvent(u, i); };
    e.loadFailed = [this](const std::string& u, const AdError& r) { OnInterstitialLoadFailedEvent(u, r); };
    e.displayed = [this](const std::string& u, const AdInfo& i) { OnInterstitialDisplayedEvent(u, i); };
    e.clicked = [this](const std::string& u, const AdInfo& i) { OnInterstitialClickedEvent(u, i); };
    e.hidden = [this](const std::string& u, const AdInfo& i) { OnInterstitialHiddenEvent(u, i); };
    e.displayFailed = [this](const std::string& u, const AdError& r, const AdInfo& i) {
        OnInterstitialAdFailedToDisplayEvent(u, r, i);
    };
    LoadInterstitial();
}

void PluginController::InitializeRewardedAds() {
    AdEvents& e = adNetwork->Events(AdFormat::Rewarded);
    e.loaded = [this](const std::string& u, const AdInfo& i) { OnRewardedAdLoadedEvent(u, i); };
    e.loadFailed = [this](const std::string& u, const AdError& r) { OnRewardedAdLoadFailedEvent(u, r); };
    e.displayed = [this](const std::string& u, const AdInfo& i) { OnRewardedAdDisplayedEvent(u, i); };
    e.clicked = [this](const std::string& u, const AdInfo& i) { OnRewardedAdClickedEvent(u, i); };
    e.revenuePaid = [this](const std::string& u, const AdInfo& i) { OnRewardedAdRevenuePaidEvent(u, i); };
    e.hidden = [this](const std::string& u, const AdInfo& i) { OnRewardedAdHiddenEvent(u, i); };
    e.displayFailed = [this](const std::string& u, const AdError& r, const AdInfo& i) {
        OnRewardedAdFailedToDisplayEvent(u, r, i);
    };
    e.rewardReceived = [this](const std::string& u, const AdReward& r, const AdInfo& i) {
        OnRewardedAdReceivedRewardEvent(u, r, i);
    };
    LoadRewardedAd();
}

void PluginController::LoadInterstitial() {
    if (adNetwork != nullptr) adNetwork->LoadInterstitial(adUnitId);
}

void PluginController::LoadRewardedAd() {
    if (adNetwork != nullptr) adNetwork->LoadRewardedAd(adUnitIdReward);
}

float PluginController::RetryDelay(int failures) {
    // Two to the power of the failure count, with the exponent held between 0 and 6: one failure
    // gives 2 s, three give 8 s, and seven still give 64 s. The clamp keeps a long time offline
    // from stretching the wait without end.
    return std::ldexp(1.0f, std::clamp(failures, 0, kMaxRetryExponent));
}

void PluginController::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) { retryAttempt = 0; }

void PluginController::OnInterstitialLoadFailedEvent(const std::string&, const AdError&) {
    // Counted before the delay is worked out, so the first failure waits 2 s, not 1. A loaded ad
    // sets the count back to 0.
    ++retryAttempt;
    Invoke("LoadInterstitial", RetryDelay(retryAttempt), [this] { LoadInterstitial(); });
}

void PluginController::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {}

void PluginController::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {
    if (AttributionTracking* attribution = peers().attribution.get()) attribution->RevenueInterstitialAds(adUnitId);
    PauseForAd(false);
}

void PluginController::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
    LoadInterstitial();
    PauseForAd(false);
}

void PluginController::OnInterstitialAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
    LoadInterstitial();
    PauseForAd(false);
}

void PluginController::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) { retryAttemptReward = 0; }

void PluginController::OnRewardedAdLoadFailedEvent(const std::string&, const AdError&) {
    ++retryAttemptReward;
    Invoke("LoadRewardedAd", RetryDelay(retryAttemptReward), [this] { LoadRewardedAd(); });
}

void PluginController::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void PluginController::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

void PluginController::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo&) {
    if (AttributionTracking* attribution = peers().attribution.get()) attribution->RevenueRewardAds(adUnitIdReward);
}

void PluginController::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {
    // The reward granted is the one kept by XemVideo; the network's AdReward is ignored. With
    // video empty, as after a reward already earned, a repeated report grants nothing.
    if (!video) return;
    PauseForAd(false);
    // Copied and cleared before the listener is called, so that a new request made inside
    // GrantReward is not wiped out afterwards.
    const VideoReward earned = *video;
    video.reset();
    if (rewards != nullptr) rewards->GrantReward(earned);
}

void PluginController::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    LoadRewardedAd();
    PauseForAd(false);
}

void PluginController::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
    LoadRewardedAd();
    PauseForAd(false);
    // Told last, with the hold already released and the reload requested. The request is passed on
    // but stays in video, which is cleared when a reward is earned.
    if (video && rewards != nullptr) rewards->RewardNotShown(*video);
}

}  // namespace mw
