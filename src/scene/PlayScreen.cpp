// Builds the play screen's canvas: takes over the controllers' labels, frames them in pills and
// panels anchored to the top and bottom of the screen, and adds the booster and restart buttons.
// A small behaviour keeps the parts that follow world objects (the tray panel, the star target, the
// tutorial hand) lined up with what the camera shows.
#include "scene/PlayScreen.h"

#include "board/LevelController.h"
#include "platform/core/DestroyWatch.h"
#include "scene/CanvasOrder.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Ray.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/Block.h"
#include "play/ChallengeController.h"
#include "play/GameController.h"
#include "scene/PlayObjects.h"
#include "scene/ScreenKit.h"
#include "screens/AttentionWobble.h"
#include "screens/RotateTut.h"
#include "screens/ViewFit.h"
#include "services/PlayContext.h"
#include "store/StoreKeys.h"
#include "text/Texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace mw {

namespace {

// The canvas's reference height: a 9:16 screen shows 1920 canvas units over its height.
constexpr float kReferenceHeight = 1920.0f;

// Below the popups (10), and farther from the camera than they are so that they stay on top. The
// plane lies between the tray (800 units from the camera) and the stack (about 1,000, at most 36 off
// its centre): the tray's cubes stand in front of their panel and wells, the screen's captions and
// the tutorial hand in front of the stack.
constexpr float kScreenPlaneDistance = 900.0f;

using kit::kGold;
using kit::kInk;
using kit::kOrange;
using kit::kWhite;
// The see-through whites the play screen lays over the board.
const glm::vec4 kSoftWhite{1.0f, 1.0f, 1.0f, 0.88f};
const glm::vec4 kTrayPanel{1.0f, 1.0f, 1.0f, 0.45f};
const glm::vec4 kTrayWell{0.80f, 0.80f, 0.94f, 0.75f};

const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec2 kBottom{0.5f, 0.0f};
const glm::vec2 kCentre{0.5f, 0.5f};

// The layout, in canvas units on the 1080 x 1920 reference, each part from its anchor. The top bar
// along the safe area's top:
constexpr glm::vec2 kBarAt{0.0f, -100.0f};
constexpr glm::vec2 kBarSize{1020.0f, 150.0f};
constexpr glm::vec2 kRestartAt{-390.0f, 0.0f};
constexpr glm::vec2 kRestartSize{200.0f, 110.0f};
constexpr glm::vec2 kGearAt{-225.0f, 0.0f};
constexpr float kGearSide = 110.0f;
constexpr glm::vec2 kGearToothSize{76.0f, 20.0f};
constexpr float kGearHubSide = 58.0f;
constexpr float kGearHoleSide = 24.0f;
constexpr glm::vec2 kSkinButtonAt{210.0f, 0.0f};
constexpr float kSkinButtonSide = 96.0f;
// Narrower than the gap between the gear and the skin button, with a margin to each.
constexpr glm::vec2 kLevelLabelSize{270.0f, 120.0f};
// The levels the top bar's feature buttons unlock at: the skin button after the tutorial, the
// challenge button a little later (by index of the feature buttons: skin, none, challenge).
const std::vector<int> kFeatureUnlockLevels{2, 0, 4};
constexpr glm::vec2 kStarIconAt{315.0f, 0.0f};
constexpr float kStarIconSide = 84.0f;
constexpr glm::vec2 kStarCountAt{437.0f, 0.0f};
constexpr glm::vec2 kStarCountSize{130.0f, 110.0f};
// Under the bar: the clock, then the combo panel.
constexpr glm::vec2 kClockAt{0.0f, -250.0f};
constexpr glm::vec2 kClockSize{300.0f, 100.0f};
constexpr glm::vec2 kClockTextSize{280.0f, 90.0f};
constexpr glm::vec2 kComboAt{0.0f, -405.0f};
constexpr glm::vec2 kComboSize{340.0f, 140.0f};
constexpr glm::vec2 kComboLabelAt{0.0f, 10.0f};
constexpr glm::vec2 kComboLabelSize{320.0f, 100.0f};
constexpr glm::vec2 kComboTimerAt{0.0f, -50.0f};
constexpr glm::vec2 kComboTimerSize{280.0f, 16.0f};
// The bottom: the tray's panel (the layout moves it under the slots), the boosters above it, the
// tutorial's caption above them.
constexpr glm::vec2 kTrayPanelAt{0.0f, 190.0f};
constexpr glm::vec2 kTrayPanelSize{1040.0f, 190.0f};
constexpr float kTrayWellSide = 80.0f;
constexpr float kBoosterX = 360.0f;
constexpr float kBoosterY = 420.0f;
constexpr glm::vec2 kBoosterSize{220.0f, 160.0f};
// The escape booster's picture: a cube at the left, an arrow leaving it to the right.
constexpr glm::vec2 kEscapeCubeAt{-34.0f, 34.0f};
constexpr float kEscapeCubeSide = 46.0f;
constexpr glm::vec2 kEscapeShaftAt{22.0f, 34.0f};
constexpr glm::vec2 kEscapeShaftSize{56.0f, 14.0f};
constexpr glm::vec2 kEscapeHeadAt{40.0f, 34.0f};
constexpr float kEscapeHeadRise = 9.0f;
constexpr glm::vec2 kEscapeHeadSize{30.0f, 14.0f};
constexpr glm::vec2 kTutorialCaptionAt{0.0f, 580.0f};
constexpr glm::vec2 kTutorialCaptionSize{1000.0f, 110.0f};
// The tutorial's hand, and the drag hint's finger swiping kDragReach to each side along its track.
constexpr float kHandSide = 100.0f;
constexpr glm::vec2 kFingertip{0.41f, 0.945f};
constexpr glm::vec2 kDragHintAt{0.0f, -40.0f};
constexpr glm::vec2 kDragTrackSize{520.0f, 18.0f};
constexpr float kDragReach = 230.0f;
constexpr float kDragSpeed = 320.0f;
// The tray's panel spans the slots and a slot and a third more, 1.35 slots tall (never wider than
// the screen less a margin); each well is a little smaller than its slot.
constexpr float kTrayPanelExtraSlots = 1.3f;
constexpr float kTrayPanelSlotsTall = 1.35f;
constexpr float kTrayPanelMargin = 16.0f;
constexpr float kWellOfSlot = 0.94f;


RectTransform* Place(SceneObject* object, Transform* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    object->transform()->SetParent(parent, false);
    auto* rt = object->GetComponent<RectTransform>();
    if (rt == nullptr) rt = object->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* Element(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size) {
    return Place(scene.CreateObject(name), parent, anchor, position, size);
}

// A decoration anchored to its parent: a press goes to the board behind it.
Image* Panel(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size, const std::string& sprite, glm::vec4 color) {
    Image* image = kit::Shape(scene, name, parent, position, size, sprite, color);
    Place(image->gameObject(), parent, anchor, position, size);
    return image;
}

void Style(Text* label, int fontSize, glm::vec4 color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
}

Text* Label(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
            const std::string& text, int fontSize, glm::vec4 color) {
    auto* label = Element(scene, name, parent, kCentre, position, size)->gameObject()->AddComponent<Text>();
    label->text = text;
    Style(label, fontSize, color);
    return label;
}

Button* MakeButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, const std::string& captionKey, bool withCount, std::string handler,
                   std::function<void()> call) {
    Button* button = kit::FlatButton(scene, name, parent, position, size, "ui/rounded/40", kOrange, std::move(handler),
                                     std::move(call));
    RectTransform* rt = Place(button->gameObject(), parent, anchor, position, size);
    // A booster's count goes under its caption.
    const float y = withCount ? size.y * 0.2f : 0.0f;
    const float h = withCount ? size.y * 0.45f : size.y - 10.0f;
    Localized(Label(scene, "Caption", rt->gameObject()->transform(), {0.0f, y}, {size.x - 20.0f, h}, "", 40, kWhite),
              captionKey);
    return button;
}

// The count on a booster button, and the "AD" badge that stands beside it when the count is spent.
void BoosterLabels(Scene& scene, Button* button, Text* count, SceneObject* watch, glm::vec2 size, float badgeSide) {
    Transform* t = button->gameObject()->transform();
    if (count != nullptr) {
        Place(count->gameObject(), t, kCentre, {0.0f, -size.y * 0.2f}, {size.x - 20.0f, size.y * 0.45f});
        Style(count, 52, kWhite);
    }
    if (watch != nullptr) {
        Place(watch, t, kCentre, {badgeSide * (size.x * 0.5f + 10.0f), size.y * 0.5f - 10.0f}, {120.0f, 56.0f});
        auto* pill = watch->GetComponent<Image>();
        if (pill == nullptr) pill = watch->AddComponent<Image>();
        pill->sprite = "ui/pill";
        pill->color = kWhite;
        pill->raycastTarget = false;
        Localized(Label(scene, "Text", watch->transform(), {0.0f, 0.0f}, {112.0f, 50.0f}, "", 34, kOrange), "play.ad");
    }
}

// Moves or resizes a rectangle only when the value changed: every change lays its branch out again.
void SetSize(RectTransform* rt, glm::vec2 size) {
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
}
void SetPosition(RectTransform* rt, glm::vec2 position) {
    if (rt->anchoredPosition() != position) rt->SetAnchoredPosition(position);
}

Block* BoardCube(Scene& scene, int cell) {
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        Block* block = object->GetComponent<Block>();
        if (block != nullptr && block->id == cell && block->PositionSelect < 0) return block;
    }
    return nullptr;
}

