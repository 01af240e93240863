#include "scene/SkinShopScene.h"

#include "board/CubeSkins.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "play/GameController.h"
#include "progress/ColorPick.h"
#include "progress/CubeSkinItem.h"
#include "progress/HomeUI.h"
#include "progress/PopupCubeSkin.h"
#include "scene/ScreenKit.h"
#include "screens/OpenScreens.h"
#include "screens/SlideMotion.h"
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

// The sizes depend on each other. Three tiles and two gaps take 3 * 290 + 2 * 24 = 918 of the
// list's 960 units. The list reaches from 560 down to -340, just above the swatches, whose row
// starts at -365; a taller list or a lower top would run into them.
constexpr int kColumns = 3;
constexpr float kTileWidth = 290.0f;
constexpr float kTileHeight = 290.0f;
constexpr float kTileGap = 24.0f;
constexpr float kListWidth = 960.0f;
constexpr float kListTop = 560.0f;
constexpr float kListHeight = 900.0f;
constexpr int kSwatches = 4;

// The lock's shade and the glow are about half transparent, so the skin's picture stays visible
// under them.
const glm::vec4 kLockShade{0.10f, 0.08f, 0.20f, 0.55f};
const glm::vec4 kGlow{1.0f, 0.85f, 0.30f, 0.55f};
const glm::vec4 kCannotBuy{0.70f, 0.68f, 0.76f, 1.0f};
const glm::vec4 kCannotBuyText{0.85f, 0.30f, 0.35f, 1.0f};

// A padlock: a ring over a body.
void Padlock(Scene& scene, Transform* parent, glm::vec2 at) {
    // The order of the four shapes matters, as later ones cover earlier ones. The ring is a disc
    // with a smaller disc on it, and the body, whose top is at 28 above `at`, hides the ring's
    // lower part so that only the arch shows.
    Shape(scene, "Shackle", parent, at + glm::vec2(0.0f, 34.0f), {70.0f, 70.0f}, "ui/circle", kit::kWhite);
    Shape(scene, "ShackleHole", parent, at + glm::vec2(0.0f, 34.0f), {40.0f, 40.0f}, "ui/circle", kit::Darker(kit::kInk, 0.9f));
    Shape(scene, "Body", parent, at + glm::vec2(0.0f, -10.0f), {96.0f, 76.0f}, "ui/rounded/4", kit::kWhite);
    Shape(scene, "Keyhole", parent, at + glm::vec2(0.0f, -10.0f), {16.0f, 30.0f}, "ui/pill", kit::kInk);
}

