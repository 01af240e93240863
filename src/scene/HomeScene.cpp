#include "scene/HomeScene.h"

#include "scene/CanvasOrder.h"
#include "platform/core/DestroyWatch.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "play/GameController.h"
#include "progress/HomeUI.h"
#include "progress/LevelItem.h"
#include "progress/PopupLevel.h"
#include "scene/ScreenKit.h"
#include "screens/OpenScreens.h"
#include "text/Texts.h"

#include <string>

namespace mw {

namespace {

using kit::Caption;
using kit::FlatButton;
using kit::RaisedButton;
using kit::Shape;
using ui::Element;
using ui::FullScreen;
using ui::Label;

// Over the play screen (0), under the result popups (10) and the settings (11).
constexpr float kHomePlaneDistance = 95.0f;

const glm::vec4 kHomeDim{0.05f, 0.04f, 0.12f, 0.45f};
const glm::vec4 kTitleShadow{0.16f, 0.10f, 0.36f, 0.55f};
const glm::vec4 kTab{0.80f, 0.78f, 0.94f, 1.0f};
const glm::vec4 kTile{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kLockedPill{0.80f, 0.80f, 0.84f, 1.0f};
const glm::vec4 kCurrentTile{1.0f, 0.90f, 0.55f, 1.0f};
constexpr glm::vec2 kTickAt{118.0f, 100.0f};
constexpr float kTickSide = 56.0f;

constexpr int kColumns = 3;
constexpr float kTileWidth = 290.0f;
constexpr float kTileHeight = 250.0f;
constexpr float kTileGap = 26.0f;
constexpr float kPageWidth = 960.0f;
// The level selection's panel: its title band stands over its top edge, the page views hang from
// this far below it, and the panel ends a little below them.
constexpr float kPanelWidth = 1020.0f;
constexpr float kViewsBelowTop = 315.0f;
constexpr float kPanelFoot = 16.0f;
// The title band stands 25 units over the panel's top edge; a gap over it as over the banner.
constexpr float kTitleOverTop = 25.0f + 24.0f;
// The banner strip at the bottom of the screen and a gap over it: the panel stays above.
constexpr float kBannerRoom = 150.0f + 24.0f;

const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec2 kBottom{0.5f, 0.0f};

// An item of the home screen: a container that the screen scales, at `position` from the `anchor`
// point of its parent.
SceneObject* Item(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size) {
    RectTransform* rt = Element(scene, name, parent, position, size);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->transform()->SetLocalScale(glm::vec3(0.0f));
    return rt->gameObject();
}

HomeUI* HomeScreen(Scene& scene, Canvas* canvas) {
    RectTransform* rootRt = FullScreen(scene, "HomeUI", canvas->gameObject()->transform());
    SceneObject* root = rootRt->gameObject();
    Transform* rootT = root->transform();
    auto* home = root->AddComponent<HomeUI>();
    home->group = root->AddComponent<CanvasGroup>();
    // Escape (a phone's back button) on the home screen goes on playing, as its play button does.
    auto* entry = root->AddComponent<OpenScreen>();
    entry->name = "HomeUI";
    entry->close = [home] { home->OnButtonContinue(); };
    FullScreen(scene, "Dim", rootT)->gameObject()->AddComponent<Image>()->color = kHomeDim;
    // The title hangs from the top of the safe area, the menu stands on its bottom, as the play
    // screen's bars and boosters do.
    Transform* safe = kit::SafeArea(scene, canvas, rootT)->transform();

    // The title on a ribbon over the play screen's top bar.
    SceneObject* title = Item(scene, "Title", safe, kTop, {0.0f, -200.0f}, {1000.0f, 260.0f});
    Transform* titleT = title->transform();
    Shape(scene, "RibbonLip", titleT, {0.0f, -12.0f}, {1000.0f, 220.0f}, "ui/pill", kit::Darker(kit::kPurple, 0.7f));
    Shape(scene, "Ribbon", titleT, {0.0f, 0.0f}, {1000.0f, 220.0f}, "ui/pill", kit::kPurple);
    Localized(Label(scene, "Shadow", titleT, {6.0f, -6.0f}, {820.0f, 200.0f}, "", 150, kTitleShadow), "home.title");
    Localized(Label(scene, "Text", titleT, {0.0f, 0.0f}, {820.0f, 200.0f}, "", 150, kit::kWhite), "home.title");
    home->objs.push_back(title);

    // A sheet over the boosters and the tray holds the buttons; it grows first.
    SceneObject* sheet = Item(scene, "Sheet", safe, kBottom, {0.0f, 395.0f}, {1040.0f, 560.0f});
    Shape(scene, "Panel", sheet->transform(), {0.0f, 0.0f}, {1040.0f, 560.0f}, "ui/rounded/60", kit::kPanel);
    home->objs.push_back(sheet);
    // The menu buttons in a row under where the play button appears.
    SceneObject* levels = Item(scene, "LevelsItem", safe, kBottom, {-225.0f, 240.0f}, {400.0f, 170.0f});
    Button* levelsButton = RaisedButton(scene, "ButtonLevels", levels->transform(), {0.0f, 0.0f}, {400.0f, 150.0f},
                                        "ui/pill", kit::kBlue, "OnButtonLevels", [home] { home->OnButtonLevels(); });
    Localized(Caption(scene, levelsButton, "", 64), "home.levels");
    home->objs.push_back(levels);
    SceneObject* settings = Item(scene, "SettingsItem", safe, kBottom, {225.0f, 240.0f}, {400.0f, 170.0f});
    Button* settingsButton =
        RaisedButton(scene, "ButtonSetting", settings->transform(), {0.0f, 0.0f}, {400.0f, 150.0f}, "ui/pill",
                     kit::kOrange, "OnButtonSetting", [home] { home->OnButtonSetting(); });
    Localized(Caption(scene, settingsButton, "", 64), "home.settings");
    home->objs.push_back(settings);

    // The play button, with the level it goes on with, shown after the items.
    RectTransform* playRt = Element(scene, "ButtonContinueItem", safe, {0.0f, 490.0f}, {660.0f, 240.0f});
    playRt->SetAnchors(kBottom, kBottom);
    playRt->SetAnchoredPosition({0.0f, 490.0f});
    SceneObject* play = playRt->gameObject();
    Button* playButton = RaisedButton(scene, "ButtonPlay", play->transform(), {0.0f, 20.0f}, {620.0f, 190.0f},
                                      "ui/pill", kit::kGreen, "OnButtonContinue", [home] { home->OnButtonContinue(); });
    Text* playText = Localized(Caption(scene, playButton, "", 96), "home.play");
    playText->transform()->SetLocalPosition({0.0f, 18.0f, 0.0f});
    home->levelLabel = Localized(Label(scene, "Level", playButton->gameObject()->transform(), {0.0f, -52.0f},
                                       {560.0f, 70.0f}, "", 48, kit::kWhite),
                                 "home.level", {{"level", "1"}});
    play->SetActive(false);
    home->btnContinue = play;

    root->SetActive(false);
    return home;
}

// One level button: a tile with its caption and a pill that says PLAY or LOCKED.
LevelItem* MakeLevelItem(Scene& scene, Transform* parent) {
    RectTransform* rt = Element(scene, "LevelItem", parent, {0.0f, 0.0f}, {kTileWidth, kTileHeight});
    SceneObject* object = rt->gameObject();
    object->SetActive(false);
    auto* item = object->AddComponent<LevelItem>();
    auto* tile = object->AddComponent<Image>();
    tile->sprite = "ui/rounded/40";
    tile->color = kTile;
    auto* own = object->AddComponent<Button>();
    own->targetGraphic = tile;
    own->AddListener("OnButtonLevel", [item] { item->OnButtonLevel(); });
    item->levelTxt = Label(scene, "Caption", object->transform(), {0.0f, 50.0f}, {280.0f, 90.0f}, "", 44, kit::kInk);
    Button* pill = FlatButton(scene, "ButtonPlay", object->transform(), {0.0f, -62.0f}, {230.0f, 90.0f}, "ui/pill",
                              kit::kGreen, "OnButtonLevel", [item] { item->OnButtonLevel(); });
    // Green while the level can be played, grey when it is locked.
    item->pillColors = {kLockedPill, kit::kGreen};
    item->btnPlays.push_back(pill);
    item->btnTxt = Localized(Caption(scene, pill, "", 42), "levels.play");
    item->btnTxt->fitToWidth = true;
    // A completed level's tick in the tile's top right corner; the current level's tile is gold.
    item->tile = tile;
    item->tileColors = {kTile, kCurrentTile};
    RectTransform* tick = Element(scene, "Tick", object->transform(), kTickAt, glm::vec2(kTickSide));
    Transform* tickT = tick->gameObject()->transform();
    Shape(scene, "Disc", tickT, {0.0f, 0.0f}, glm::vec2(kTickSide), "ui/circle", kit::kGreen);
    Shape(scene, "Short", tickT, {-9.0f, -4.0f}, {24.0f, 10.0f}, "ui/pill", kit::kWhite, -45.0f);
    Shape(scene, "Long", tickT, {7.0f, 3.0f}, {40.0f, 10.0f}, "ui/pill", kit::kWhite, 50.0f);
    tick->gameObject()->SetActive(false);
    item->tick = tick->gameObject();
    return item;
}

// Lays the page's items out in rows of three from the top; the page is as tall as its rows and
// starts with its top at the top of its view.
void LayOutPage(RectTransform* page) {
    const Transform* t = page->transform();
    const int count = t->childCount();
    const int rows = (count + kColumns - 1) / kColumns;
    const float height = static_cast<float>(rows) * (kTileHeight + kTileGap) + kTileGap;
    page->SetSizeDelta({0.0f, height});  // as wide as its view
    for (int i = 0; i < t->childCount(); ++i) {
        const int row = i / kColumns, column = i % kColumns;
        const float x = (static_cast<float>(column) - 1.0f) * (kTileWidth + kTileGap);
        // From the page's top edge, its pivot.
        const float y = -kTileGap - kTileHeight * 0.5f - static_cast<float>(row) * (kTileHeight + kTileGap);
        t->GetChild(i)->SetLocalPosition({x, y, 0.0f});
    }
}

// The level selection's title band and the back key at its left.
constexpr float kLevelsPanelHeight = 1660.0f;
constexpr float kLevelsPanelY = -10.0f;
constexpr glm::vec2 kLevelsBandAt{0.0f, -50.0f};
constexpr float kLevelsBandWidth = 620.0f;
constexpr glm::vec2 kLevelsBackAt{-410.0f, -130.0f};
// The three page tabs in a row under the title, kTabStep apart.
constexpr int kPageCount = 3;
constexpr float kTabStep = 320.0f;
constexpr float kTabsY = -250.0f;
constexpr glm::vec2 kTabSize{300.0f, 110.0f};
constexpr glm::vec2 kTabTextSize{280.0f, 90.0f};
constexpr int kTabFont = 54;
// A page view's height before the popup fits it to the screen, and its first page's.
constexpr float kPageViewHeight = 1344.0f;
constexpr float kPageStartHeight = 100.0f;

struct LevelPanel {
    RectTransform* panel;  // sized and placed by the popup's layout
    Transform* top;        // what the panel holds hangs from here
};

// The root with its behaviour, its back-key entry and the dim; the panel is laid out in the safe area
// (the popup's canvas), as if it were the whole screen.
PopupLevel* LevelSelectionRoot(Scene& scene, Canvas* canvas, HomeUI* home) {
    RectTransform* rootRt = FullScreen(scene, "PopupLevel", canvas->gameObject()->transform());
    SceneObject* root = rootRt->gameObject();
    Transform* rootT = root->transform();
    auto* popup = root->AddComponent<PopupLevel>();
    auto* entry = root->AddComponent<OpenScreen>();
    entry->name = "PopupLevel";
    entry->close = [popup] { popup->OnButtonBack(); };
    FullScreen(scene, "Dim", rootT)->gameObject()->AddComponent<Image>()->color = kit::kDim;
    RectTransform* canvasRect = kit::SafeArea(scene, canvas, rootT);
    popup->canvas = canvasRect;
    popup->onBack = [home] {
        if (home != nullptr) home->Show();
    };
    return popup;
}

// The panel takes every press that misses a button: nothing reaches the board under it. It is
// as tall as its page views make it (taller on a tall screen) and ends above the banner; what
// it holds hangs from its top edge.
LevelPanel LevelsPanel(Scene& scene, RectTransform* canvasRect) {
    RectTransform* panelRt =
        Element(scene, "Panel", canvasRect->transform(), {0.0f, kLevelsPanelY}, {kPanelWidth, kLevelsPanelHeight});
    auto* panel = panelRt->gameObject()->AddComponent<Image>();
    panel->sprite = "ui/rounded/60";
    panel->color = kit::kPanel;
    RectTransform* topRt = Element(scene, "Top", panelRt->gameObject()->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
    topRt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    return {panelRt, topRt->gameObject()->transform()};
}

void AddLevelsTitle(Scene& scene, Transform* panelT, PopupLevel* popup) {
    Localized(kit::TitleBand(scene, panelT, kLevelsBandAt, kLevelsBandWidth, "", kit::kPurple), "levels.title");
    kit::ChevronKey(scene, "ButtonBack", panelT, kLevelsBackAt, "OnButtonBack", [popup] { popup->OnButtonBack(); });
}

// Each tab is a pale button with the chosen tab's purple face over it, shown for the page shown.
void AddPageTabs(Scene& scene, Transform* panelT, PopupLevel* popup) {
    const char* const tabCaptions[kPageCount] = {"1-30", "31-70", "71-141"};
    for (int i = 0; i < kPageCount; ++i) {
        const glm::vec2 at{(static_cast<float>(i) - 1.0f) * kTabStep, kTabsY};
        Image* chosen = Shape(scene, "Selected" + std::to_string(i), panelT, at, kTabSize, "ui/pill", kit::kPurple);
        Label(scene, "Text", chosen->gameObject()->transform(), {0.0f, 0.0f}, kTabTextSize, tabCaptions[i], kTabFont,
              kit::kWhite);
        popup->selected.push_back(chosen->gameObject());
        Button* tab = FlatButton(scene, "Tab" + std::to_string(i), panelT, at, kTabSize, "ui/pill", kTab,
                                 "OnButtonSelect " + std::to_string(i), [popup, i] { popup->OnButtonSelect(i); });
        Caption(scene, tab, tabCaptions[i], kTabFont, kit::kInk);
        popup->btnSelect.push_back(tab->gameObject());
    }
}

// The three page views, one shown at a time; each holds its page of level buttons.
void AddPageViews(Scene& scene, Transform* panelT, PopupLevel* popup) {
    for (size_t i = 0; i < popup->scrollView.size(); ++i) {
        // A scroll list hung from its top, under the tabs: the height the popup gives it grows
        // downwards. Its page hangs from the view's top edge.
        ScrollView* list = ui::ScrollList(scene, "ScrollView" + std::to_string(i), panelT, {0.0f, 0.0f},
                                          {kPageWidth, kPageViewHeight}, kPageStartHeight);
        RectTransform* view = list->gameObject()->GetComponent<RectTransform>();
        view->SetPivot({0.5f, 1.0f});
        view->SetAnchoredPosition({0.0f, -kViewsBelowTop});
        popup->scrollView[i] = view;
        popup->content[i] = list->content->transform();
    }
}

// Lays the pages out and fits the views and the panel between the safe area's top and the banner.
void WirePageLayout(PopupLevel* popup, RectTransform* panelRt, RectTransform* canvasRect) {
    popup->layOut = [popup, panelRt, canvasRect] {
        for (size_t i = 0; i < popup->content.size(); ++i)
            LayOutPage(popup->content[i]->gameObject()->GetComponent<RectTransform>());
        if (canvasRect == nullptr) return;
        // A short screen (or safe area) takes height from the views, so that the title stays on it.
        float views = popup->scrollView[0]->sizeDelta().y;
        const float room = canvasRect->rect().height - kBannerRoom - kTitleOverTop - kViewsBelowTop - kPanelFoot;
        if (views > room && room > 0.0f) {
            views = room;
            for (RectTransform* view : popup->scrollView) view->SetSizeDelta({view->sizeDelta().x, views});
        }
        const float height = kViewsBelowTop + views + kPanelFoot;
        const float bottom = -0.5f * canvasRect->rect().height + kBannerRoom;
        panelRt->SetSizeDelta({kPanelWidth, height});
        panelRt->SetAnchoredPosition({0.0f, bottom + 0.5f * height});
    };
}

PopupLevel* LevelSelection(Scene& scene, Canvas* canvas, HomeUI* home) {
    PopupLevel* popup = LevelSelectionRoot(scene, canvas, home);
    RectTransform* canvasRect = popup->canvas;
    SceneObject* root = popup->gameObject();
    const LevelPanel panel = LevelsPanel(scene, canvasRect);
    AddLevelsTitle(scene, panel.top, popup);
    AddPageTabs(scene, panel.top, popup);
    AddPageViews(scene, panel.top, popup);
    popup->levelItem = MakeLevelItem(scene, root->transform())->gameObject();
    popup->makeItem = [&scene](Transform* parent) { return MakeLevelItem(scene, parent); };
    WirePageLayout(popup, panel.panel, canvasRect);
    popup->ShowPage(0);
    root->transform()->SetLocalPosition(SlideMotion::kAway);
    root->SetActive(false);
    return popup;
}

}  // namespace

void HideUnderHome(HomeUI* home, std::vector<CanvasGroup*> covered) {
    if (home == nullptr) return;
    for (CanvasGroup* group : covered)
        if (group != nullptr) home->covered.push_back(group);
    // Each group that goes is let go of (the list is complete: its entries no longer move).
    for (CanvasGroup*& group : home->covered) ClearWhenGone(*home, group);
}

HomeSceneObjects AddHomeObjects(Scene& scene, Camera* camera, GameController& game) {
    HomeSceneObjects out;
    out.canvas = kit::ScreenCanvas(scene, "HomeCanvas", camera, canvas_order::kMenus, kHomePlaneDistance);
    out.home = HomeScreen(scene, out.canvas);
    out.levels = LevelSelection(scene, out.canvas, out.home);
    game.screens().popups().home = out.home;
    game.screens().popups().levels = out.levels;
    return out;
}

}  // namespace mw