// Follows the world: the tray panel under the tray's slots, the star counter's world target at the
// star icon, the tutorial hand's frame over the first cubes it points at.
class PlayScreenLayout : public Behaviour {
public:
    Canvas* canvas = nullptr;
    RectTransform* trayPanel = nullptr;
    std::vector<Transform*> slots;
    std::vector<RectTransform*> wells;  // one sunk square under each slot
    RectTransform* starIcon = nullptr;
    Transform* positionStar = nullptr;
    Handle<LevelController> level;
    RectTransform* handFrame = nullptr;
    RectTransform* safeArea = nullptr;  // the hand frame's parent fills it
    Image* clockPill = nullptr;
    Text* clock = nullptr;

    void Update() override {
        Camera* camera = canvas != nullptr ? canvas->worldCamera : nullptr;
        if (camera == nullptr) return;
        const float scale = canvas->scaleFactor();
        if (scale <= 0.0f) return;
        const glm::vec2 screen{static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
        FitHand(*camera, scale, screen);
        // An empty clock leaves no pill behind: untimed levels show their own in its place.
        if (clockPill != nullptr && clock != nullptr) clockPill->SetEnabled(!clock->text.empty());
        // The tray and the star target only move when the screen or the view does (a zoom), or the
        // tray does (lifted over a home bar).
        const View view{screen,
                        scale,
                        camera->orthographic,
                        camera->orthographicSize,
                        camera->fieldOfView,
                        camera->transform()->position(),
                        slots.empty() ? glm::vec3(0.0f) : slots.front()->position()};
        if (view == lastView_) return;
        lastView_ = view;
        FollowTray(*camera, scale, screen);
        if (starIcon != nullptr && positionStar != nullptr) {
            // The stars fly to the target's x and y but keep the depth of the cube they left, so the
            // target is where the ray through the icon meets the tray's depth: a star from the tray
            // lands on the icon.
            const glm::vec3 icon = camera->WorldToScreenPoint(starIcon->WorldCenter());
            const Ray ray = camera->ScreenPointToRay({icon.x, icon.y});
            const float depth = slots.empty() ? positionStar->position().z : slots.front()->position().z;
            if (std::abs(ray.direction.z) > 1e-6f) {
                const float along = (depth - ray.origin.z) / ray.direction.z;
                const glm::vec3 at = ray.origin + ray.direction * along;
                const glm::vec3 target{at.x, at.y, positionStar->position().z};
                if (positionStar->position() != target) positionStar->SetPosition(target);
            }
        }
    }

private:
    struct View {
        glm::vec2 screen{0.0f};
        float scale = 0.0f;
        bool orthographic = false;
        float size = 0.0f;
        float fov = 0.0f;
        glm::vec3 eye{0.0f};
        glm::vec3 tray{0.0f};
        bool operator==(const View&) const = default;
    };
    View lastView_;

    void FollowTray(const Camera& camera, float scale, glm::vec2 screen) {
        if (trayPanel == nullptr || slots.empty()) return;
        const glm::vec3 first = camera.WorldToScreenPoint(slots.front()->position());
        const glm::vec3 last = camera.WorldToScreenPoint(slots.back()->position());
        const glm::vec3 edge = camera.WorldToScreenPoint(slots.front()->position() +
                                                         glm::vec3(0.0f, kTraySlotScale * 0.5f, 0.0f));
        const float slotPixels = std::abs(edge.y - first.y) * 2.0f;
        const float width = (std::abs(last.x - first.x) + slotPixels * kTrayPanelExtraSlots) / scale;
        const float height = slotPixels * kTrayPanelSlotsTall / scale;
        const glm::vec2 centre{(first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f};
        SetSize(trayPanel, {std::min(width, screen.x / scale - kTrayPanelMargin), height});
        SetPosition(trayPanel, {(centre.x - screen.x * 0.5f) / scale, centre.y / scale});
        for (size_t i = 0; i < wells.size() && i < slots.size(); ++i) {
            const glm::vec3 p = camera.WorldToScreenPoint(slots[i]->position());
            SetSize(wells[i], glm::vec2(slotPixels * kWellOfSlot / scale));
            SetPosition(wells[i], (glm::vec2(p.x, p.y) - screen * 0.5f) / scale);
        }
    }

    // A per-axis least-squares fit of the hand's points onto the cubes' screen points. It tracks the
    // cubes while they settle and stops once the first of them has been taken.
    void FitHand(const Camera& camera, float scale, glm::vec2 screen) {
        if (level == nullptr || handFrame == nullptr || level->tutorial.HandTutorial == nullptr) return;
        if (!level->tutorial.HandTutorial->activeInHierarchy()) return;
        std::array<glm::vec2, 3> target{};
        for (size_t i = 0; i < Tutorial::kTutorialCells.size(); ++i) {
            Block* cube = BoardCube(scene(), Tutorial::kTutorialCells[i]);
            if (cube == nullptr) return;
            const glm::vec3 p = camera.WorldToScreenPoint(cube->transform()->position());
            target[i] = {p.x, p.y};
        }
        glm::vec2 gain{1.0f};
        glm::vec2 offset{0.0f};
        for (int axis = 0; axis < 2; ++axis) {
            float mh = 0.0f, mt = 0.0f;
            for (size_t i = 0; i < 3; ++i) {
                mh += Tutorial::kHandAt[i][axis] / 3.0f;
                mt += target[i][axis] / 3.0f;
            }
            float cov = 0.0f, var = 0.0f;
            for (size_t i = 0; i < 3; ++i) {
                cov += (Tutorial::kHandAt[i][axis] - mh) * (target[i][axis] - mt);
                var += (Tutorial::kHandAt[i][axis] - mh) * (Tutorial::kHandAt[i][axis] - mh);
            }
            gain[axis] = var > 0.0f && cov != 0.0f ? cov / var : 1.0f;
            offset[axis] = mt - gain[axis] * mh;
        }
        // Screen pixels to canvas units; the frame is anchored at the centre of the safe area.
        const glm::vec2 centre =
            safeArea != nullptr ? (safeArea->anchorMin() + safeArea->anchorMax()) * 0.5f : glm::vec2(0.5f);
        SetPosition(handFrame, (offset - screen * centre) / scale);
        const glm::vec3 frameScale{gain.x / scale, gain.y / scale, 1.0f};
        if (handFrame->transform()->localScale() != frameScale) handFrame->transform()->SetLocalScale(frameScale);
    }
};

// The top bar's feature buttons stand only from the level each unlocks at, as far as the player has
// come (the level to open, or the level played when it is further): the tutorial's screen has none.
class FeatureGate : public Behaviour {
public:
    Handle<GameController> game;
    Handle<const LevelController> level;

    void Update() override {
        GameController* play = game.get();
        const LevelController* board = level.get();
        if (play == nullptr || board == nullptr) return;
        if (board->currentLevel == seenLevel_ && board->boardsBuilt() == seenBuilds_) return;
        seenLevel_ = board->currentLevel;
        seenBuilds_ = board->boardsBuilt();
        const PrefStore* prefs = scene().prefs();
        const int reached = std::max(board->currentLevel, prefs != nullptr ? keys::CurrentLevel.Get(*prefs) : 0);
        const std::vector<SceneObject*>& buttons = play->parts().featureButtons;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] != nullptr) {
                const bool open = play->features().UnlockedAt(static_cast<int>(i), reached);
                if (buttons[i]->activeSelf() != open) buttons[i]->SetActive(open);
            }
    }

private:
    int seenLevel_ = -1;
    int seenBuilds_ = -1;
};