// Builds the tile of skin `id` under the list's content, with both of its markers off and its lock
// showing.
CubeSkinItem* Entry(Scene& scene, Transform* content, int id) {
    const int row = id / kColumns, column = id % kColumns;
    // The columns are centred by subtracting 1, the middle one of three, so another kColumns needs
    // another offset. Rows go down from the top edge after one gap: skin 5 is in row 1, column 2,
    // at x = 314 and y = -24 - 145 - 314 = -483.
    const glm::vec2 at{(static_cast<float>(column) - 1.0f) * (kTileWidth + kTileGap),
                       -kTileGap - kTileHeight * 0.5f - static_cast<float>(row) * (kTileHeight + kTileGap)};
    // Named for the scripts: "button SKIN 3" presses the entry of skin 3.
    RectTransform* rt = Element(scene, "SKIN " + std::to_string(id), content, {0.0f, 0.0f}, {kTileWidth, kTileHeight});
    // From the content's top edge, its pivot, as the level pages lay theirs out.
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetAnchoredPosition(at);
    SceneObject* object = rt->gameObject();
    Transform* t = object->transform();
    auto* item = object->AddComponent<CubeSkinItem>();
    item->id = id;
    // The first child lies under the rest. It is 18 units larger than the tile drawn over it, so a
    // green rim of 9 units shows on each side; two neighbouring rims still fit in the gap of 24.
    item->selected = Shape(scene, "Selected", t, {0.0f, 0.0f}, {kTileWidth + 18.0f, kTileHeight + 18.0f}, "ui/rounded/40",
                           kit::kGreen)->gameObject();
    auto* tile = object->AddComponent<Image>();
    tile->sprite = "ui/rounded/40";
    tile->color = kit::kClear;  // takes the press; the tile is drawn over the highlight below
    Shape(scene, "Tile", t, {0.0f, 0.0f}, {kTileWidth, kTileHeight}, "ui/rounded/40", kit::kRow);
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = tile;
    button->AddListener("OnButtonSelected", [item] { item->OnButtonSelected(); });
    item->preview = Shape(scene, "Preview", t, {0.0f, 8.0f}, {240.0f, 240.0f}, SkinPreview(id), kit::kWhite);
    // The padlock is a child of the shade, so switching this one object shows or hides both.
    SceneObject* lock = Shape(scene, "Lock", t, {0.0f, 0.0f}, {kTileWidth, kTileHeight}, "ui/rounded/40", kLockShade)->gameObject();
    Padlock(scene, lock->transform(), {0.0f, 0.0f});
    item->lockImg = lock;
    // Added after the lock so that the glow also covers a tile that is still locked.
    item->unlockingHighlight =
        Shape(scene, "Highlight", t, {0.0f, 0.0f}, {kTileWidth, kTileHeight}, "ui/rounded/40", kGlow)->gameObject();
    item->unlockingHighlight->SetActive(false);
    item->selected->SetActive(false);
    return item;
}

// The panel, 10 units under the centre; its title band on its top edge, the close key at its top left and
// the coin balance at its top right.
constexpr glm::vec2 kPanelAt{0.0f, -10.0f};
constexpr glm::vec2 kPanelSize{1020.0f, 1660.0f};
constexpr glm::vec2 kBandAt{0.0f, 780.0f};
constexpr float kBandWidth = 520.0f;
constexpr glm::vec2 kCloseAt{-410.0f, 700.0f};
constexpr glm::vec2 kPurseAt{330.0f, 660.0f};
constexpr glm::vec2 kPurseSize{300.0f, 100.0f};
constexpr glm::vec2 kPurseCoinAt{-100.0f, 0.0f};
constexpr glm::vec2 kPurseCoinSize{70.0f, 70.0f};
constexpr glm::vec2 kBalanceAt{30.0f, 0.0f};
constexpr glm::vec2 kBalanceSize{180.0f, 90.0f};
constexpr int kBalanceFont = 52;

// The colour swatches under the list, one every kSwatchStep units, the one in use ringed in ink.
constexpr glm::vec2 kSwatchesAt{0.0f, -440.0f};
constexpr glm::vec2 kSwatchesSize{900.0f, 150.0f};
constexpr float kSwatchStep = 180.0f;
constexpr glm::vec2 kSwatchSize{130.0f, 130.0f};
constexpr glm::vec2 kSwatchSelectedSize{150.0f, 150.0f};
constexpr glm::vec2 kSwatchRingSize{124.0f, 124.0f};
constexpr glm::vec2 kSwatchColourSize{110.0f, 110.0f};

