// The ad mediation interface: an SDK key and a user identifier, initialisation with an initialised
// report, one banner, and interstitial and rewarded ads loaded, checked and shown by ad unit. Each
// format reports what happens to its ads through its own set of handlers; a network delivers them on
// the game's main thread, never from inside the call that caused them.
#pragma once

#include <functional>
#include <string>

namespace mw {

enum class AdFormat { Banner, Interstitial, Rewarded };

// What the network knows of the ad it last reported for a unit.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0;  // USD for this impression
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { BottomCenter, TopCenter };

// The handlers of one format; an empty one is not called. Banners use the first four plus
// expanded/collapsed; interstitials leave rewardReceived alone.
struct AdEvents {
    std::function<void(const std::string& unit, const AdInfo&)> loaded;
    std::function<void(const std::string& unit, const AdError&)> loadFailed;
    std::function<void(const std::string& unit, const AdInfo&)> clicked;
    std::function<void(const std::string& unit, const AdInfo&)> revenuePaid;
    std::function<void(const std::string& unit, const AdInfo&)> expanded;
    std::function<void(const std::string& unit, const AdInfo&)> collapsed;
    std::function<void(const std::string& unit, const AdInfo&)> displayed;
    std::function<void(const std::string& unit, const AdError&, const AdInfo&)> displayFailed;
    std::function<void(const std::string& unit, const AdInfo&)> hidden;
    std::function<void(const std::string& unit, const AdReward&, const AdInfo&)> rewardReceived;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Called once the network has initialised; the game does not wait for it.
    virtual void SetInitializedHandler(std::function<void()> handler) = 0;
    virtual void Initialize() = 0;

    // The handlers of a format; assign the members to subscribe.
    virtual AdEvents& Events(AdFormat format) = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;

    // The ad last reported for the unit (an empty record with the unit when there was none).
    virtual AdInfo GetAdInfo(const std::string& unit) const = 0;
};

}  // namespace mw