// A challenge stage has a screen of its own: no tray, no hint and no clock, and its escape booster
// in the undo's place with the cubes it would send off (up to three).
class StageScreen : public Behaviour, public PlayContextUser {
public:
    std::vector<SceneObject*> levelOnly;
    SceneObject* escape = nullptr;
    Text* escapeCount = nullptr;
    Handle<const LevelController> level;

    void Update() override {
        const ChallengeController* challenge = peers().challenge.get();
        const bool stage = challenge != nullptr && challenge->InStage();
        if (stage != stage_) {
            stage_ = stage;
            for (SceneObject* o : levelOnly)
                if (o != nullptr) o->SetActive(!stage);
            if (escape != nullptr) escape->SetActive(stage);
        }
        const LevelController* board = level.get();
        if (!stage || escapeCount == nullptr || board == nullptr) return;
        int left = 0;
        for (const int v : board->blocks) left += v >= 1 ? 1 : 0;
        const int count = std::min(kEscapeCubes, left);
        if (count != shown_) {
            shown_ = count;
            escapeCount->text = std::to_string(count);
        }
    }

private:
    static constexpr int kEscapeCubes = 3;
    bool stage_ = false;
    int shown_ = -1;
};

// The parts of the screen, each building one thing in the order the screen has always been made
// (the order is the drawing order of siblings). What they share: the canvas, its two roots and the
// layout behaviour.
struct Build {
    Scene& scene;
    GameController& game;
    LevelController& level;
    PlayScreenObjects& out;
    Transform* root = nullptr;        // the whole canvas: what follows the world
    RectTransform* safeArea = nullptr;  // what must be seen and pressed
    PlayScreenLayout* layout = nullptr;
    Image* bar = nullptr;
    Image* clock = nullptr;
    StageScreen* stage = nullptr;
};

