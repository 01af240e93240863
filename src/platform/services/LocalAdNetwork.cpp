// The desktop ad network: timed loads, the overlay canvas and the report queue.
#include "platform/services/LocalAdNetwork.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

// Above every canvas of the game, popups and the gateway's blocker included.
constexpr int kAdSortingOrder = 1000;
constexpr float kBannerHeight = 150.0f;

const glm::vec4 kShade{0.02f, 0.02f, 0.05f, 0.92f};
const glm::vec4 kCard{1.0f, 0.98f, 0.92f, 1.0f};
const glm::vec4 kInk{0.15f, 0.13f, 0.22f, 1.0f};
const glm::vec4 kStrip{0.18f, 0.18f, 0.22f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kOrange{0.96f, 0.58f, 0.20f, 1.0f};
const glm::vec4 kGrey{0.55f, 0.55f, 0.62f, 1.0f};

RectTransform* Element(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size) {
    auto* rt = scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Text* Label(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
            const std::string& text, int fontSize, glm::vec4 color) {
    auto* label = Element(scene, name, parent, position, size)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

SceneObject* MakeButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position,
                        const std::string& caption, glm::vec4 color, std::string handler, std::function<void()> call) {
    RectTransform* rt = Element(scene, name, parent, position, {420.0f, 130.0f});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = "ui/pill";
    image->color = color;
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    button->AddListener(std::move(handler), std::move(call));
    Label(scene, "Text", rt->gameObject()->transform(), {0.0f, 0.0f}, {400.0f, 110.0f}, caption, 56, kWhite);
    return rt->gameObject();
}

}  // namespace

LocalAdNetwork* LocalAdNetwork::Create(Scene& scene, const LocalAdSettings& settings) {
    SceneObject* object = scene.CreateObject("AdNetwork");
    auto* network = object->AddComponent<LocalAdNetwork>();
    network->settings = settings;
    network->fill_.seed(settings.seed);
    network->pending_.reserve(16);
    network->delivering_.reserve(16);
    network->BuildOverlay(scene);
    return network;
}

void LocalAdNetwork::BuildOverlay(Scene& scene) {
    SceneObject* canvasObject = scene.CreateObject("AdCanvas", gameObject()->transform());
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kAdSortingOrder;
    canvasObject->AddComponent<CanvasScaler>();
    Transform* root = canvasObject->transform();

    // The banner: a strip along the bottom edge, as wide as the screen.
    auto* strip = scene.CreateObject("AdBanner", root)->AddComponent<RectTransform>();
    strip->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    strip->SetPivot({0.5f, 0.0f});
    strip->SetSizeDelta({0.0f, kBannerHeight});
    strip->SetAnchoredPosition({0.0f, 0.0f});
    strip->gameObject()->AddComponent<Image>()->color = kStrip;
    Label(scene, "Text", strip->gameObject()->transform(), {0.0f, kBannerHeight / 2}, {1000.0f, 120.0f},
          "Advertisement - local banner", 48, kWhite);
    banner_ = strip->gameObject();
    banner_->SetActive(false);

    // The full-screen ad: a shade that takes every press, and a card.
    auto* shade = scene.CreateObject("AdOverlay", root)->AddComponent<RectTransform>();
    shade->Stretch();
    shade->gameObject()->AddComponent<Image>()->color = kShade;
    overlay_ = shade->gameObject();
    Transform* over = overlay_->transform();
    RectTransform* card = Element(scene, "AdCard", over, {0.0f, 80.0f}, {900.0f, 1100.0f});
    auto* cardImage = card->gameObject()->AddComponent<Image>();
    cardImage->sprite = "ui/rounded/60";
    cardImage->color = kCard;
    Transform* c = card->gameObject()->transform();
    Label(scene, "Caption", c, {0.0f, 460.0f}, {820.0f, 90.0f}, "Advertisement", 56, kGrey);
    title_ = Label(scene, "Title", c, {0.0f, 300.0f}, {820.0f, 160.0f}, "", 84, kInk);
    Label(scene, "Body", c, {0.0f, 120.0f}, {820.0f, 140.0f}, "A local test ad. Nothing leaves this machine.", 44, kInk);
    countdownText_ = Label(scene, "AdCountdown", c, {0.0f, -60.0f}, {820.0f, 120.0f}, "", 64, kInk);
    MakeButton(scene, "ButtonClickAd", c, {0.0f, -260.0f}, "Learn more", kOrange, "OnButtonClickAd",
               [this] { OnButtonClickAd(); });
    skipButton_ = MakeButton(scene, "ButtonSkipAd", over, {0.0f, -820.0f}, "Skip", kGrey, "OnButtonSkipAd",
                             [this] { OnButtonSkipAd(); });
    closeButton_ = MakeButton(scene, "ButtonCloseAd", over, {0.0f, -820.0f}, "Close", kGrey, "OnButtonCloseAd",
                              [this] { OnButtonCloseAd(); });
    overlay_->SetActive(false);
}

void LocalAdNetwork::Queue(std::function<void()> report) { pending_.push_back(std::move(report)); }

void LocalAdNetwork::Initialize() {
    Queue([this] {
        initialisedDone_ = true;
        if (initialized_) initialized_();
    });
}

void LocalAdNetwork::CreateBanner(const std::string& unit, BannerPosition /*position*/) {
    // The strip is made once; only the bottom position is drawn.
    bannerUnit_ = unit;
    bannerCreated_ = true;
}

void LocalAdNetwork::SetBannerExtraParameter(const std::string& /*unit*/, const std::string& /*key*/,
                                             const std::string& /*value*/) {
    // The local strip always spans the screen's width, adaptive or not.
}

void LocalAdNetwork::ShowBanner(const std::string& unit) {
    if (!bannerCreated_ || unit != bannerUnit_) return;
    if (banner_ != nullptr) banner_->SetActive(true);
    if (!bannerReported_) {
        bannerReported_ = true;
        const AdInfo info{unit, kNetworkName, "", settings.revenue};
        Queue([this, info] {
            if (auto& h = EventsOf(AdFormat::Banner).loaded) h(info.adUnitIdentifier, info);
        });
    }
}

void LocalAdNetwork::HideBanner(const std::string& unit) {
    if (unit == bannerUnit_ && banner_ != nullptr) banner_->SetActive(false);
}

bool LocalAdNetwork::bannerShowing() const { return banner_ != nullptr && banner_->activeSelf(); }

bool LocalAdNetwork::IsLoading(AdFormat format, const std::string& unit) const {
    auto it = units_.find({static_cast<int>(format), unit});
    return it != units_.end() && it->second.loading;
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string& unit) const {
    auto it = units_.find({static_cast<int>(format), unit});
    return it != units_.end() && it->second.ready;
}

AdInfo LocalAdNetwork::GetAdInfo(const std::string& unit) const {
    for (const auto& [key, u] : units_)
        if (key.second == unit && !u.info.adUnitIdentifier.empty()) return u.info;
    AdInfo none;
    none.adUnitIdentifier = unit;
    return none;
}

void LocalAdNetwork::Load(AdFormat format, const std::string& unit) {
    Unit& u = units_[{static_cast<int>(format), unit}];
    // A unit loads one ad at a time and keeps a loaded one until it is shown.
    if (u.loading || u.ready) return;
    u.loading = true;
    u.remaining = settings.loadSeconds;
    ++loadsStarted_;
}

void LocalAdNetwork::FinishLoad(AdFormat format, Unit& u, const std::string& unit) {
    u.loading = false;
    bool filled;
    if (failLoads_ > 0) {
        --failLoads_;
        filled = false;
    } else if (settings.fillRate >= 1.0) {
        filled = true;
    } else if (settings.fillRate <= 0.0) {
        filled = false;
    } else {
        filled = std::uniform_real_distribution<double>(0.0, 1.0)(fill_) < settings.fillRate;
    }
    if (filled) {
        u.ready = true;
        u.info = AdInfo{unit, kNetworkName, "", settings.revenue};
        const AdInfo info = u.info;
        Queue([this, format, info] {
            if (auto& h = EventsOf(format).loaded) h(info.adUnitIdentifier, info);
        });
    } else {
        Queue([this, format, unit] {
            if (auto& h = EventsOf(format).loadFailed) h(unit, AdError{204, "No fill"});
        });
    }
}

void LocalAdNetwork::Show(AdFormat format, const std::string& unit) {
    auto it = units_.find({static_cast<int>(format), unit});
    const bool ready = it != units_.end() && it->second.ready;
    AdInfo info = ready ? it->second.info : GetAdInfo(unit);
    std::string why;
    if (!ready) why = "Ad not ready";
    else if (showingFullScreen()) why = "Another ad is showing";
    else if (failShows_ > 0) why = "Display failed";
    if (!why.empty()) {
        if (ready && failShows_ > 0 && !showingFullScreen()) {
            --failShows_;
            it->second.ready = false;  // the failed ad is spent
        }
        Queue([this, format, unit, info, why] {
            if (auto& h = EventsOf(format).displayFailed) h(unit, AdError{-1, why}, info);
        });
        return;
    }
    it->second.ready = false;
    showing_ = format;
    showingUnit_ = unit;
    shownFor_ = 0;
    rewardGranted_ = false;
    shownSecond_ = -1;
    if (title_ != nullptr) title_->text = format == AdFormat::Rewarded ? "Rewarded video" : "Interstitial";
    if (overlay_ != nullptr) overlay_->SetActive(true);
    RefreshOverlay();
    if (settings.takesFocus) Queue([this] { scene().SendApplicationFocus(false); });
    Queue([this, format, info] {
        if (auto& h = EventsOf(format).displayed) h(info.adUnitIdentifier, info);
    });
    Queue([this, format, info] {
        if (auto& h = EventsOf(format).revenuePaid) h(info.adUnitIdentifier, info);
    });
}

double LocalAdNetwork::countdown() const {
    if (showing_ == AdFormat::Interstitial) return std::max(0.0, settings.closeSeconds - shownFor_);
    if (showing_ == AdFormat::Rewarded) return rewardGranted_ ? 0.0 : std::max(0.0, settings.rewardSeconds - shownFor_);
    return 0.0;
}

void LocalAdNetwork::RefreshOverlay() {
    if (!showingFullScreen()) return;
    const bool counting = countdown() > 0.0;
    const bool rewarded = showing_ == AdFormat::Rewarded;
    if (closeButton_ != nullptr) closeButton_->SetActive(!counting);
    if (skipButton_ != nullptr) skipButton_->SetActive(rewarded && counting);
    // The label changes once a second, not every frame.
    const int second = static_cast<int>(std::ceil(countdown()));
    if (second == shownSecond_ || countdownText_ == nullptr) return;
    shownSecond_ = second;
    if (rewarded)
        countdownText_->text = counting ? "Reward in " + std::to_string(second) : "Reward earned";
    else
        countdownText_->text = counting ? "Close in " + std::to_string(second) : "";
}

void LocalAdNetwork::OnButtonCloseAd() {
    if (!showingFullScreen()) return;
    const AdFormat format = showing_;
    const AdInfo info = GetAdInfo(showingUnit_);
    showing_ = AdFormat::Banner;
    showingUnit_.clear();
    if (overlay_ != nullptr) overlay_->SetActive(false);
    if (settings.takesFocus) Queue([this] { scene().SendApplicationFocus(true); });
    Queue([this, format, info] {
        if (auto& h = EventsOf(format).hidden) h(info.adUnitIdentifier, info);
    });
}

void LocalAdNetwork::OnButtonClickAd() {
    if (!showingFullScreen()) return;
    const AdFormat format = showing_;
    const AdInfo info = GetAdInfo(showingUnit_);
    Queue([this, format, info] {
        if (auto& h = EventsOf(format).clicked) h(info.adUnitIdentifier, info);
    });
}

void LocalAdNetwork::Update() {
    // Unscaled: the game freezes its own clock while an ad has the screen, the ad keeps counting.
    const double dt = time().unscaledDeltaTime;
    for (auto& [key, u] : units_) {
        if (!u.loading) continue;
        u.remaining -= dt;
        if (u.remaining <= 0) FinishLoad(static_cast<AdFormat>(key.first), u, key.second);
    }
    if (showingFullScreen()) {
        shownFor_ += dt;
        if (showing_ == AdFormat::Rewarded && !rewardGranted_ && shownFor_ >= settings.rewardSeconds) {
            rewardGranted_ = true;
            const AdInfo info = GetAdInfo(showingUnit_);
            Queue([this, info] {
                if (auto& h = EventsOf(AdFormat::Rewarded).rewardReceived) h(info.adUnitIdentifier, AdReward{"reward", 1}, info);
            });
        }
        RefreshOverlay();
    }
    // Reports raised by the handlers themselves wait for the next frame.
    delivering_.swap(pending_);
    for (auto& report : delivering_) report();
    delivering_.clear();
}

}  // namespace mw
