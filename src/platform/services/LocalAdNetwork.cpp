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
#include "platform/ui/UiBuild.h"

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

using ui::Element;
using ui::Label;

// Above every canvas of the game, popups and the gateway's blocker included.
constexpr float kBannerHeight = 150.0f;

// Colours are red, green, blue and alpha from 0 to 1; at alpha 0.92 the game stays faintly visible
// behind the ad.
const glm::vec4 kShade{0.02f, 0.02f, 0.05f, 0.92f};
const glm::vec4 kCard{1.0f, 0.98f, 0.92f, 1.0f};
const glm::vec4 kInk{0.15f, 0.13f, 0.22f, 1.0f};
const glm::vec4 kStrip{0.18f, 0.18f, 0.22f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kOrange{0.96f, 0.58f, 0.20f, 1.0f};
const glm::vec4 kGrey{0.55f, 0.55f, 0.62f, 1.0f};
const glm::vec4 kHead{0.42f, 0.32f, 0.78f, 1.0f};
const glm::vec4 kHeadInk{0.86f, 0.83f, 1.0f, 1.0f};
const glm::vec4 kCube{0.95f, 0.47f, 0.45f, 1.0f};

// Builds a pill image with a Button on the same object and a caption inset by 10 on each side, so
// a 420 by 130 button gets a 400 by 110 label. The object is returned so that callers can show and
// hide it.
SceneObject* MakeButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position,
                        const std::string& caption, glm::vec4 color, std::string handler, std::function<void()> call,
                        glm::vec2 size = {420.0f, 130.0f}) {
    RectTransform* rt = Element(scene, name, parent, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = "ui/pill";
    image->color = color;
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    button->AddListener(std::move(handler), std::move(call));
    Label(scene, "Text", rt->gameObject()->transform(), {0.0f, 0.0f}, size - glm::vec2(20.0f), caption, 56, kWhite);
    return rt->gameObject();
}

// The banner strip's caption.
constexpr glm::vec2 kBannerTextSize{1000.0f, 120.0f};
constexpr int kBannerFont = 48;

// The full-screen ad's card, its coloured head at the top, and what the head says.
constexpr glm::vec2 kCardSize{900.0f, 1180.0f};
constexpr glm::vec2 kHeadAt{0.0f, 450.0f};
constexpr glm::vec2 kHeadSize{900.0f, 280.0f};
constexpr glm::vec2 kHeadCaptionAt{0.0f, 80.0f};
constexpr glm::vec2 kHeadCaptionSize{820.0f, 70.0f};
constexpr int kHeadCaptionFont = 42;
constexpr glm::vec2 kTitleAt{0.0f, -20.0f};
constexpr glm::vec2 kTitleSize{820.0f, 120.0f};
constexpr int kTitleFont = 80;

// The drawing: three cubes in a row under the head, each with a shine at its top left, a star over
// the last, and two lines of text under them.
constexpr float kCubeStep = 190.0f;
constexpr float kCubesY = 150.0f;
constexpr glm::vec2 kCubeSize{150.0f, 150.0f};
constexpr glm::vec2 kShineAt{-28.0f, 28.0f};
constexpr glm::vec2 kShineSize{44.0f, 44.0f};
constexpr glm::vec4 kShine{1.0f, 1.0f, 1.0f, 0.55f};
constexpr glm::vec2 kStarAt{190.0f, 250.0f};
constexpr glm::vec2 kStarSize{90.0f, 90.0f};
constexpr glm::vec4 kStar{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec2 kBodyAt{0.0f, -10.0f};
constexpr glm::vec2 kBodySize{820.0f, 80.0f};
constexpr int kBodyFont = 54;
constexpr glm::vec2 kSmallAt{0.0f, -85.0f};
constexpr glm::vec2 kSmallSize{820.0f, 60.0f};
constexpr int kSmallFont = 36;

// The countdown with its bar under the drawing, the call to action under them, and skip and close
// at the screen's top right, away from the banner strip and the card's own button.
constexpr glm::vec2 kCountdownAt{0.0f, -185.0f};
constexpr glm::vec2 kCountdownSize{820.0f, 90.0f};
constexpr int kCountdownFont = 56;
constexpr glm::vec2 kTrackAt{0.0f, -255.0f};
constexpr glm::vec2 kTrackSize{640.0f, 26.0f};
constexpr glm::vec4 kTrack{0.88f, 0.86f, 0.80f, 1.0f};
constexpr glm::vec2 kActionAt{0.0f, -430.0f};
constexpr glm::vec2 kSkipAt{300.0f, 800.0f};
constexpr glm::vec2 kSkipSize{300.0f, 110.0f};

// A picture that takes no presses.
Image* Picture(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
               const std::string& sprite, glm::vec4 color) {
    RectTransform* rt = Element(scene, name, parent, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// The banner: a strip along the bottom edge, as wide as the screen.
SceneObject* BuildBanner(Scene& scene, Transform* root) {
    auto* strip = scene.CreateObject("AdBanner", root)->AddComponent<RectTransform>();
    strip->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    strip->SetPivot({0.5f, 0.0f});
    strip->SetSizeDelta({0.0f, kBannerHeight});
    strip->SetAnchoredPosition({0.0f, 0.0f});
    strip->gameObject()->AddComponent<Image>()->color = kStrip;
    Label(scene, "Text", strip->gameObject()->transform(), {0.0f, 0.0f}, kBannerTextSize,
          "Advertisement - local banner", kBannerFont, kWhite);
    return strip->gameObject();
}

struct AdCard {
    Transform* card;
    Text* title;
};

// The card (it takes the presses the shade would) and its head with the ad's title.
AdCard BuildCard(Scene& scene, Transform* over) {
    RectTransform* card = Element(scene, "AdCard", over, {0.0f, 0.0f}, kCardSize);
    auto* cardImage = card->gameObject()->AddComponent<Image>();
    cardImage->sprite = "ui/rounded/60";
    cardImage->color = kCard;
    Transform* c = card->gameObject()->transform();
    Transform* h = Picture(scene, "AdHead", c, kHeadAt, kHeadSize, "ui/rounded/60", kHead)->gameObject()->transform();
    Label(scene, "Caption", h, kHeadCaptionAt, kHeadCaptionSize, "Advertisement \xC2\xB7 test ad", kHeadCaptionFont,
          kHeadInk);
    Text* title = Label(scene, "Title", h, kTitleAt, kTitleSize, "", kTitleFont, kWhite);
    return {c, title};
}

// Three equal cubes and a star: what every ad for a game like this one shows.
void DrawPitch(Scene& scene, Transform* c) {
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 at{-kCubeStep + kCubeStep * static_cast<float>(i), kCubesY};
        Image* cube = Picture(scene, "AdCube", c, at, kCubeSize, "ui/rounded/40", kCube);
        Picture(scene, "Shine", cube->gameObject()->transform(), kShineAt, kShineSize, "ui/circle", kShine);
    }
    Picture(scene, "AdStar", c, kStarAt, kStarSize, "ui/star", kStar);
    Label(scene, "Body", c, kBodyAt, kBodySize, "Match three. Clear the stack!", kBodyFont, kInk);
    Label(scene, "Small", c, kSmallAt, kSmallSize, "Test ad: nothing leaves this machine.", kSmallFont, kGrey);
}

// The bar that fills from the left as the countdown runs.
Image* BuildProgressBar(Scene& scene, Transform* c) {
    Image* track = Picture(scene, "AdProgress", c, kTrackAt, kTrackSize, "ui/pill", kTrack);
    RectTransform* bar = Element(scene, "Bar", track->gameObject()->transform(), {0.0f, 0.0f}, kTrackSize);
    Image* progress = bar->gameObject()->AddComponent<Image>();
    progress->sprite = "ui/pill";
    progress->color = kOrange;
    progress->type = Image::Type::Filled;
    progress->fillMethod = Image::FillMethod::Horizontal;
    progress->fillOrigin = Image::Left;
    progress->raycastTarget = false;
    return progress;
}

}  // namespace


// The way to make a network: adding the component alone would leave the settings unset, the
// generator unseeded from them and the overlay unbuilt. The same seed gives the same run of fills,
// as long as the same loads are made.
LocalAdNetwork* LocalAdNetwork::Create(Scene& scene, const LocalAdSettings& settings) {
    SceneObject* object = scene.CreateObject("AdNetwork");
    auto* network = object->AddComponent<LocalAdNetwork>();
    network->settings = settings;
    network->fill_.seed(settings.seed);
    // Update swaps these two vectors, so both get the room; up to 16 reports in a frame then need
    // no allocation.
    network->pending_.reserve(16);
    network->delivering_.reserve(16);
    network->BuildOverlay(scene);
    return network;
}

void LocalAdNetwork::BuildOverlay(Scene& scene) {
    SceneObject* canvasObject = scene.CreateObject("AdCanvas", gameObject()->transform());
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = settings.sortingOrder;
    canvasObject->AddComponent<CanvasScaler>();
    Transform* root = canvasObject->transform();
    banner_ = BuildBanner(scene, root);
    banner_->SetActive(false);

    // The full-screen ad: a shade that takes every press, and a card with a coloured head, a small
    // drawing of three matching cubes, the countdown with its bar and the call to action.
    auto* shade = scene.CreateObject("AdOverlay", root)->AddComponent<RectTransform>();
    shade->Stretch();
    shade->gameObject()->AddComponent<Image>()->color = kShade;
    overlay_ = shade->gameObject();
    Transform* over = overlay_->transform();
    const AdCard card = BuildCard(scene, over);
    title_ = card.title;
    DrawPitch(scene, card.card);
    countdownText_ = Label(scene, "AdCountdown", card.card, kCountdownAt, kCountdownSize, "", kCountdownFont, kInk);
    progress_ = BuildProgressBar(scene, card.card);
    MakeButton(scene, "ButtonClickAd", card.card, kActionAt, "Learn more", kOrange, "OnButtonClickAd",
               [this] { OnButtonClickAd(); });
    skipButton_ = MakeButton(scene, "ButtonSkipAd", over, kSkipAt, "Skip", kGrey, "OnButtonSkipAd",
                             [this] { OnButtonSkipAd(); }, kSkipSize);
    closeButton_ = MakeButton(scene, "ButtonCloseAd", over, kSkipAt, "Close", kGrey, "OnButtonCloseAd",
                              [this] { OnButtonCloseAd(); }, kSkipSize);
    overlay_->SetActive(false);
}

// Reports are held for Update rather than called at once, so a handler does not run inside the
// call that caused it. The closures look up their handler on delivery, so one set in the meantime
// is still called.
void LocalAdNetwork::Queue(std::function<void()> report) { pending_.push_back(std::move(report)); }

// The done flag changes on delivery, not here: right after this call the network does not yet
// count as initialised.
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

// A unit other than the created one is ignored. The loaded report goes out at the first show only;
// hiding and showing again, or creating another unit, does not repeat it.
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

// Units are keyed by format and name, so one name used for two formats has two separate states.
// find is used because indexing would add an entry for a mere question.
bool LocalAdNetwork::IsLoading(AdFormat format, const std::string& unit) const {
    auto it = units_.find({static_cast<int>(format), unit});
    return it != units_.end() && it->second.loading;
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string& unit) const {
    auto it = units_.find({static_cast<int>(format), unit});
    return it != units_.end() && it->second.ready;
}

// Looks by name across all formats. The record outlives the ad's ready state, so close and click
// reports still carry the revenue after Show has spent the ad. A unit that was never filled gets a
// record with just its name.
AdInfo LocalAdNetwork::GetAdInfo(const std::string& unit) const {
    for (const auto& [key, u] : units_)
        if (key.second == unit && !u.info.adUnitIdentifier.empty()) return u.info;
    AdInfo none;
    none.adUnitIdentifier = unit;
    return none;
}

void LocalAdNetwork::Load(AdFormat format, const std::string& unit) {
    // Indexing creates the entry on a unit's first load.
    Unit& u = units_[{static_cast<int>(format), unit}];
    // A unit loads one ad at a time and keeps a loaded one until it is shown.
    if (u.loading || u.ready) return;
    u.loading = true;
    // Update counts this down, so even with a load time of 0 the result comes from the next Update
    // and not from this call.
    u.remaining = settings.loadSeconds;
    ++loadsStarted_;
}

// Settles one load. Requested failures come first and are used up one by one, whatever the fill
// rate. Rates at or beyond 0 and 1 are decided without a draw, so only rates in between advance
// the random sequence.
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
        // The draw lies from 0 up to but not including 1, so a rate of 0.25 fills about one load
        // in four.
        filled = std::uniform_real_distribution<double>(0.0, 1.0)(fill_) < settings.fillRate;
    }
    if (filled) {
        u.ready = true;
        u.info = AdInfo{unit, kNetworkName, "", settings.revenue};
        // The report gets its own copy, because the unit's record may have changed by the time it
        // is delivered.
        const AdInfo info = u.info;
        Queue([this, format, info] {
            if (auto& h = EventsOf(format).loaded) h(info.adUnitIdentifier, info);
        });
    } else {
        // The unit is now neither loading nor ready, so the handler can start a new load straight
        // away.
        Queue([this, format, unit] {
            if (auto& h = EventsOf(format).loadFailed) h(unit, AdError{204, "No fill"});
        });
    }
}