// The settings button beside restart: a white gear (a hub over four crossed bars, a hole in the
// middle) on the buttons' orange.
void AddGearButton(Build& b, Transform* bar) {
    RectTransform* gear = Element(b.scene, "ButtonSetting", bar, kCentre, kGearAt, glm::vec2(kGearSide));
    auto* gearImage = gear->gameObject()->AddComponent<Image>();
    gearImage->sprite = "ui/rounded/40";
    gearImage->color = kOrange;
    auto* gearButton = gear->gameObject()->AddComponent<Button>();
    gearButton->targetGraphic = gearImage;
    GameController& game = b.game;
    gearButton->AddListener("ShowPopupSetting", [game = Handle<GameController>(&game)] {
        if (game != nullptr) game->screens().ShowPopupSetting();
    });
    Transform* gearT = gear->gameObject()->transform();
    for (const float degrees : {0.0f, 45.0f, 90.0f, 135.0f})
        Panel(b.scene, "Tooth", gearT, kCentre, {0.0f, 0.0f}, kGearToothSize, "ui/rounded/4", kWhite)
            ->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
    Panel(b.scene, "Hub", gearT, kCentre, {0.0f, 0.0f}, glm::vec2(kGearHubSide), "ui/circle", kWhite);
    Panel(b.scene, "Hole", gearT, kCentre, {0.0f, 0.0f}, glm::vec2(kGearHoleSide), "ui/circle", kOrange);
}