// The unlock key with its price at the bottom left, the advertisement's key at the bottom right.
constexpr glm::vec2 kUnlockAt{-215.0f, -640.0f};
constexpr glm::vec2 kUnlockSize{480.0f, 170.0f};
constexpr glm::vec2 kUnlockCaptionAt{0.0f, 34.0f};
constexpr glm::vec2 kUnlockCaptionSize{440.0f, 70.0f};
constexpr int kUnlockCaptionFont = 56;
constexpr glm::vec2 kPriceCoinAt{-70.0f, -34.0f};
constexpr glm::vec2 kButtonCoinSize{56.0f, 56.0f};
constexpr glm::vec2 kPriceAt{40.0f, -34.0f};
constexpr glm::vec2 kPriceSize{200.0f, 66.0f};
constexpr int kPriceFont = 50;
constexpr glm::vec2 kAdsAt{270.0f, -640.0f};
constexpr glm::vec2 kAdsSize{380.0f, 170.0f};
constexpr glm::vec2 kAdBadgeAt{-122.0f, 0.0f};
constexpr glm::vec2 kAdBadgeSize{120.0f, 60.0f};
constexpr glm::vec2 kAdBadgeTextSize{114.0f, 54.0f};
constexpr int kAdBadgeFont = 36;
constexpr glm::vec2 kAdCoinAt{-20.0f, 0.0f};
constexpr glm::vec2 kRewardAt{90.0f, 0.0f};
constexpr glm::vec2 kRewardSize{170.0f, 70.0f};
constexpr int kRewardFont = 52;

// The home screen's key to the shop, under its title beside the puzzle collection's; where the home
// screen has no title, at kHomeKeyUntitledAt on the home screen itself.
constexpr glm::vec2 kHomeKeyAt{330.0f, -220.0f};
constexpr glm::vec2 kHomeKeyUntitledAt{330.0f, 540.0f};
constexpr glm::vec2 kHomeKeySize = kit::kHomeRowKeySize;
constexpr glm::vec2 kHomeKeyIconAt{-100.0f, 4.0f};
constexpr glm::vec2 kHomeKeyIconSize{96.0f, 96.0f};
constexpr int kHomeKeyIconSkin = 3;
constexpr glm::vec2 kHomeKeyCaptionAt{40.0f, 4.0f};
constexpr glm::vec2 kHomeKeyCaptionSize{200.0f, 110.0f};
constexpr int kHomeKeyCaptionFont = kit::kHomeRowKeyFont;

// The screen's root with its behaviour, its back-key entry and the dim over the whole screen.
PopupCubeSkin* ShopRoot(Scene& scene, Canvas* canvas) {
    Transform* canvasT = canvas->gameObject()->transform();
    RectTransform* rootRt = FullScreen(scene, "PopupCubeSkin", canvasT);
    SceneObject* root = rootRt->gameObject();
    auto* shop = root->AddComponent<PopupCubeSkin>();
    auto* entry = root->AddComponent<OpenScreen>();
    entry->name = "PopupCubeSkin";
    entry->close = [shop] { shop->HideFx(); };
    shop->backKey = entry;
    FullScreen(scene, "Dim", root->transform())->gameObject()->AddComponent<Image>()->color = kit::kDim;
    return shop;
}

// The panel takes every press that misses a button: nothing reaches the board under it.
Transform* ShopPanel(Scene& scene, Canvas* canvas, Transform* rootT) {
    RectTransform* panelRt =
        Element(scene, "Panel", kit::FittedContent(scene, canvas, rootT, kit::kListPopupExtent), kPanelAt, kPanelSize);
    auto* panel = panelRt->gameObject()->AddComponent<Image>();
    panel->sprite = "ui/rounded/60";
    panel->color = kit::kPanel;
    return panelRt->gameObject()->transform();
}

void AddTitleAndPurse(Scene& scene, Transform* panelT, PopupCubeSkin* shop) {
    Localized(kit::TitleBand(scene, panelT, kBandAt, kBandWidth, "", kit::kPurple), "shop.title");
    kit::CrossKey(scene, "ButtonClose", panelT, kCloseAt, "HideFx", [shop] { shop->HideFx(); });
    Image* purse = Shape(scene, "Purse", panelT, kPurseAt, kPurseSize, "ui/pill", kit::kInk);
    Shape(scene, "Coin", purse->gameObject()->transform(), kPurseCoinAt, kPurseCoinSize, "ui/circle", kit::kGold);
    shop->coinTxt = Label(scene, "CoinText", purse->gameObject()->transform(), kBalanceAt, kBalanceSize, "0",
                          kBalanceFont, kit::kWhite);
}

