// The desktop ad network: ads that really load, show and close, with nothing leaving the machine.
// A load takes a moment of unscaled time and is filled by chance (the fill rate), unless a test has
// asked for failures. Interstitial and rewarded ads are full-screen overlays on a canvas above
// everything; the banner is a strip at the bottom. Every report reaches the game's handlers from
// this behaviour's Update, on the main thread and never inside the call that caused it, as a real
// network's reports would.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/services/AdNetwork.h"

#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace mw {

class Scene;
class SceneObject;
class Image;
class Text;

struct LocalAdSettings {
    double fillRate = 1.0;        // chance that a load is filled, 0 ... 1
    double loadSeconds = 1.0;     // unscaled seconds a load takes
    double closeSeconds = 3.0;    // an interstitial's close button appears after this long
    double rewardSeconds = 5.0;   // a rewarded ad grants its reward after this long
    double revenue = 0.002;       // USD per impression
    unsigned seed = 1;            // the fill draws, so that a run repeats
    // A full-screen ad takes the application's focus while it is up, as it does on a phone.
    bool takesFocus = true;
    // The overlay's canvas order: above every screen of the game (the game's table sets it).
    int sortingOrder = 1000;
};

class LocalAdNetwork : public Behaviour, public AdNetwork {
public:
    static constexpr const char* kNetworkName = "Local";

    // The network on an object of its own with its overlay canvas, both hidden until used.
    static LocalAdNetwork* Create(Scene& scene, const LocalAdSettings& settings);

    LocalAdSettings settings;

    void Update() override;

    // --- AdNetwork ---------------------------------------------------------------------------
    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void SetInitializedHandler(std::function<void()> handler) override { initialized_ = std::move(handler); }
    void Initialize() override;
    AdEvents& Events(AdFormat format) override { return events_[static_cast<int>(format)]; }
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void LoadInterstitial(const std::string& unit) override { Load(AdFormat::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const override { return IsReady(AdFormat::Interstitial, unit); }
    void ShowInterstitial(const std::string& unit) override { Show(AdFormat::Interstitial, unit); }
    void LoadRewardedAd(const std::string& unit) override { Load(AdFormat::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return IsReady(AdFormat::Rewarded, unit); }
    void ShowRewardedAd(const std::string& unit) override { Show(AdFormat::Rewarded, unit); }
    AdInfo GetAdInfo(const std::string& unit) const override;

    // --- the overlay's buttons ---------------------------------------------------------------
    // Closes the ad on screen (a rewarded ad before its countdown ends grants nothing).
    void OnButtonCloseAd();
    // The same button's twin while a rewarded ad still counts down.
    void OnButtonSkipAd() { OnButtonCloseAd(); }
    void OnButtonClickAd();

    // --- for tests and the driver ------------------------------------------------------------
    // The next `count` loads fail whatever the fill rate; the next `count` shows fail to display.
    void FailNextLoads(int count) { failLoads_ = count; }
    void FailNextShows(int count) { failShows_ = count; }
    bool IsLoading(AdFormat format, const std::string& unit) const;
    bool IsReady(AdFormat format, const std::string& unit) const;
    // The format on screen, or Banner when no full-screen ad is up.
    bool showingFullScreen() const { return showing_ != AdFormat::Banner; }
    AdFormat showingFormat() const { return showing_; }
    // Seconds until the close button (interstitial) or the reward (rewarded ad); 0 when none.
    double countdown() const;
    bool bannerShowing() const;
    bool initialised() const { return initialisedDone_; }
    bool sdkKeySet() const { return !sdkKey_.empty(); }
    const std::string& userId() const { return userId_; }
    int loadsStarted() const { return loadsStarted_; }
    // Reports waiting for the next Update.
    int pendingReports() const { return static_cast<int>(pending_.size()); }

    SceneObject* overlay() const { return overlay_; }
    SceneObject* banner() const { return banner_; }

private:
    struct Unit {
        bool loading = false;
        bool ready = false;
        double remaining = 0;
        AdInfo info;
    };
    using Key = std::pair<int, std::string>;

    void Load(AdFormat format, const std::string& unit);
    void Show(AdFormat format, const std::string& unit);
    void FinishLoad(AdFormat format, Unit& u, const std::string& unit);
    void Queue(std::function<void()> report);
    void RefreshOverlay();
    void BuildOverlay(Scene& scene);
    AdEvents& EventsOf(AdFormat format) { return events_[static_cast<int>(format)]; }

    std::string sdkKey_;
    std::string userId_;
    std::function<void()> initialized_;
    bool initialisedDone_ = false;
    AdEvents events_[3];
    std::map<Key, Unit> units_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> delivering_;
    std::mt19937 fill_{1};
    int failLoads_ = 0;
    int failShows_ = 0;
    int loadsStarted_ = 0;

    std::string bannerUnit_;
    bool bannerCreated_ = false;
    bool bannerReported_ = false;

    AdFormat showing_ = AdFormat::Banner;
    std::string showingUnit_;
    double shownFor_ = 0;
    bool rewardGranted_ = false;
    int shownSecond_ = -1;

    SceneObject* overlay_ = nullptr;
    SceneObject* banner_ = nullptr;
    SceneObject* closeButton_ = nullptr;
    SceneObject* skipButton_ = nullptr;
    Text* title_ = nullptr;
    Text* countdownText_ = nullptr;
    Image* progress_ = nullptr;
};

}  // namespace mw