// The skin button between the level and the stars: a little cube (a face and its top and side)
// that rocks for attention until it is first pressed.
void AddSkinButton(Build& b, Transform* bar) {
    RectTransform* skin = Element(b.scene, "ButtonSkin", bar, kCentre, kSkinButtonAt, glm::vec2(kSkinButtonSide));
    auto* skinImage = skin->gameObject()->AddComponent<Image>();
    skinImage->sprite = "ui/rounded/40";
    skinImage->color = kOrange;
    auto* skinButton = skin->gameObject()->AddComponent<Button>();
    skinButton->targetGraphic = skinImage;
    GameController& game = b.game;
    skinButton->AddListener("OnButtonSkin", CallOn(&game, &GameController::OnButtonSkin));
    Transform* skinT = skin->gameObject()->transform();
    Panel(b.scene, "Top", skinT, kCentre, {6.0f, 22.0f}, {46.0f, 14.0f}, "ui/rounded/4", {1.0f, 1.0f, 1.0f, 0.7f});
    Panel(b.scene, "Side", skinT, kCentre, {22.0f, 2.0f}, {14.0f, 46.0f}, "ui/rounded/4", {1.0f, 1.0f, 1.0f, 0.55f});
    Panel(b.scene, "Face", skinT, kCentre, {-6.0f, -6.0f}, {44.0f, 44.0f}, "ui/rounded/4", kWhite);
    skin->gameObject()->AddComponent<AttentionWobble>();
    std::vector<SceneObject*>& features = game.parts().featureButtons;
    if (features.size() < 3) features.resize(3, nullptr);
    features[FeatureButtons::kSkin] = skin->gameObject();
    b.out.buttonSkin = skinButton;
}

// The top bar: restart and settings at the left, the level in the middle, the star counter at the right.
void AddTopBar(Build& b) {
    const PlayScreenParts& parts = b.game.parts();
    b.bar = Panel(b.scene, "TopBar", b.safeArea->transform(), kTop, kBarAt, kBarSize, "ui/rounded/40", kSoftWhite);
    Transform* bar = b.bar->gameObject()->transform();
    GameController& game = b.game;
    game.parts().topBarGroup = b.bar->gameObject()->AddComponent<CanvasGroup>();
    b.out.buttonRestart = MakeButton(b.scene, "ButtonRestart", bar, kCentre, kRestartAt, kRestartSize, "play.restart",
                                     false, "OnButtonRestart", CallOn(&game, &GameController::OnButtonRestart));
    AddGearButton(b, bar);
    AddSkinButton(b, bar);
    if (parts.levelLabel != nullptr) {
        Place(parts.levelLabel->gameObject(), bar, kCentre, {0.0f, 0.0f}, kLevelLabelSize);
        Style(parts.levelLabel, 64, kInk);
        // A long number is drawn smaller instead of reaching the gear or the skin button.
        parts.levelLabel->fitToWidth = true;
    }
    Image* star = Panel(b.scene, "StarIcon", bar, kCentre, kStarIconAt, glm::vec2(kStarIconSide), "ui/star", kGold);
    if (parts.starCount != nullptr) {
        Place(parts.starCount->gameObject(), bar, kCentre, kStarCountAt, kStarCountSize);
        Style(parts.starCount, 52, kInk, TextAnchor::MiddleLeft);
    }
    b.layout->starIcon = star->gameObject()->GetComponent<RectTransform>();
    b.layout->positionStar = parts.starTarget;
}

