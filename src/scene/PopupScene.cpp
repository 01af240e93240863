// Builds the result popups and the level-complete card, wires their buttons to the handlers by name,
// and decides what follows a win.
#include "scene/PopupScene.h"

#include "board/LevelController.h"
#include "scene/CanvasOrder.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "play/GameController.h"
#include "screens/PopupComplete.h"
#include "screens/PopupConfirm.h"
#include "screens/PopupContinue.h"
#include "screens/PopupVictory.h"
#include "screens/ConfettiBurst.h"
#include "screens/Notice.h"
#include "screens/OpenScreens.h"
#include "screens/RotateObject.h"
#include "screens/ScaleInOut.h"
#include "screens/SoundController.h"
#include "platform/core/Time.h"
#include "services/PlayContext.h"
#include "scene/ScreenKit.h"
#include "text/Texts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>

namespace mw {

namespace {

using ui::Element;
using ui::Label;
using ui::FullScreen;

// Above the play screen's canvas, and a little nearer the camera so that the depth test keeps the
// popups over it.
constexpr float kPopupPlaneDistance = 90.0f;

using namespace kit;

// The celebration's own colours; the rest come from the shared palette.
const glm::vec4 kDeepGold{0.93f, 0.58f, 0.10f, 1.0f};
const glm::vec4 kDeepOrange{0.96f, 0.50f, 0.18f, 1.0f};
const glm::vec4 kRay{1.0f, 0.93f, 0.62f, 0.3f};
const glm::vec4 kGlow{1.0f, 0.86f, 0.45f, 0.8f};

const char* const kPictures = "CubeItem/MaterialCube/";
constexpr int kConfettiPieces = 36;

// A popup's wide pill button, its caption the text of `captionKey` in the player's language.
Button* KeyButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position,
                  const std::string& captionKey, glm::vec4 color, std::string handler, std::function<void()> call,
                  TextArgs args = {}) {
    Button* button = FlatButton(scene, name, parent, position, {640.0f, 150.0f}, "ui/pill", color, std::move(handler),
                                std::move(call));
    Localized(Caption(scene, button, "", 64), captionKey, std::move(args));
    return button;
}

// The popup's root fills the screen: a dim backdrop that keeps presses off the board, then the
// content in the safe area (the panel, and what stands around it), `extent` large.
struct Frame {
    SceneObject* root;
    CanvasGroup* group;
    Transform* content;
    Transform* panel;
};

Frame PopupFrame(Scene& scene, const std::string& name, Canvas* canvas, glm::vec2 panelSize, glm::vec2 extent) {
    Frame f{};
    RectTransform* root = FullScreen(scene, name, canvas->gameObject()->transform());
    f.root = root->gameObject();
    f.group = f.root->AddComponent<CanvasGroup>();
    FullScreen(scene, "Dim", f.root->transform())->gameObject()->AddComponent<Image>()->color = kDim;
    f.content = FittedContent(scene, canvas, f.root->transform(), extent);
    RectTransform* panel = Element(scene, "Panel", f.content, {0.0f, 0.0f}, panelSize);
    auto* image = panel->gameObject()->AddComponent<Image>();
    image->sprite = "ui/rounded/60";
    image->color = kPanel;
    f.panel = panel->gameObject()->transform();
    return f;
}

// Says, each time the continue offer opens, why the level was lost and what continuing gives.
class LossReason : public Behaviour {
public:
    Handle<const GameController> game;  // set with the popup flow
    Text* title = nullptr;
    Text* message = nullptr;
    void OnEnable() override {
        const GameController* game = this->game.get();
        if (game == nullptr || title == nullptr || message == nullptr) return;
        // A timed level shows its clock; an untimed one has none.
        const bool timed = game->parts().clock != nullptr && !game->parts().clock->text.empty();
        const bool timeUp = timed && game->clock().used() >= static_cast<float>(game->clock().allowed());
        Texts& texts = Texts::Of(scene());
        texts.Bind(title, timeUp ? "continue.time_up" : "continue.tray_full");
        texts.Bind(message, timed ? "continue.gives_tray_clock" : "continue.gives_tray");
    }
};

// The victory popup's celebration as it opens: the stars the level earned count up to their total
// (the counter when the popup opens less the counter when the board was built; a restored board
// counts from its restore), the confetti bursts and the fanfare plays.
class VictoryCelebration : public Behaviour, public PlayContextUser {
public:
    Handle<const GameController> game;
    const SceneObject* popup = nullptr;
    Text* label = nullptr;
    ConfettiBurst* burst = nullptr;
    static constexpr float kCountSeconds = 0.8f;