// The entries, three to a row, skin k as child k of the content.
void AddSkinList(Scene& scene, Transform* panelT, PopupCubeSkin* shop) {
    const int rows = (kSkinCount + kColumns - 1) / kColumns;
    ScrollView* list = ui::ScrollList(scene, "SkinList", panelT, {0.0f, 0.0f}, {kListWidth, kListHeight},
                                      static_cast<float>(rows) * (kTileHeight + kTileGap) + kTileGap);
    RectTransform* view = list->gameObject()->GetComponent<RectTransform>();
    view->SetPivot({0.5f, 1.0f});
    view->SetAnchoredPosition({0.0f, kListTop});
    shop->list = list;
    shop->content = list->content->transform();
    for (int id = 0; id < kSkinCount; ++id) Entry(scene, shop->content, id);
}

// Swatch i of the skin in use, wired to pick its colour.
ColorPick* Swatch(Scene& scene, Transform* option, int i) {
    const glm::vec2 at{(static_cast<float>(i) - 0.5f * static_cast<float>(kSwatches - 1)) * kSwatchStep, 0.0f};
    // Named for the scripts: "button COLOR 2" picks the third colour.
    RectTransform* swatch = Element(scene, "COLOR " + std::to_string(i), option, at, kSwatchSize);
    Transform* swatchT = swatch->gameObject()->transform();
    auto* pick = swatch->gameObject()->AddComponent<ColorPick>();
    pick->id = i;
    pick->selected =
        Shape(scene, "Selected", swatchT, {0.0f, 0.0f}, kSwatchSelectedSize, "ui/circle", kit::kInk)->gameObject();
    Shape(scene, "Ring", swatchT, {0.0f, 0.0f}, kSwatchRingSize, "ui/circle", kit::kWhite);
    pick->colorImg = Shape(scene, "Colour", swatchT, {0.0f, 0.0f}, kSwatchColourSize, "ui/circle", kit::kWhite);
    auto* target = swatch->gameObject()->AddComponent<Image>();
    target->color = kit::kClear;
    auto* button = swatch->gameObject()->AddComponent<Button>();
    button->targetGraphic = target;
    button->AddListener("OnButtonSelect", [pick] { pick->OnButtonSelect(); });
    pick->selected->SetActive(false);
    return pick;
}

void AddSwatches(Scene& scene, Transform* panelT, PopupCubeSkin* shop) {
    RectTransform* option = Element(scene, "ColorOption", panelT, kSwatchesAt, kSwatchesSize);
    shop->colorOption = option->gameObject();
    for (int i = 0; i < kSwatches; ++i) shop->colorPicks.push_back(Swatch(scene, option->gameObject()->transform(), i));
}