// The clock in a dark pill under the bar (its text is white, red when time runs short); untimed
// levels show their own pill over it.
void AddClock(Build& b) {
    const PlayScreenParts& parts = b.game.parts();
    b.clock = Panel(b.scene, "ClockPill", b.safeArea->transform(), kTop, kClockAt, kClockSize, "ui/pill", kInk);
    Transform* clockT = b.clock->gameObject()->transform();
    b.layout->clockPill = b.clock;
    b.layout->clock = parts.clock;
    if (parts.clock != nullptr) {
        Place(parts.clock->gameObject(), clockT, kCentre, {0.0f, 0.0f}, kClockTextSize);
        Style(parts.clock, 60, kWhite);
    }
    if (parts.noLimitPill != nullptr) {
        Place(parts.noLimitPill, clockT, kCentre, {0.0f, 0.0f}, kClockSize);
        auto* pill = parts.noLimitPill->AddComponent<Image>();
        pill->sprite = "ui/pill";
        pill->color = kInk;
        pill->raycastTarget = false;
        Localized(Label(b.scene, "Text", parts.noLimitPill->transform(), {0.0f, 0.0f}, kClockTextSize, "", 44, kWhite),
                  "play.no_limit");
    }
}

// The combo panel: its label, the flash over it and the timer bar under it.
void AddComboPanel(Build& b) {
    const PlayScreenParts& parts = b.game.parts();
    if (parts.comboLabel == nullptr) return;
    SceneObject* panel = parts.comboLabel->gameObject()->transform()->parent()->gameObject();
    Place(panel, b.safeArea->transform(), kTop, kComboAt, kComboSize);
    // A dark pill behind the label: the band colours (white to violet) all read on it.
    auto* back = panel->GetComponent<Image>();
    if (back == nullptr) back = panel->AddComponent<Image>();
    back->sprite = "ui/rounded/40";
    back->color = {kInk.r, kInk.g, kInk.b, 0.9f};
    back->raycastTarget = false;
    Place(parts.comboLabel->gameObject(), panel->transform(), kCentre, kComboLabelAt, kComboLabelSize);
    Style(parts.comboLabel, 72, kOrange);
    if (Image* flash = parts.comboFlash; flash != nullptr) {
        Place(flash->gameObject(), panel->transform(), kCentre, {0.0f, 0.0f}, kComboSize);
        flash->sprite = "ui/rounded/40";
        flash->color = {1.0f, 0.95f, 0.7f, 0.6f};
        flash->raycastTarget = false;
    }
    if (Image* timer = parts.comboTimer; timer != nullptr) {
        Place(timer->gameObject(), panel->transform(), kCentre, kComboTimerAt, kComboTimerSize);
        timer->sprite = "ui/pill";
        timer->color = kOrange;
        timer->type = Image::Type::Filled;
        timer->fillMethod = Image::FillMethod::Horizontal;
        timer->fillOrigin = Image::Left;
        timer->raycastTarget = false;
    }
}

// The bottom: a soft panel where the tray's slots show, with the seven places of the tray sunk into
// it, each under its slot. The layout follows the slots.
void AddTrayPanel(Build& b) {
    const std::vector<Transform*>& slots = b.game.flow().tray().PositionSelect;
    Image* tray =
        Panel(b.scene, "TrayPanel", b.root, kBottom, kTrayPanelAt, kTrayPanelSize, "ui/rounded/40", kTrayPanel);
    b.layout->trayPanel = tray->gameObject()->GetComponent<RectTransform>();
    b.layout->slots = slots;
    for (size_t i = 0; i < slots.size(); ++i)
        b.layout->wells.push_back(Panel(b.scene, "TrayWell" + std::to_string(i), b.root, kCentre, {0.0f, 0.0f},
                                        glm::vec2(kTrayWellSide), "ui/rounded/40", kTrayWell)
                                      ->gameObject()
                                      ->GetComponent<RectTransform>());
}