// Whether the ad can be shown is settled at once, but the caller learns it only through the queued
// reports: displayFailed, or displayed followed by revenuePaid.
void LocalAdNetwork::Show(AdFormat format, const std::string& unit) {
    auto it = units_.find({static_cast<int>(format), unit});
    const bool ready = it != units_.end() && it->second.ready;
    // A unit that is not ready may have no entry, so the iterator is used only when ready is true.
    AdInfo info = ready ? it->second.info : GetAdInfo(unit);
    std::string why;
    if (!ready) why = "Ad not ready";
    else if (showingFullScreen()) why = "Another ad is showing";
    else if (failShows_ > 0) why = "Display failed";
    if (!why.empty()) {
        // Only a requested failure uses up the ad and one failure count. An ad refused because
        // another is on screen stays ready and can be shown later.
        if (ready && failShows_ > 0 && !showingFullScreen()) {
            --failShows_;
            it->second.ready = false;  // the failed ad is spent
        }
        Queue([this, format, unit, info, why] {
            if (auto& h = EventsOf(format).displayFailed) h(unit, AdError{-1, why}, info);
        });
        return;
    }
    // Spent as soon as it appears, so the next ad for this unit can be loaded while this one is
    // still on screen.
    it->second.ready = false;
    showing_ = format;
    showingUnit_ = unit;
    shownFor_ = 0;
    rewardGranted_ = false;
    // No countdown gives -1, so the first refresh is sure to write the label instead of leaving
    // the last ad's text.
    shownSecond_ = -1;
    if (title_ != nullptr) title_->text = format == AdFormat::Rewarded ? "Rewarded video" : "Interstitial";
    if (overlay_ != nullptr) overlay_->SetActive(true);
    RefreshOverlay();
    // Queued first, so the game hears of the lost focus before the displayed and revenue reports.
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

// Derives buttons, bar and label from countdown(). Show calls it once so that the first frame is
// right, then Update calls it each frame while the ad is up.
void LocalAdNetwork::RefreshOverlay() {
    if (!showingFullScreen()) return;
    const bool counting = countdown() > 0.0;
    const bool rewarded = showing_ == AdFormat::Rewarded;
    if (closeButton_ != nullptr) closeButton_->SetActive(!counting);
    if (skipButton_ != nullptr) skipButton_->SetActive(rewarded && counting);
    if (progress_ != nullptr) {
        const double total = rewarded ? settings.rewardSeconds : settings.closeSeconds;
        // The share already passed: with a total of 5 and 2 seconds left it is 0.6. A total of 0
        // would divide by zero, so the bar is simply full.
        progress_->fillAmount = total > 0.0 ? static_cast<float>(1.0 - countdown() / total) : 1.0f;
    }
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
    // Format and record are copied before the state is cleared, since the hidden report needs both
    // after showingUnit_ is empty.
    const AdFormat format = showing_;
    const AdInfo info = GetAdInfo(showingUnit_);
    // Banner here means that no full-screen ad is up.
    showing_ = AdFormat::Banner;
    showingUnit_.clear();
    if (overlay_ != nullptr) overlay_->SetActive(false);
    // Queued before the hidden report, so the game has its focus back when that handler runs.
    if (settings.takesFocus) Queue([this] { scene().SendApplicationFocus(true); });
    Queue([this, format, info] {
        if (auto& h = EventsOf(format).hidden) h(info.adUnitIdentifier, info);
    });
}

// The ad stays up and its countdown goes on; each press queues another clicked report.
void LocalAdNetwork::OnButtonClickAd() {
    if (!showingFullScreen()) return;
    const AdFormat format = showing_;
    const AdInfo info = GetAdInfo(showingUnit_);
    Queue([this, format, info] {
        if (auto& h = EventsOf(format).clicked) h(info.adUnitIdentifier, info);
    });
}

// Loads move first, then the ad on screen, then the reports, so a load that finishes or a reward
// earned in this frame is also reported in it.
void LocalAdNetwork::Update() {
    // Unscaled: the game freezes its own clock while an ad has the screen, the ad keeps counting.
    const double dt = time().unscaledDeltaTime;
    for (auto& [key, u] : units_) {
        if (!u.loading) continue;
        u.remaining -= dt;
        // FinishLoad changes this unit and the queue but does not call handlers. A handler may
        // call Load, which can add to units_, and that must not happen during this loop.
        if (u.remaining <= 0) FinishLoad(static_cast<AdFormat>(key.first), u, key.second);
    }
    if (showingFullScreen()) {
        shownFor_ += dt;
        // The flag grants the reward once per shown ad: with rewardSeconds at 5, the first frame
        // that brings shownFor_ to 5 or more queues it and later frames do not.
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
    // A handler that queues a report adds to pending_, not to the vector being walked, so the loop
    // stays valid.
    for (auto& report : delivering_) report();
    // Clearing keeps the capacity, and the next swap hands this empty vector back to Queue.
    delivering_.clear();
}

}  // namespace mw