    void Update() override {
        const GameController* game = this->game.get();
        if (game == nullptr || game->levelController == nullptr || popup == nullptr || label == nullptr) return;
        if (game->levelController->boardsBuilt() != builds_) {
            builds_ = game->levelController->boardsBuilt();
            base_ = game->wallet().stars();
        }
        const bool shown = popup->activeSelf();
        if (shown && !shown_) Begin(std::max(0, game->wallet().stars() - base_));
        shown_ = shown;
        if (counted_ < 0.0f) return;
        counted_ = std::min(kCountSeconds, counted_ + time().deltaTime);
        ShowCount(static_cast<int>(std::round(static_cast<float>(total_) * counted_ / kCountSeconds)));
        if (counted_ >= kCountSeconds) counted_ = -1.0f;
    }

private:
    void Begin(int total) {
        total_ = total;
        counted_ = 0.0f;
        ShowCount(0);
        if (burst != nullptr) burst->Play();
        if (SoundController* sound = peers().sound.get()) sound->PlaySoundWin();
    }
    void ShowCount(int stars) {
        if (stars == shownCount_) return;
        shownCount_ = stars;
        Texts::Of(scene()).Bind(label, "victory.stars", {{"stars", std::to_string(stars)}});
    }

    int builds_ = -1;
    int base_ = 0;
    bool shown_ = false;
    int total_ = 0;
    int shownCount_ = -1;
    float counted_ = -1.0f;
};

// The confetti of a won level: coloured paper and stars, thrown up from over the card.
ConfettiBurst* Confetti(Scene& scene, Transform* content) {
    RectTransform* area = Element(scene, "Confetti", content, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* burst = area->gameObject()->AddComponent<ConfettiBurst>();
    burst->origin = {0.0f, 260.0f};
    const glm::vec4 paper[] = {kGold, kRed, kBlue, kGreen, kPurple, kOrange};
    for (int i = 0; i < kConfettiPieces; ++i) {
        const bool star = i % 3 == 0;
        Image* piece = kit::Shape(scene, star ? "Star" : "Paper", area->gameObject()->transform(), {0.0f, 0.0f},
                                  star ? glm::vec2(48.0f) : glm::vec2(22.0f, 36.0f), star ? "ui/star" : "ui/rounded/4",
                                  star ? (i % 2 == 0 ? kGold : kWhite) : paper[static_cast<size_t>(i) % std::size(paper)]);
        piece->raycastTarget = false;
        piece->gameObject()->SetActive(false);
        burst->pieces.push_back(piece);
    }
    return burst;
}

// Joins the open screens while it shows. No close handler: an outcome the player must choose, so
// Escape does nothing while it is on top (and opens nothing over it).
OpenScreen* Listed(SceneObject* root, std::function<void()> close = {}) {
    auto* entry = root->AddComponent<OpenScreen>();
    entry->name = root->name();
    entry->close = std::move(close);
    return entry;
}

// The last child, so that it lies over the buttons: clear, but it takes every press while it is on.
SceneObject* Blocker(Scene& scene, Transform* root) {
    RectTransform* che = FullScreen(scene, "Blocker", root);
    che->gameObject()->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.0f};
    che->gameObject()->SetActive(false);
    return che->gameObject();
}

PopupContinue* ContinuePopup(Scene& scene, Canvas* canvas) {
    const Frame f = PopupFrame(scene, "PopupContinue", canvas, {900.0f, 1000.0f}, {940.0f, 1048.0f});
    auto* popup = f.root->AddComponent<PopupContinue>();
    popup->Group = f.group;
    auto* reason = f.root->AddComponent<LossReason>();
    reason->title =
        Localized(Label(scene, "Title", f.panel, {0.0f, 370.0f}, {820.0f, 140.0f}, "", 96, kInk), "continue.title");
    reason->message = Localized(Label(scene, "Message", f.panel, {0.0f, 220.0f}, {820.0f, 130.0f}, "", 44, kInk),
                                "continue.message");
    // With too few stars the press says so instead of doing nothing.
    auto* notice = Label(scene, "Notice", f.panel, {0.0f, -455.0f}, {820.0f, 60.0f}, "", 38, kInk)
                       ->gameObject()->AddComponent<Notice>();
    notice->label = notice->gameObject()->GetComponent<Text>();
    const std::string price = std::to_string(PopupContinue::kContinuePrice);
    KeyButton(scene, "ButtonContinue", f.panel, {0.0f, 40.0f}, "continue.price", kGreen, "OnButtonContinue",
              [&scene, popup, notice, price] {
                  const LossReason* reason = popup->gameObject()->GetComponent<LossReason>();
                  const GameController* game = reason != nullptr ? reason->game.get() : nullptr;
                  if (game != nullptr && game->wallet().stars() < PopupContinue::kContinuePrice) {
                      notice->Show(Tr(scene, "continue.not_enough",
                                      {{"stars", std::to_string(game->wallet().stars())}, {"price", price}}));
                      return;
                  }
                  popup->OnButtonContinue();
              },
              {{"stars", price}});
    KeyButton(scene, "ButtonWatch", f.panel, {0.0f, -150.0f}, "continue.watch", kBlue, "OnButtonWatch",
              [popup] { popup->OnButtonWatch(); });
    KeyButton(scene, "ButtonCancel", f.panel, {0.0f, -340.0f}, "continue.give_up", kGrey, "OnButtonCancel",
              [popup] { popup->OnButtonCancel(); });
    popup->blocker = Blocker(scene, f.root->transform());
    Listed(f.root);
    f.root->SetActive(false);
    return popup;
}

PopupVictory* VictoryPopup(Scene& scene, Canvas* canvas) {
    const Frame f = PopupFrame(scene, "PopupVictory", canvas, {900.0f, 1000.0f}, {940.0f, 1048.0f});
    auto* popup = f.root->AddComponent<PopupVictory>();
    popup->Group = f.group;
    Localized(Label(scene, "Title", f.panel, {0.0f, 370.0f}, {820.0f, 140.0f}, "", 96, kInk), "victory.title");
    // Timed levels show the time that was left; the others a plain banner.
    RectTransform* win1 = Element(scene, "Win1", f.panel, {0.0f, 180.0f}, {820.0f, 220.0f});
    Localized(Label(scene, "Caption", win1->gameObject()->transform(), {0.0f, 50.0f}, {820.0f, 90.0f}, "", 52, kInk),
              "victory.time_left");
    popup->TextTime =
        Label(scene, "TextTime", win1->gameObject()->transform(), {0.0f, -50.0f}, {820.0f, 110.0f}, "00:00", 84, kInk);
    popup->Win1 = win1->gameObject();
    RectTransform* win2 = Element(scene, "Win2", f.panel, {0.0f, 180.0f}, {820.0f, 220.0f});
    Localized(Label(scene, "Caption", win2->gameObject()->transform(), {0.0f, 0.0f}, {820.0f, 120.0f}, "", 72, kInk),
              "victory.well_done");
    popup->Win2 = win2->gameObject();
    win2->gameObject()->SetActive(false);
    Label(scene, "StarsEarned", f.panel, {0.0f, 20.0f}, {820.0f, 90.0f}, "", 64, kInk);
    KeyButton(scene, "ButtonNext", f.panel, {0.0f, -130.0f}, "victory.next", kGreen, "OnButtonNext",
              [popup] { popup->OnButtonNext(); });
    KeyButton(scene, "ButtonRestart", f.panel, {0.0f, -320.0f}, "victory.replay", kBlue, "OnButtonRestart",
              [popup] { popup->OnButtonRestart(); });
    Confetti(scene, f.content);
    popup->blocker = Blocker(scene, f.root->transform());
    Listed(f.root);
    f.root->SetActive(false);
    return popup;
}

// The endless mode's notice (one button), or a question with yes and no (the back key is no).
PopupConfirm* ConfirmPopup(Scene& scene, Canvas* canvas) {
    const Frame f = PopupFrame(scene, "PopupConfirm", canvas, {900.0f, 720.0f}, {940.0f, 768.0f});
    auto* popup = f.root->AddComponent<PopupConfirm>();
    popup->title =
        Localized(Label(scene, "Title", f.panel, {0.0f, 180.0f}, {820.0f, 240.0f}, "", 60, kInk), "confirm.endless");
    Button* yes = KeyButton(scene, "ButtonYes", f.panel, {0.0f, -60.0f}, "confirm.ok", kGreen, "OnButtonYes",
                            [popup] { popup->OnButtonYes(); });
    popup->yesCaption = yes->gameObject()->GetComponentInChildren<Text>();
    Button* no = KeyButton(scene, "ButtonNo", f.panel, {0.0f, -240.0f}, "confirm.stay", kGrey, "OnButtonNo",
                           [popup] { popup->OnButtonNo(); });
    popup->noCaption = no->gameObject()->GetComponentInChildren<Text>();
    popup->noButton = no->gameObject();
    Listed(f.root, [popup] { popup->OnButtonNo(); });
    f.root->SetActive(false);
    return popup;
}

// Slow rays and a glow behind the icon, and a few twinkling stars around it.
SceneObject* Celebration(Scene& scene, Transform* root) {
    SceneObject* fx = Element(scene, "CongratFX", root, {0.0f, PopupComplete::kEmoRest.y}, {10.0f, 10.0f})->gameObject();
    Transform* t = fx->transform();
    kit::Shape(scene, "Glow", t, {0.0f, 0.0f}, {640.0f, 640.0f}, "ui/soft", kGlow);
    SceneObject* rays = Element(scene, "Rays", t, {0.0f, 0.0f}, {10.0f, 10.0f})->gameObject();
    rays->AddComponent<RotateObject>()->rotateSpeed = {0.0f, 0.0f, 18.0f};
    for (int i = 0; i < 6; ++i) {
        Image* ray = kit::Shape(scene, "Ray", rays->transform(), {0.0f, 0.0f}, {56.0f, 720.0f}, "ui/pill", kRay);
        ray->transform()->SetLocalEulerAngles({0.0f, 0.0f, 30.0f * static_cast<float>(i)});
    }
    const glm::vec2 sparkles[] = {{-300.0f, 90.0f}, {310.0f, 150.0f}, {-230.0f, -80.0f}, {250.0f, -60.0f}};
    for (size_t i = 0; i < std::size(sparkles); ++i) {
        Image* star = kit::Shape(scene, "Sparkle", t, sparkles[i], {80.0f, 80.0f}, "ui/star", kWhite);
        auto* twinkle = star->gameObject()->AddComponent<ScaleInOut>();
        twinkle->minScale = glm::vec3(0.5f);
        twinkle->maxScale = glm::vec3(1.1f);
        twinkle->speed = 1.0f + 0.25f * static_cast<float>(i);
        twinkle->up = i % 2 == 0;
    }
    return fx;
}

// The coin line: "+N" beside a coin.
Text* CoinLine(Scene& scene, Transform* panel) {
    Text* coins = Label(scene, "CoinText", panel, {60.0f, -20.0f}, {320.0f, 130.0f}, "+0", 96, kInk);
    coins->alignment = TextAnchor::MiddleLeft;
    Transform* line = coins->transform();
    Image* coin = kit::Shape(scene, "CoinIcon", line, {-230.0f, 0.0f}, {104.0f, 104.0f}, "ui/circle", kGold);
    kit::Shape(scene, "Face", coin->transform(), {0.0f, 0.0f}, {76.0f, 76.0f}, "ui/circle", kDeepGold);
    kit::Shape(scene, "Star", coin->transform(), {0.0f, 0.0f}, {48.0f, 48.0f}, "ui/star", kGold);
    return coins;
}

void Hidden(SceneObject* object, float scale) {
    object->transform()->SetLocalScale(glm::vec3(scale));
    object->SetActive(false);
}

// The card's title: the widest a line may be drawn, with a margin inside the 900-unit card.
constexpr float kCardTitleWidth = 820.0f;

PopupComplete* CompletePopup(Scene& scene, Canvas* canvas) {
    // The icon over the card reaches 615 units over the centre, the card 470 under it.
    const Frame f = PopupFrame(scene, "PopupComplete", canvas, {900.0f, 760.0f}, {940.0f, 2.0f * 615.0f + 48.0f});
    auto* popup = f.root->AddComponent<PopupComplete>();
    popup->Group = f.group;
    Transform* root = f.content;
    f.panel->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -90.0f});

    for (const char* icon : {"trophy", "gem", "rainbow", "sunflower", "gift"}) popup->iconList.push_back(std::string(kPictures) + icon);
    for (const char* icon : {"droplet", "snowflake", "umbrella"}) popup->iconFailList.push_back(std::string(kPictures) + icon);
    popup->congratStrs = {"complete.cheer.1", "complete.cheer.2", "complete.cheer.3", "complete.cheer.4",
                          "complete.cheer.5"};

    // Behind the panel, so the rays rise from behind the card's top edge.
    popup->congratFX = Celebration(scene, root);
    popup->congratFX->transform()->SetSiblingIndex(0);

    popup->emoIcon = kit::Shape(scene, "EmoIcon", root, {PopupComplete::kEmoRest.x, PopupComplete::kEmoRest.y},
                             {760.0f, 760.0f}, popup->iconList.front(), kWhite);
    popup->emoIcon->preserveAspect = true;
    auto* bob = popup->emoIcon->gameObject()->AddComponent<ScaleInOut>();
    bob->minScale = glm::vec3(0.37f);
    bob->maxScale = glm::vec3(0.43f);
    bob->speed = 0.12f;
    bob->SetEnabled(false);
    popup->emoAnimation = bob;
    Hidden(popup->emoIcon->gameObject(), 0.0f);

    popup->congratTxt = Label(scene, "Congrat", f.panel, {0.0f, 120.0f}, {820.0f, 110.0f}, "", 84, kDeepOrange);
    popup->congratTxt->fitToWidth = true;
    // One line at any length: a longer title is drawn smaller (the lost form's larger scale is
    // allowed for by the card, which narrows the label by as much).
    Text* title = Label(scene, "Title", f.panel, {0.0f, 250.0f}, {kCardTitleWidth, 130.0f}, "", 92, kInk);
    title->fitToWidth = true;
    popup->titleWidth = kCardTitleWidth;
    popup->textList = {popup->congratTxt->gameObject(), title->gameObject()};
    for (SceneObject* line : popup->textList) Hidden(line, 0.0f);

    popup->coinText = CoinLine(scene, f.panel);
    Hidden(popup->coinText->gameObject(), 0.0f);

    popup->continueBtn = KeyButton(scene, "ButtonContinue", f.panel, {0.0f, -230.0f}, "complete.continue", kGreen,
                                   "OnButtonContinue", [popup] { popup->OnButtonContinue(); })
                             ->gameObject();
    popup->continueBtn->SetActive(false);
    // Only a lost challenge shows it, where the other forms show their coins, over Continue.
    popup->btnRetry = KeyButton(scene, "ButtonRetry", f.panel, {0.0f, -30.0f}, "complete.retry", kBlue,
                                "OnButtonRetry", [popup] { popup->OnButtonRetry(); })
                          ->gameObject();
    Hidden(popup->btnRetry, 0.0f);
    Listed(f.root);
    f.root->SetActive(false);
    return popup;
}

}  // namespace