// A stage's escape booster in the undo's place: a cube with an arrow leaving it, the cubes it sends
// off, and the advertisement badge (every use is one). The undo button in a stage is the same
// booster, so the press goes there.
void AddEscapeBooster(Build& b) {
    GameController& game = b.game;
    Button* escape = kit::FlatButton(b.scene, "ButtonEscape", b.safeArea->transform(), {-kBoosterX, kBoosterY},
                                     kBoosterSize, "ui/rounded/40", kit::kBlue, "OnButtonEscape",
                                     CallOn(&game, &GameController::OnButtonUndo));
    RectTransform* rt = Place(escape->gameObject(), b.safeArea->transform(), kBottom, {-kBoosterX, kBoosterY}, kBoosterSize);
    Transform* t = rt->gameObject()->transform();
    Panel(b.scene, "Cube", t, kCentre, kEscapeCubeAt, glm::vec2(kEscapeCubeSide), "ui/rounded/4", kWhite);
    Panel(b.scene, "Shaft", t, kCentre, kEscapeShaftAt, kEscapeShaftSize, "ui/pill", kWhite);
    // The head's two strokes meet at the tip: the upper one falls to it, the lower one rises.
    for (const float side : {1.0f, -1.0f})
        Panel(b.scene, "Head", t, kCentre, kEscapeHeadAt + glm::vec2(0.0f, side * kEscapeHeadRise), kEscapeHeadSize,
              "ui/pill", kWhite)
            ->transform()->SetLocalEulerAngles({0.0f, 0.0f, -45.0f * side});
    Text* count = Label(b.scene, "Count", t, {0.0f, -kBoosterSize.y * 0.2f}, {kBoosterSize.x - 20.0f, kBoosterSize.y * 0.45f},
                        "3", 52, kWhite);
    SceneObject* badge = b.scene.CreateObject("AdBadge");
    BoosterLabels(b.scene, escape, nullptr, badge, kBoosterSize, 1.0f);
    escape->gameObject()->SetActive(false);
    b.stage = b.root->gameObject()->AddComponent<StageScreen>();
    b.stage->escape = escape->gameObject();
    b.stage->escapeCount = count;
    b.stage->level = &b.level;
    b.stage->levelOnly = {b.out.buttonUndo->gameObject(), b.out.buttonHint->gameObject(), b.clock->gameObject()};
    b.stage->levelOnly.push_back(b.layout->trayPanel->gameObject());
    for (RectTransform* well : b.layout->wells) b.stage->levelOnly.push_back(well->gameObject());
}

// The undo and hint buttons above the tray, each with its count and its advertisement badge.
void AddBoosters(Build& b) {
    const PlayScreenParts& parts = b.game.parts();
    Transform* safe = b.safeArea->transform();
    GameController& game = b.game;
    b.out.buttonUndo = MakeButton(b.scene, "ButtonUndo", safe, kBottom, {-kBoosterX, kBoosterY}, kBoosterSize,
                                  "play.undo", true, "OnButtonUndo", CallOn(&game, &GameController::OnButtonUndo));
    BoosterLabels(b.scene, b.out.buttonUndo, parts.undoCount, parts.undoAdBadge, kBoosterSize, 1.0f);
    b.out.buttonHint = MakeButton(b.scene, "ButtonHint", safe, kBottom, {kBoosterX, kBoosterY}, kBoosterSize,
                                  "play.hint", true, "OnButtonHint", CallOn(&game, &GameController::OnButtonHint));
    BoosterLabels(b.scene, b.out.buttonHint, parts.hintCount, parts.hintAdBadge, kBoosterSize, -1.0f);
    AddEscapeBooster(b);
}

// The tutorial's hand on its picture: the hand's position is where it points, so the picture hangs
// from its fingertip (the pivot tools/hand/make-hand reports for content/UI/TutorialHand.png), and
// the tap it shows must reach the cube beneath.
void DressHand(RectTransform* rect, SceneObject* hand) {
    rect->SetPivot(kFingertip);
    auto* image = hand->AddComponent<Image>();
    image->sprite = "UI/TutorialHand";
    image->color = kWhite;
    image->raycastTarget = false;
}

// The drag hint: a finger swiping to and fro across the stack along a faint track.
void AddDragHint(Build& b, Transform* tutorial) {
    SceneObject* hintObject = b.level.tutorial.tutRotate;
    Place(hintObject, tutorial, kCentre, kDragHintAt, {0.0f, 0.0f});
    Transform* hint = hintObject->transform();
    Panel(b.scene, "Track", hint, kCentre, {0.0f, 0.0f}, kDragTrackSize, "ui/pill", {1.0f, 1.0f, 1.0f, 0.6f});
    auto* swipe = hintObject->AddComponent<RotateTut>();
    for (const float x : {-kDragReach, kDragReach})
        swipe->points.push_back(Element(b.scene, "Point", hint, kCentre, {x, 0.0f}, {0.0f, 0.0f})->transform());
    RectTransform* finger = Element(b.scene, "Finger", hint, kCentre, {-kDragReach, 0.0f}, glm::vec2(kHandSide));
    DressHand(finger, finger->gameObject());
    swipe->pointerObj = finger->transform();
    swipe->speed = kDragSpeed;
}

