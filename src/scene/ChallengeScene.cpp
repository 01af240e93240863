// The arrow challenge's objects: its controller, the wrong-move marks over the play screen, the
// challenge list (a slide screen with the home screen and the level selection), and the top bar's
// challenge button.
#include "scene/ChallengeScene.h"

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
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "play/ChallengeController.h"
#include "play/GameController.h"
#include "progress/HomeUI.h"
#include "progress/PopupChallenge.h"
#include "scene/ScreenKit.h"
#include "screens/AttentionWobble.h"
#include "screens/OpenScreens.h"
#include "text/Texts.h"

#include <string>

namespace mw {
namespace {

using kit::Caption;
using kit::RaisedButton;
using kit::Shape;
using ui::Element;
using ui::FullScreen;
using ui::Label;

// The marks sit over the play screen (0) and under the home screen (9); the list with the home
// screen and the level selection.
constexpr float kPlaneDistance = 95.0f;
constexpr float kEntryHeight = 170.0f;
constexpr float kEntryGap = 20.0f;
// The list's title band and back key hang from the panel's top edge.
constexpr glm::vec2 kTitleBandAt{0.0f, -50.0f};
constexpr float kTitleBandWidth = 620.0f;
constexpr int kTitleFont = 80;
constexpr glm::vec2 kBackAt{-410.0f, -130.0f};
// The marks' pill, from the top of the safe area: in the clock's place, under the top bar.
constexpr glm::vec2 kMarksAt{0.0f, -250.0f};

// Five life marks in a pill under the top bar, where a level shows its clock (a stage has none),
// clear of the card that ends the stage; a wrong move lights a red cross over one of them.
CanvasGroup* WrongMoveMarks(Scene& scene, Camera* camera, LevelController& level) {
    Canvas* canvas = kit::ScreenCanvas(scene, "ChallengeMarksCanvas", camera, canvas_order::kChallengeMarks, kPlaneDistance);
    if (auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>())
        scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;  // as the play screen's
    RectTransform* area = kit::SafeArea(scene, canvas, canvas->gameObject()->transform());
    auto* group = area->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* panel = Element(scene, "WrongMoves", area->transform(), kMarksAt, {560.0f, 110.0f});
    panel->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    panel->SetAnchoredPosition(kMarksAt);
    Transform* panelT = panel->gameObject()->transform();
    Shape(scene, "Pill", panelT, {0.0f, 0.0f}, {560.0f, 110.0f}, "ui/pill", {0.1f, 0.08f, 0.2f, 0.55f});
    for (int i = 0; i < ChallengeController::kWrongMovesToLose; ++i) {
        const glm::vec2 at{(static_cast<float>(i) - 2.0f) * 100.0f, 0.0f};
        Image* life = Shape(scene, "Life" + std::to_string(i), panelT, at, {76.0f, 76.0f}, "ui/circle", kit::kGreen);
        level.challengeBoard.lifeTracks.push_back(life->gameObject());
        RectTransform* cross = Element(scene, "Wrong" + std::to_string(i), panelT, at, {90.0f, 90.0f});
        for (const float degrees : {45.0f, -45.0f})
            Shape(scene, "Bar", cross->gameObject()->transform(), {0.0f, 0.0f}, {92.0f, 22.0f}, "ui/pill", kit::kRed, degrees);
        cross->gameObject()->SetActive(false);
        level.challengeBoard.wrongMoveTracks.push_back(cross->gameObject());
    }
    level.challengeBoard.wrongMoveUI = panel->gameObject();
    panel->gameObject()->SetActive(false);
    return group;
}

PopupChallenge* ChallengeList(Scene& scene, Camera* camera, ChallengeController& challenge, HomeUI* home) {
    Canvas* canvas = kit::ScreenCanvas(scene, "ChallengeCanvas", camera, canvas_order::kMenus, kPlaneDistance);
    Transform* canvasT = canvas->gameObject()->transform();
    RectTransform* rootRt = FullScreen(scene, "PopupChallenge", canvasT);
    SceneObject* root = rootRt->gameObject();
    Transform* rootT = root->transform();
    auto* popup = root->AddComponent<PopupChallenge>();
    auto* entry = root->AddComponent<OpenScreen>();
    entry->name = "PopupChallenge";
    entry->close = [popup] { popup->OnButtonBack(); };
    popup->onBack = [home = Handle<HomeUI>(home)] {
        if (home != nullptr) home->Show();
    };
    const Handle<ChallengeController> stages = &challenge;
    popup->claimed = [stages](int i) { return stages != nullptr && stages->Claimed(i); };
    popup->playStage = [stages](int i) {
        if (stages != nullptr) stages->PlayStage(i);
    };
    FullScreen(scene, "Dim", rootT)->gameObject()->AddComponent<Image>()->color = kit::kDim;
    // The list is sized from the safe area, and the panel from the list.
    RectTransform* area = kit::SafeArea(scene, canvas, rootT);
    popup->canvas = area;
    RectTransform* panelRt = Element(scene, "Panel", area->transform(), {0.0f, -10.0f}, {1020.0f, 1660.0f});
    auto* panel = panelRt->gameObject()->AddComponent<Image>();
    panel->sprite = "ui/rounded/60";
    panel->color = kit::kPanel;
    Transform* panelT = kit::ListPanelTop(scene, panelRt);
    Localized(kit::TitleBand(scene, panelT, kTitleBandAt, kTitleBandWidth, "", kit::kOrange, kTitleFont),
              "challenges.title");
    kit::ChevronKey(scene, "ButtonBack", panelT, kBackAt, "OnButtonBack", [popup] { popup->OnButtonBack(); });

    // The list hangs from its top under the title; its height is set at start from the safe area.
    ScrollView* list = ui::ScrollList(scene, "ScrollView", panelT, {0.0f, 0.0f}, {940.0f, 1300.0f}, 100.0f);
    RectTransform* view = list->gameObject()->GetComponent<RectTransform>();
    view->SetPivot({0.5f, 1.0f});
    view->SetAnchoredPosition({0.0f, -180.0f});
    popup->scrollView = view;
    kit::GrowWithList(panelRt, view, 180.0f, 40.0f, 10.0f);
    RectTransform* content = list->content;
    Transform* contentT = content->transform();
    const int count = static_cast<int>(challenge.stages().size());
    content->SetSizeDelta({0.0f, static_cast<float>(count) * (kEntryHeight + kEntryGap) + kEntryGap});
    for (int i = 0; i < count; ++i) {
        const ChallengeStage& stage = challenge.stages()[static_cast<size_t>(i)];
        const float y = -kEntryGap - kEntryHeight * 0.5f - static_cast<float>(i) * (kEntryHeight + kEntryGap);
        // Named by its caption, so that a script can press "STAGE 3".
        const std::string name = "STAGE " + std::to_string(stage.id);
        Button* row = kit::FlatButton(scene, name, contentT, {0.0f, y}, {900.0f, kEntryHeight}, "ui/rounded/40", kit::kRow,
                                      "OnButtonStage " + std::to_string(i), [popup, i] { popup->OnButtonStage(i); });
        Transform* rowT = row->gameObject()->transform();
        // From the list's top edge, its pivot.
        rowT->SetLocalPosition({0.0f, y, 0.0f});
        Localized(Label(scene, "Number", rowT, {-250.0f, 0.0f}, {380.0f, 120.0f}, "", 64, kit::kInk), "challenges.stage",
                  {{"stage", std::to_string(stage.id)}});
        Shape(scene, "Coin", rowT, {150.0f, 0.0f}, {70.0f, 70.0f}, "ui/circle", kit::kGold);
        Label(scene, "Reward", rowT, {270.0f, 0.0f}, {170.0f, 100.0f}, "+" + std::to_string(stage.reward), 56, kit::kInk);
        // The tick: a short and a long stroke.
        RectTransform* tick = Element(scene, "Tick", rowT, {390.0f, 0.0f}, {90.0f, 90.0f});
        Shape(scene, "Short", tick->gameObject()->transform(), {-18.0f, -8.0f}, {44.0f, 18.0f}, "ui/pill", kit::kGreen, -45.0f);
        Shape(scene, "Long", tick->gameObject()->transform(), {12.0f, 4.0f}, {76.0f, 18.0f}, "ui/pill", kit::kGreen, 50.0f);
        tick->gameObject()->SetActive(false);
        popup->ticks.push_back(tick->gameObject());
    }
    root->transform()->SetLocalPosition(SlideMotion::kAway);
    root->SetActive(false);
    return popup;
}

}  // namespace

ChallengeSceneObjects AddChallengeObjects(Scene& scene, Camera* camera, GameController& game, LevelController& level,
                                          HomeUI* home, Transform* topBar) {
    ChallengeSceneObjects out;
    SceneObject* object = scene.CreateObject("ChallengeController");
    out.controller = object->AddComponent<ChallengeController>();
    out.controller->game = &game;
    out.controller->levelController = &level;
    out.controller->popupComplete = game.screens().popups().complete;
    // The stages are read now: the list is built from them.
    out.controller->LoadStages();
    out.marksGroup = WrongMoveMarks(scene, camera, level);
    out.popup = ChallengeList(scene, camera, *out.controller, home);
    PopupChallenge* popup = out.popup;
    if (home != nullptr) {
        home->showChallenges = [popup = Handle<PopupChallenge>(popup)] {
            if (popup == nullptr) return;
            popup->openedFromHome = true;
            popup->Show();
        };
        // The home screen's challenge button under the title, between the puzzles' and the skins'. It hangs
        // from the title, so it scales in and out with it and the screen's sequence keeps its length.
        Transform* titleT = !home->objs.empty() ? home->objs.front()->transform() : home->gameObject()->transform();
        const glm::vec2 at = !home->objs.empty() ? glm::vec2(0.0f, -220.0f) : glm::vec2(0.0f, 540.0f);
        Button* b = RaisedButton(scene, "ButtonChallenge", titleT, at, kit::kHomeRowKeySize, "ui/pill", kit::kOrange,
                                 "OnButtonChallenge", [home] { home->OnButtonChallenge(); });
        Localized(Caption(scene, b, "", kit::kHomeRowKeyFont), "challenges.button");
        home->leaveStage = [stages = Handle<ChallengeController>(out.controller)] {
            if (stages != nullptr && stages->InStage()) stages->BackToLevel();
        };
    }

    // The top bar's challenge button, left of the level label: a little arrow cube that rocks for
    // attention until it is first pressed.
    if (topBar != nullptr) {
        Button* button = RaisedButton(scene, "ButtonChallengeTop", topBar, {-390.0f, -140.0f}, {100.0f, 100.0f}, "ui/rounded/30",
                                      kit::kBlue, "OnButtonChallenge",
                                      [game = Handle<GameController>(&game), popup = Handle<PopupChallenge>(popup)] {
                                          if (game != nullptr) game->OnButtonChallenge();
                                          if (popup == nullptr) return;
                                          popup->openedFromHome = false;
                                          popup->Show();
                                      });
        // A target: the challenge's mark, which no other button of the game wears.
        Transform* t = button->gameObject()->transform();
        kit::Shape(scene, "Ring", t, {0.0f, 0.0f}, {72.0f, 72.0f}, "ui/circle", kit::kWhite);
        kit::Shape(scene, "Gap", t, {0.0f, 0.0f}, {50.0f, 50.0f}, "ui/circle", kit::kBlue);
        kit::Shape(scene, "Inner", t, {0.0f, 0.0f}, {30.0f, 30.0f}, "ui/circle", kit::kWhite);
        kit::Shape(scene, "Bull", t, {0.0f, 0.0f}, {12.0f, 12.0f}, "ui/circle", kit::kRed);
        button->gameObject()->AddComponent<AttentionWobble>();
        if (game.parts().featureButtons.size() < 3) game.parts().featureButtons.resize(3, nullptr);
        game.parts().featureButtons[2] = button->gameObject();
        out.button = button;
    }
    return out;
}

}  // namespace mw