PopupSceneObjects AddPopupObjects(Scene& scene, Camera* camera) {
    PopupSceneObjects out;
    out.canvas = ScreenCanvas(scene, "PopupCanvas", camera, canvas_order::kResultPopups, kPopupPlaneDistance);
    out.popupContinue = ContinuePopup(scene, out.canvas);
    out.popupVictory = VictoryPopup(scene, out.canvas);
    out.popupConfirm = ConfirmPopup(scene, out.canvas);
    out.popupComplete = CompletePopup(scene, out.canvas);
    return out;
}

void WirePopupFlow(GameController& game, const PopupSceneObjects& popups) {
    game.screens().popups().complete = popups.popupComplete;
    game.screens().popups().confirm = popups.popupConfirm;
    // Escape with no screen open opens the settings over running play, never over a screen that
    // holds play without being listed (an advertisement).
    const Handle<GameController> owner = &game;
    if (popups.popupVictory != nullptr && popups.canvas != nullptr) {
        auto* stars = popups.canvas->gameObject()->AddComponent<VictoryCelebration>();
        stars->game = owner;
        stars->popup = popups.popupVictory->gameObject();
        if (SceneObject* label = popups.popupVictory->gameObject()->Find("SafeArea/Content/Panel/StarsEarned"))
            stars->label = label->GetComponent<Text>();
        if (SceneObject* confetti = popups.popupVictory->gameObject()->Find("SafeArea/Content/Confetti"))
            stars->burst = confetti->GetComponent<ConfettiBurst>();
    }
    if (popups.popupContinue != nullptr)
        if (auto* reason = popups.popupContinue->gameObject()->GetComponent<LossReason>()) reason->game = owner;
    game.scene().System<OpenScreens>().whenNoneOpen = [owner] {
        GameController* game = owner.get();
        if (game == nullptr || game->levelController == nullptr || game->levelController->holds.PlayHeld()) return;
        game->screens().ShowPopupSetting();
    };
    if (popups.popupVictory == nullptr || popups.popupComplete == nullptr) return;
    // A win's next pays the level's coins (and offers an interstitial), then the card shows what was
    // paid; the card's continue goes on to the next level. A replay pays nothing.
    const Handle<PopupComplete> card = popups.popupComplete;
    popups.popupVictory->onNext = [owner, card] {
        GameController* game = owner.get();
        if (game == nullptr) return;
        game->ShowPopupNext(false, -1, true);
        if (card != nullptr) card->ShowFx(game->lastCoinAdd(), false);
    };
}

}  // namespace mw