// The tutorial: the caption above the boosters, the hand in a frame fitted over the cubes.
void AddTutorial(Build& b) {
    LevelController& level = b.level;
    if (level.tutorial.TextTutorial == nullptr) return;
    SceneObject* tutorial = level.tutorial.TextTutorial->gameObject()->transform()->parent()->gameObject();
    tutorial->transform()->SetParent(b.safeArea->transform(), false);
    tutorial->AddComponent<RectTransform>()->Stretch();
    Place(level.tutorial.TextTutorial->gameObject(), tutorial->transform(), kBottom, kTutorialCaptionAt, kTutorialCaptionSize);
    Style(level.tutorial.TextTutorial, 64, kInk);
    if (level.tutorial.HandTutorial != nullptr) {
        RectTransform* frame =
            Element(b.scene, "HandFrame", tutorial->transform(), kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
        RectTransform* hand =
            Place(level.tutorial.HandTutorial, frame->gameObject()->transform(), kCentre, {0.0f, 0.0f}, glm::vec2(kHandSide));
        DressHand(hand, level.tutorial.HandTutorial);
        b.layout->handFrame = frame;
        b.layout->level = &level;
    }
    if (level.tutorial.tutRotate != nullptr) AddDragHint(b, tutorial->transform());
}

// The view: zoomed so that the stack, turned any way, the tray and the bars all fit the screen.
void FitView(Build& b, CanvasScaler* scaler) {
    auto* fit = b.out.canvas->gameObject()->AddComponent<ViewFitter>();
    fit->camera = b.out.canvas->worldCamera;
    fit->scaler = scaler;
    fit->level = &b.level;
    const std::vector<Transform*>& slots = b.game.flow().tray().PositionSelect;
    if (!slots.empty()) fit->tray = slots.front()->parent();
    fit->keepClear = {b.bar->gameObject()->GetComponent<RectTransform>(),
                      b.clock->gameObject()->GetComponent<RectTransform>(),
                      b.out.buttonUndo->gameObject()->GetComponent<RectTransform>(),
                      b.out.buttonHint->gameObject()->GetComponent<RectTransform>()};
    float reach = 0.0f;
    for (const Vertex& v : Mesh::SharedCube()->vertices) reach = std::max(reach, glm::length(v.position));
    fit->cubeReach = reach * kCubeScale;
    // The tray's panel as the layout draws it; its centre where the tray stands on a 9:16 screen.
    fit->trayWidth = 6.0f * kTraySlotSpacing + kTrayPanelExtraSlots * kTraySlotScale;
    fit->trayHeight = kTrayPanelSlotsTall * kTraySlotScale;
    fit->trayAboveBottom = (kTrayY + kViewHalfHeight) * (kReferenceHeight / (2.0f * kViewHalfHeight));
}

// The layout and the view fit follow objects that are not the screen's own (the camera, the tray's
// slots, the stars' target, the clock): each that goes is let go of, and what it was for stops.
void ForgetWhatGoes(Build& b) {
    PlayScreenLayout& layout = *b.layout;
    ClearWhenGone(layout, layout.positionStar);
    ClearWhenGone(layout, layout.clock);
    // The panel stops following the tray once any slot goes.
    for (Transform* slot : layout.slots) WhenGone(*slot->gameObject(), layout, [&layout] { layout.slots.clear(); });
    if (auto* fit = b.out.canvas->gameObject()->GetComponent<ViewFitter>(); fit != nullptr) {
        ClearWhenGone(*fit, fit->camera);
        ClearWhenGone(*fit, fit->tray);
    }
}

}  // namespace

PlayScreenObjects AddPlayScreen(Scene& scene, GameController& game, LevelController& level) {
    PlayScreenObjects out;
    out.canvas = kit::ScreenCanvas(scene, "PlayCanvas", Camera::main(scene), canvas_order::kPlayScreen, kScreenPlaneDistance);
    SceneObject* canvasObject = out.canvas->gameObject();
    auto* scaler = canvasObject->GetComponent<CanvasScaler>();
    // The whole 1080 x 1920 layout shows on any screen: a taller one adds height, a wider one width.
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    Build b{scene, game, level, out};
    b.root = canvasObject->transform();
    // The bars, the boosters and the tutorial's caption stand inside the safe area, clear of a notch
    // and a home bar; what follows the world (the tray's panel and wells) stays on the whole canvas.
    // The fitter comes before the layout and the view fit, so that they see a moved safe area in the
    // frame it moves.
    b.safeArea = kit::SafeArea(scene, out.canvas, b.root);
    // Its group hides the bars and the boosters under a screen that stands in for play (the home screen).
    out.screenGroup = b.safeArea->gameObject()->AddComponent<CanvasGroup>();
    b.layout = canvasObject->AddComponent<PlayScreenLayout>();
    b.layout->canvas = out.canvas;

    AddTopBar(b);
    AddClock(b);
    AddComboPanel(b);
    AddTrayPanel(b);
    // The safe area's panel is drawn after the tray's, as the boosters always were.
    b.safeArea->transform()->SetSiblingIndex(b.root->childCount() - 1);
    b.layout->safeArea = b.safeArea;
    AddBoosters(b);
    AddTutorial(b);
    game.features().UseUnlockLevels(kFeatureUnlockLevels);
    auto* gate = canvasObject->AddComponent<FeatureGate>();
    gate->game = &game;
    gate->level = &level;
    FitView(b, scaler);
    ForgetWhatGoes(b);
    return out;
}

}  // namespace mw