// The unlock button with its price (greyed while the coins fall short), and the advertisement's coins.
void AddBuyButtons(Scene& scene, Transform* panelT, PopupCubeSkin* shop) {
    Button* unlock = RaisedButton(scene, "ButtonUnlock", panelT, kUnlockAt, kUnlockSize, "ui/pill", kit::kGreen,
                                  "OnButtonUnlock", [shop] { shop->OnButtonUnlock(); });
    Transform* unlockT = unlock->gameObject()->transform();
    Localized(
        Label(scene, "Caption", unlockT, kUnlockCaptionAt, kUnlockCaptionSize, "", kUnlockCaptionFont, kit::kWhite),
        "shop.unlock");
    shop->coinImg = Shape(scene, "Coin", unlockT, kPriceCoinAt, kButtonCoinSize, "ui/circle", kit::kGold);
    shop->coinRequiredTxt = Label(scene, "Price", unlockT, kPriceAt, kPriceSize, "100", kPriceFont, kit::kWhite);
    shop->btnImg = unlock->gameObject()->GetComponent<Image>();
    if (SceneObject* lip = panelT->gameObject()->Find("ButtonUnlockLip")) shop->btnLip = lip->GetComponent<Image>();
    shop->btnStatus = {{"ui/pill", kCannotBuy}, {"ui/pill", kit::kGreen}};
    shop->coinStatus = {{"ui/circle", kit::kGrey}, {"ui/circle", kit::kGold}};
    shop->txtColorStatus = {kCannotBuyText, kit::kWhite};
    Button* ads = RaisedButton(scene, "ButtonAds", panelT, kAdsAt, kAdsSize, "ui/pill", kit::kBlue, "OnButtonAds",
                               [shop] { shop->OnButtonAds(); });
    Transform* adsT = ads->gameObject()->transform();
    Image* badge = Shape(scene, "AdBadge", adsT, kAdBadgeAt, kAdBadgeSize, "ui/pill", kit::kWhite);
    Localized(Label(scene, "Text", badge->gameObject()->transform(), {0.0f, 0.0f}, kAdBadgeTextSize, "", kAdBadgeFont,
                    kit::kBlue),
              "shop.ad");
    Shape(scene, "Coin", adsT, kAdCoinAt, kButtonCoinSize, "ui/circle", kit::kGold);
    shop->coinRewardTxt = Label(scene, "Reward", adsT, kRewardAt, kRewardSize, "+150", kRewardFont, kit::kWhite);
}

// Opened from the play screen's skin button (after it stops wobbling), back to play...
void WireOpeners(Scene& scene, GameController& game, HomeUI* home, PopupCubeSkin* shop) {
    if (!game.parts().featureButtons.empty() && game.parts().featureButtons[0] != nullptr)
        if (Button* skin = game.parts().featureButtons[0]->GetComponent<Button>(); skin != nullptr)
            skin->AddListener("ShowPopupCubeSkin", [shop = Handle<PopupCubeSkin>(shop)] {
                if (shop != nullptr) shop->Show();
            });
    // ... and from the home screen's, back to the home screen.
    if (home == nullptr) return;
    // Beside the puzzle collection's button, under the title, growing and shrinking with the
    // title (one more item of its own would make the home screen's sequence longer).
    Transform* title = home->objs.empty() ? home->gameObject()->transform() : home->objs.front()->transform();
    const glm::vec2 at = home->objs.empty() ? kHomeKeyUntitledAt : kHomeKeyAt;
    Button* open = RaisedButton(scene, "ButtonSkin", title, at, kHomeKeySize, "ui/pill", kit::kPurple, "OnButtonSkin",
                                [home, shop] {
                                    home->OnButtonSkin();
                                    shop->Show([home] { home->Show(); });
                                });
    Shape(scene, "Icon", open->gameObject()->transform(), kHomeKeyIconAt, kHomeKeyIconSize,
          SkinPreview(kHomeKeyIconSkin), kit::kWhite);
    Localized(Label(scene, "Caption", open->gameObject()->transform(), kHomeKeyCaptionAt, kHomeKeyCaptionSize, "",
                    kHomeKeyCaptionFont, kit::kWhite),
              "shop.button");
}

}  // namespace

PopupCubeSkin* AddSkinShop(Scene& scene, Canvas* canvas, GameController& game, HomeUI* home) {
    PopupCubeSkin* shop = ShopRoot(scene, canvas);
    SceneObject* root = shop->gameObject();
    Transform* panelT = ShopPanel(scene, canvas, root->transform());
    AddTitleAndPurse(scene, panelT, shop);
    AddSkinList(scene, panelT, shop);
    AddSwatches(scene, panelT, shop);
    AddBuyButtons(scene, panelT, shop);
    WireOpeners(scene, game, home, shop);
    root->transform()->SetLocalPosition(SlideMotion::kAway);
    root->SetActive(false);
    return shop;
}

}  // namespace mw
