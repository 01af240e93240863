// Builds the play screen's canvas: takes over the controllers' labels, frames them in pills and
// panels anchored to the top and bottom of the screen, and adds the booster and restart buttons.
// A small behaviour keeps the parts that follow world objects (the tray panel, the star target, the
// tutorial hand) lined up with what the camera shows.
#include "scene/PlayScreen.h"

#include "board/LevelController.h"
#include "scene/CanvasOrder.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Ray.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/Block.h"
#include "play/GameController.h"
#include "scene/PlayObjects.h"
#include "scene/ScreenKit.h"
#include "screens/AttentionWobble.h"
#include "screens/RotateTut.h"
#include "screens/ViewFit.h"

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

// Where the hand stands for the first three tutorial taps, in its parent's units, and the cells
// those taps are meant for.
constexpr std::array<glm::vec2, 3> kHandPoints{{{-75.0f, 70.0f}, {-75.0f, -23.0f}, {28.0f, -23.0f}}};
constexpr std::array<int, 3> kHandCells{2, 0, 1};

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
                   glm::vec2 size, const std::string& caption, bool withCount, std::string handler,
                   std::function<void()> call) {
    Button* button = kit::FlatButton(scene, name, parent, position, size, "ui/rounded/40", kOrange, std::move(handler),
                                     std::move(call));
    RectTransform* rt = Place(button->gameObject(), parent, anchor, position, size);
    // A booster's count goes under its caption.
    const float y = withCount ? size.y * 0.2f : 0.0f;
    const float h = withCount ? size.y * 0.45f : size.y - 10.0f;
    Label(scene, "Caption", rt->gameObject()->transform(), {0.0f, y}, {size.x - 20.0f, h}, caption, 40, kWhite);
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
        Place(watch, t, kCentre, {badgeSide * (size.x * 0.5f + 10.0f), size.y * 0.5f - 10.0f}, {96.0f, 56.0f});
        auto* pill = watch->GetComponent<Image>();
        if (pill == nullptr) pill = watch->AddComponent<Image>();
        pill->sprite = "ui/pill";
        pill->color = kWhite;
        pill->raycastTarget = false;
        Label(scene, "Text", watch->transform(), {0.0f, 0.0f}, {90.0f, 50.0f}, "AD", 34, kOrange);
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
    LevelController* level = nullptr;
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
        const float width = (std::abs(last.x - first.x) + slotPixels * 1.3f) / scale;
        const float height = slotPixels * 1.35f / scale;
        const glm::vec2 centre{(first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f};
        SetSize(trayPanel, {std::min(width, screen.x / scale - 16.0f), height});
        SetPosition(trayPanel, {(centre.x - screen.x * 0.5f) / scale, centre.y / scale});
        for (size_t i = 0; i < wells.size() && i < slots.size(); ++i) {
            const glm::vec3 p = camera.WorldToScreenPoint(slots[i]->position());
            SetSize(wells[i], glm::vec2(slotPixels * 0.94f / scale));
            SetPosition(wells[i], (glm::vec2(p.x, p.y) - screen * 0.5f) / scale);
        }
    }

    // A per-axis least-squares fit of the hand's points onto the cubes' screen points. It tracks the
    // cubes while they settle and stops once the first of them has been taken.
    void FitHand(const Camera& camera, float scale, glm::vec2 screen) {
        if (level == nullptr || handFrame == nullptr || level->HandTutorial == nullptr) return;
        if (!level->HandTutorial->activeInHierarchy()) return;
        std::array<glm::vec2, 3> target{};
        for (size_t i = 0; i < kHandCells.size(); ++i) {
            Block* cube = BoardCube(scene(), kHandCells[i]);
            if (cube == nullptr) return;
            const glm::vec3 p = camera.WorldToScreenPoint(cube->transform()->position());
            target[i] = {p.x, p.y};
        }
        glm::vec2 gain{1.0f};
        glm::vec2 offset{0.0f};
        for (int axis = 0; axis < 2; ++axis) {
            float mh = 0.0f, mt = 0.0f;
            for (size_t i = 0; i < 3; ++i) {
                mh += kHandPoints[i][axis] / 3.0f;
                mt += target[i][axis] / 3.0f;
            }
            float cov = 0.0f, var = 0.0f;
            for (size_t i = 0; i < 3; ++i) {
                cov += (kHandPoints[i][axis] - mh) * (target[i][axis] - mt);
                var += (kHandPoints[i][axis] - mh) * (kHandPoints[i][axis] - mh);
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

}  // namespace

PlayScreenObjects AddPlayScreen(Scene& scene, GameController& game, LevelController& level) {
    PlayScreenObjects out;
    out.canvas = kit::ScreenCanvas(scene, "PlayCanvas", Camera::main(scene), canvas_order::kPlayScreen, kScreenPlaneDistance);
    SceneObject* canvasObject = out.canvas->gameObject();
    auto* scaler = canvasObject->GetComponent<CanvasScaler>();
    // The whole 1080 x 1920 layout shows on any screen: a taller one adds height, a wider one width.
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    Transform* root = canvasObject->transform();
    // The bars, the boosters and the tutorial's caption stand inside the safe area, clear of a notch
    // and a home bar; what follows the world (the tray's panel and wells) stays on the whole canvas.
    // The fitter comes before the layout and the view fit, so that they see a moved safe area in the
    // frame it moves.
    RectTransform* safeArea = kit::SafeArea(scene, out.canvas, root);
    Transform* safe = safeArea->transform();
    auto* layout = canvasObject->AddComponent<PlayScreenLayout>();
    layout->canvas = out.canvas;

    // The top bar: restart and settings at the left, the level in the middle, the star counter at the right.
    Image* bar = Panel(scene, "TopBar", safe, kTop, {0.0f, -100.0f}, {1020.0f, 150.0f}, "ui/rounded/40", kSoftWhite);
    Transform* barT = bar->gameObject()->transform();
    const glm::vec2 restartSize{200.0f, 110.0f};
    out.buttonRestart = MakeButton(scene, "ButtonRestart", barT, kCentre, {-390.0f, 0.0f}, restartSize, "Restart", false,
                                   "OnButtonRestart", [&game] { game.OnButtonRestart(); });
    // The settings button beside restart: a white gear (a hub over four crossed bars, a hole in the
    // middle) on the buttons' orange.
    RectTransform* gear = Element(scene, "ButtonSetting", barT, kCentre, {-225.0f, 0.0f}, {110.0f, 110.0f});
    auto* gearImage = gear->gameObject()->AddComponent<Image>();
    gearImage->sprite = "ui/rounded/40";
    gearImage->color = kOrange;
    auto* gearButton = gear->gameObject()->AddComponent<Button>();
    gearButton->targetGraphic = gearImage;
    gearButton->AddListener("ShowPopupSetting", [&game] { game.screens().ShowPopupSetting(); });
    Transform* gearT = gear->gameObject()->transform();
    for (const float degrees : {0.0f, 45.0f, 90.0f, 135.0f})
        Panel(scene, "Tooth", gearT, kCentre, {0.0f, 0.0f}, {76.0f, 20.0f}, "ui/rounded/4", kWhite)
            ->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
    Panel(scene, "Hub", gearT, kCentre, {0.0f, 0.0f}, {58.0f, 58.0f}, "ui/circle", kWhite);
    Panel(scene, "Hole", gearT, kCentre, {0.0f, 0.0f}, {24.0f, 24.0f}, "ui/circle", kOrange);
    // The skin button between the level and the stars: a little cube (a face and its top and side)
    // that rocks for attention until it is first pressed.
    RectTransform* skin = Element(scene, "ButtonSkin", barT, kCentre, {210.0f, 0.0f}, {96.0f, 96.0f});
    auto* skinImage = skin->gameObject()->AddComponent<Image>();
    skinImage->sprite = "ui/rounded/40";
    skinImage->color = kOrange;
    auto* skinButton = skin->gameObject()->AddComponent<Button>();
    skinButton->targetGraphic = skinImage;
    skinButton->AddListener("OnButtonSkin", [&game] { game.OnButtonSkin(); });
    Transform* skinT = skin->gameObject()->transform();
    Panel(scene, "Top", skinT, kCentre, {6.0f, 22.0f}, {46.0f, 14.0f}, "ui/rounded/4", {1.0f, 1.0f, 1.0f, 0.7f});
    Panel(scene, "Side", skinT, kCentre, {22.0f, 2.0f}, {14.0f, 46.0f}, "ui/rounded/4", {1.0f, 1.0f, 1.0f, 0.55f});
    Panel(scene, "Face", skinT, kCentre, {-6.0f, -6.0f}, {44.0f, 44.0f}, "ui/rounded/4", kWhite);
    skin->gameObject()->AddComponent<AttentionWobble>();
    if (game.parts().featureButtons.size() < 3) game.parts().featureButtons.resize(3, nullptr);
    game.parts().featureButtons[0] = skin->gameObject();
    out.buttonSkin = skinButton;
    // Narrower than the bar's middle so that the gear stays clear of it ("Level 719" still fits).
    if (game.parts().levelLabel != nullptr) {
        Place(game.parts().levelLabel->gameObject(), barT, kCentre, {0.0f, 0.0f}, {320.0f, 120.0f});
        Style(game.parts().levelLabel, 64, kInk);
    }
    Image* star = Panel(scene, "StarIcon", barT, kCentre, {315.0f, 0.0f}, {84.0f, 84.0f}, "ui/star", kGold);
    if (game.parts().starCount != nullptr) {
        Place(game.parts().starCount->gameObject(), barT, kCentre, {437.0f, 0.0f}, {130.0f, 110.0f});
        Style(game.parts().starCount, 52, kInk, TextAnchor::MiddleLeft);
    }
    layout->starIcon = star->gameObject()->GetComponent<RectTransform>();
    layout->positionStar = game.parts().starTarget;

    // The clock in a dark pill under the bar (its text is white, red when time runs short); untimed
    // levels show their own pill over it.
    Image* clock = Panel(scene, "ClockPill", safe, kTop, {0.0f, -250.0f}, {300.0f, 100.0f}, "ui/pill", kInk);
    Transform* clockT = clock->gameObject()->transform();
    layout->clockPill = clock;
    layout->clock = game.parts().clock;
    if (game.parts().clock != nullptr) {
        Place(game.parts().clock->gameObject(), clockT, kCentre, {0.0f, 0.0f}, {280.0f, 90.0f});
        Style(game.parts().clock, 60, kWhite);
    }
    if (game.parts().noLimitPill != nullptr) {
        Place(game.parts().noLimitPill, clockT, kCentre, {0.0f, 0.0f}, {300.0f, 100.0f});
        auto* pill = game.parts().noLimitPill->AddComponent<Image>();
        pill->sprite = "ui/pill";
        pill->color = kInk;
        pill->raycastTarget = false;
        Label(scene, "Text", game.parts().noLimitPill->transform(), {0.0f, 0.0f}, {280.0f, 90.0f}, "No limit", 44, kWhite);
    }

    // The combo panel: its label, the flash over it and the timer bar under it.
    if (game.parts().comboLabel != nullptr) {
        SceneObject* panel = game.parts().comboLabel->gameObject()->transform()->parent()->gameObject();
        Place(panel, safe, kTop, {0.0f, -405.0f}, {340.0f, 140.0f});
        // A dark pill behind the label: the band colours (white to violet) all read on it.
        auto* back = panel->GetComponent<Image>();
        if (back == nullptr) back = panel->AddComponent<Image>();
        back->sprite = "ui/rounded/40";
        back->color = {kInk.r, kInk.g, kInk.b, 0.9f};
        back->raycastTarget = false;
        Place(game.parts().comboLabel->gameObject(), panel->transform(), kCentre, {0.0f, 10.0f}, {320.0f, 100.0f});
        Style(game.parts().comboLabel, 72, kOrange);
        if (game.parts().comboFlash != nullptr) {
            Place(game.parts().comboFlash->gameObject(), panel->transform(), kCentre, {0.0f, 0.0f}, {340.0f, 140.0f});
            game.parts().comboFlash->sprite = "ui/rounded/40";
            game.parts().comboFlash->color = {1.0f, 0.95f, 0.7f, 0.6f};
            game.parts().comboFlash->raycastTarget = false;
        }
        if (game.parts().comboTimer != nullptr) {
            Place(game.parts().comboTimer->gameObject(), panel->transform(), kCentre, {0.0f, -50.0f}, {280.0f, 16.0f});
            game.parts().comboTimer->sprite = "ui/pill";
            game.parts().comboTimer->color = kOrange;
            game.parts().comboTimer->type = Image::Type::Filled;
            game.parts().comboTimer->fillMethod = Image::FillMethod::Horizontal;
            game.parts().comboTimer->fillOrigin = Image::Left;
            game.parts().comboTimer->raycastTarget = false;
        }
    }

    // The bottom: a soft panel where the tray's slots show, the boosters above it.
    Image* tray = Panel(scene, "TrayPanel", root, kBottom, {0.0f, 190.0f}, {1040.0f, 190.0f}, "ui/rounded/40", kTrayPanel);
    layout->trayPanel = tray->gameObject()->GetComponent<RectTransform>();
    layout->slots = game.flow().tray().PositionSelect;
    // The seven places of the tray, sunk into the panel, each under its slot.
    for (size_t i = 0; i < game.flow().tray().PositionSelect.size(); ++i)
        layout->wells.push_back(Panel(scene, "TrayWell" + std::to_string(i), root, kCentre, {0.0f, 0.0f},
                                      {80.0f, 80.0f}, "ui/rounded/40", kTrayWell)
                                    ->gameObject()
                                    ->GetComponent<RectTransform>());
    // The safe area's panel is drawn after the tray's, as the boosters always were.
    safe->SetSiblingIndex(root->childCount() - 1);
    layout->safeArea = safeArea;
    const glm::vec2 boosterSize{220.0f, 160.0f};
    out.buttonUndo = MakeButton(scene, "ButtonUndo", safe, kBottom, {-360.0f, 420.0f}, boosterSize, "Undo", true,
                                "OnButtonUndo", [&game] { game.OnButtonUndo(); });
    BoosterLabels(scene, out.buttonUndo, game.parts().undoCount, game.parts().undoAdBadge, boosterSize, 1.0f);
    out.buttonHint = MakeButton(scene, "ButtonHint", safe, kBottom, {360.0f, 420.0f}, boosterSize, "Hint", true,
                                "OnButtonHint", [&game] { game.OnButtonHint(); });
    BoosterLabels(scene, out.buttonHint, game.parts().hintCount, game.parts().hintAdBadge, boosterSize, -1.0f);

    // The tutorial: the caption above the boosters, the hand in a frame fitted over the cubes.
    if (level.TextTutorial != nullptr) {
        SceneObject* tutorial = level.TextTutorial->gameObject()->transform()->parent()->gameObject();
        tutorial->transform()->SetParent(safe, false);
        tutorial->AddComponent<RectTransform>()->Stretch();
        Place(level.TextTutorial->gameObject(), tutorial->transform(), kBottom, {0.0f, 580.0f}, {1000.0f, 110.0f});
        Style(level.TextTutorial, 64, kInk);
        if (level.HandTutorial != nullptr) {
            RectTransform* frame = Element(scene, "HandFrame", tutorial->transform(), kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
            // The hand's position is where it points, so the picture hangs from its fingertip (the
            // pivot tools/hand/make-hand reports for content/UI/TutorialHand.png).
            RectTransform* handRect =
                Place(level.HandTutorial, frame->gameObject()->transform(), kCentre, {0.0f, 0.0f}, {100.0f, 100.0f});
            handRect->SetPivot({0.41f, 0.945f});
            auto* hand = level.HandTutorial->AddComponent<Image>();
            hand->sprite = "UI/TutorialHand";
            hand->color = kWhite;
            hand->raycastTarget = false;  // the tap it shows must reach the cube beneath
            layout->handFrame = frame;
            layout->level = &level;
        }
        if (level.tutRotate != nullptr) {
            // The drag hint: a finger swiping to and fro across the stack along a faint track.
            Place(level.tutRotate, tutorial->transform(), kCentre, {0.0f, -40.0f}, {0.0f, 0.0f});
            Transform* hint = level.tutRotate->transform();
            Panel(scene, "Track", hint, kCentre, {0.0f, 0.0f}, {520.0f, 18.0f}, "ui/pill", {1.0f, 1.0f, 1.0f, 0.6f});
            auto* swipe = level.tutRotate->AddComponent<RotateTut>();
            for (const float x : {-230.0f, 230.0f})
                swipe->points.push_back(Element(scene, "Point", hint, kCentre, {x, 0.0f}, {0.0f, 0.0f})->transform());
            RectTransform* finger = Element(scene, "Finger", hint, kCentre, {-230.0f, 0.0f}, {100.0f, 100.0f});
            finger->SetPivot({0.41f, 0.945f});
            auto* fingerImage = finger->gameObject()->AddComponent<Image>();
            fingerImage->sprite = "UI/TutorialHand";
            fingerImage->color = kWhite;
            fingerImage->raycastTarget = false;
            swipe->pointerObj = finger->transform();
            swipe->speed = 320.0f;
        }
    }

    // The view: zoomed so that the stack, turned any way, the tray and the bars all fit the screen.
    auto* fit = canvasObject->AddComponent<ViewFitter>();
    fit->camera = out.canvas->worldCamera;
    fit->scaler = scaler;
    fit->level = &level;
    if (!game.flow().tray().PositionSelect.empty()) fit->tray = game.flow().tray().PositionSelect.front()->parent();
    fit->keepClear = {bar->gameObject()->GetComponent<RectTransform>(), clock->gameObject()->GetComponent<RectTransform>(),
                      out.buttonUndo->gameObject()->GetComponent<RectTransform>(),
                      out.buttonHint->gameObject()->GetComponent<RectTransform>()};
    float reach = 0.0f;
    for (const Vertex& v : Mesh::SharedCube()->vertices) reach = std::max(reach, glm::length(v.position));
    fit->cubeReach = reach * kCubeScale;
    // The tray's panel as the layout draws it: the slots' span and a slot and a third more, 1.35
    // slots tall; its centre where the tray stands on a 9:16 screen.
    fit->trayWidth = 6.0f * kTraySlotSpacing + 1.3f * kTraySlotScale;
    fit->trayHeight = 1.35f * kTraySlotScale;
    fit->trayAboveBottom = (kTrayY + kViewHalfHeight) * (kReferenceHeight / (2.0f * kViewHalfHeight));
    return out;
}

}  // namespace mw
