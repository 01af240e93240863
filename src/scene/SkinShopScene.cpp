/*
 * Builds the cube skin shop as a popup on an existing canvas and returns its controller with the
 * popup still hidden. The build code lays out a scrolling list with one tile per skin, a row of
 * colour swatches, the coin balance and the buttons for unlocking and for the advertisement. It
 * hands the parts that change to PopupCubeSkin, CubeSkinItem and ColorPick, and the buttons call
 * back into these through plain pointers held by their listeners. The play screen's skin button
 * and the home screen's title are looked up once during the build, so both must exist before it
 * runs.
 */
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

}  // namespace

// `home` may be null, and then there is no way in from the home screen. `canvas` is used at once
// and must not be null. The objects belong to the scene, so the returned pointer is not for the
// caller to delete.
PopupCubeSkin* AddSkinShop(Scene& scene, Canvas* canvas, GameController& game, HomeUI* home) {
    Transform* canvasT = canvas->gameObject()->transform();
    RectTransform* rootRt = FullScreen(scene, "PopupCubeSkin", canvasT);
    SceneObject* root = rootRt->gameObject();
    Transform* rootT = root->transform();
    auto* shop = root->AddComponent<PopupCubeSkin>();
    // Registers the popup as an open screen whose close action is the same HideFx as the close
    // button's, so both ways out behave alike. The shop keeps the entry in `backKey`.
    auto* entry = root->AddComponent<OpenScreen>();
    entry->name = "PopupCubeSkin";
    entry->close = [shop] { shop->HideFx(); };
    shop->backKey = entry;
    FullScreen(scene, "Dim", rootT)->gameObject()->AddComponent<Image>()->color = kit::kDim;
    // The panel takes every press that misses a button: nothing reaches the board under it.
    RectTransform* panelRt = Element(scene, "Panel", kit::FittedContent(scene, canvas, rootT, kit::kListPopupExtent),
                                     {0.0f, -10.0f}, {1020.0f, 1660.0f});
    auto* panel = panelRt->gameObject()->AddComponent<Image>();
    panel->sprite = "ui/rounded/60";
    panel->color = kit::kPanel;
    Transform* panelT = panelRt->gameObject()->transform();

    // The same pill in a darker shade, 10 units lower and drawn first, shows as the band's lower
    // edge. The band's top is at 855 and the panel's at 830, so the title stands 25 units over the
    // panel.
    Shape(scene, "TitleBandLip", panelT, {0.0f, 770.0f}, {520.0f, 150.0f}, "ui/pill", kit::Darker(kit::kPurple, 0.75f));
    Image* band = Shape(scene, "TitleBand", panelT, {0.0f, 780.0f}, {520.0f, 150.0f}, "ui/pill", kit::kPurple);
    Label(scene, "Title", band->gameObject()->transform(), {0.0f, 4.0f}, {480.0f, 130.0f}, "Skins", 84, kit::kWhite);
    Button* close = RaisedButton(scene, "ButtonClose", panelT, {-410.0f, 700.0f}, {130.0f, 130.0f}, "ui/circle",
                                 kit::kRed, "HideFx", [shop] { shop->HideFx(); });
    // Two bars through the same centre, turned 45 degrees either way, make the cross.
    for (const float degrees : {45.0f, -45.0f})
        Shape(scene, "Cross", close->gameObject()->transform(), {0.0f, 0.0f}, {70.0f, 16.0f}, "ui/pill", kit::kWhite, degrees);
    // The coin balance at the right.
    Image* purse = Shape(scene, "Purse", panelT, {330.0f, 660.0f}, {300.0f, 100.0f}, "ui/pill", kit::kInk);
    Shape(scene, "Coin", purse->gameObject()->transform(), {-100.0f, 0.0f}, {70.0f, 70.0f}, "ui/circle", kit::kGold);
    shop->coinTxt = Label(scene, "CoinText", purse->gameObject()->transform(), {30.0f, 0.0f}, {180.0f, 90.0f}, "0", 52,
                          kit::kWhite);

    // The entries, three to a row, skin k as child k of the content.
    const int rows = (kSkinCount + kColumns - 1) / kColumns;
    // The row count is rounded up so that a last row with free places still counts: ten skins
    // would give (10 + 2) / 3 = 4 rows. The content is then 4 * 314 + 24 = 1280 units high, which
    // leaves one gap under the last tile as Entry places it.
    ScrollView* list = ui::ScrollList(scene, "SkinList", panelT, {0.0f, 0.0f}, {kListWidth, kListHeight},
                                      static_cast<float>(rows) * (kTileHeight + kTileGap) + kTileGap);
    RectTransform* view = list->gameObject()->GetComponent<RectTransform>();
    // With the pivot on the top edge, kListTop is the height of the list's top and not of its
    // middle.
    view->SetPivot({0.5f, 1.0f});
    view->SetAnchoredPosition({0.0f, kListTop});
    shop->list = list;
    // Must be set before the loop, which takes it as the parent of the tiles. The ids are added in
    // rising order so that the child's index stays equal to the skin's id.
    shop->content = list->content->transform();
    for (int id = 0; id < kSkinCount; ++id) Entry(scene, shop->content, id);

    // The swatches of the skin in use.
    RectTransform* option = Element(scene, "ColorOption", panelT, {0.0f, -440.0f}, {900.0f, 150.0f});
    // The swatches are all children of this object, so the row can be switched as a whole.
    shop->colorOption = option->gameObject();
    for (int i = 0; i < kSwatches; ++i) {
        // 1.5 is half of the last index, 3, and centres four swatches at -270, -90, 90 and 270; it
        // has to change along with kSwatches.
        const glm::vec2 at{(static_cast<float>(i) - 1.5f) * 180.0f, 0.0f};
        // Named for the scripts: "button COLOR 2" picks the third colour.
        RectTransform* swatch = Element(scene, "COLOR " + std::to_string(i), option->gameObject()->transform(), at,
                                        {130.0f, 130.0f});
        auto* pick = swatch->gameObject()->AddComponent<ColorPick>();
        pick->id = i;
        // Discs of 150, 124 and 110 units are stacked from the largest to the smallest. The white
        // ring is always 7 units wide around the colour, and the dark rim of 13 units outside it
        // appears only while the swatch is selected.
        pick->selected = Shape(scene, "Selected", swatch->gameObject()->transform(), {0.0f, 0.0f}, {150.0f, 150.0f},
                               "ui/circle", kit::kInk)->gameObject();
        auto* ring = Shape(scene, "Ring", swatch->gameObject()->transform(), {0.0f, 0.0f}, {124.0f, 124.0f}, "ui/circle",
                           kit::kWhite);
        (void)ring;
        pick->colorImg = Shape(scene, "Colour", swatch->gameObject()->transform(), {0.0f, 0.0f}, {110.0f, 110.0f},
                               "ui/circle", kit::kWhite);
        // A clear image on the swatch's own object serves as the button's graphic, as on the skin
        // tiles, so the discs are left to show the look alone.
        auto* target = swatch->gameObject()->AddComponent<Image>();
        target->color = kit::kClear;
        auto* button = swatch->gameObject()->AddComponent<Button>();
        button->targetGraphic = target;
        button->AddListener("OnButtonSelect", [pick] { pick->OnButtonSelect(); });
        pick->selected->SetActive(false);
        // Swatches are appended in the order of their ids, so `colorPicks[i]` is the one with id
        // i.
        shop->colorPicks.push_back(pick);
    }

    // The unlock button with its price, and the advertisement's coins.
    Button* unlock = RaisedButton(scene, "ButtonUnlock", panelT, {-215.0f, -640.0f}, {480.0f, 170.0f}, "ui/pill",
                                  kit::kGreen, "OnButtonUnlock", [shop] { shop->OnButtonUnlock(); });
    Transform* unlockT = unlock->gameObject()->transform();
    Label(scene, "Caption", unlockT, {0.0f, 34.0f}, {440.0f, 70.0f}, "Unlock", 56, kit::kWhite);
    shop->coinImg = Shape(scene, "Coin", unlockT, {-70.0f, -34.0f}, {56.0f, 56.0f}, "ui/circle", kit::kGold);
    shop->coinRequiredTxt = Label(scene, "Price", unlockT, {40.0f, -34.0f}, {200.0f, 66.0f}, "100", 50, kit::kWhite);
    shop->btnImg = unlock->gameObject()->GetComponent<Image>();
    // The three lists share one order, first the look when the skin cannot be bought and second
    // when it can. Keep them in step, so that the same index fits the button, its coin and the
    // price's colour.
    shop->btnStatus = {{"ui/pill", kCannotBuy}, {"ui/pill", kit::kGreen}};
    shop->coinStatus = {{"ui/circle", kit::kGrey}, {"ui/circle", kit::kGold}};
    shop->txtColorStatus = {kCannotBuyText, kit::kWhite};
    // The two buttons differ in width: unlock spans -455 to 25 and this one 80 to 460, which
    // leaves 55 units between them inside the panel's half width of 510.
    Button* ads = RaisedButton(scene, "ButtonAds", panelT, {270.0f, -640.0f}, {380.0f, 170.0f}, "ui/pill", kit::kBlue,
                               "OnButtonAds", [shop] { shop->OnButtonAds(); });
    Transform* adsT = ads->gameObject()->transform();
    Image* badge = Shape(scene, "AdBadge", adsT, {-120.0f, 0.0f}, {96.0f, 60.0f}, "ui/pill", kit::kWhite);
    Label(scene, "Text", badge->gameObject()->transform(), {0.0f, 0.0f}, {90.0f, 54.0f}, "AD", 36, kit::kBlue);
    Shape(scene, "Coin", adsT, {-20.0f, 0.0f}, {56.0f, 56.0f}, "ui/circle", kit::kGold);
    shop->coinRewardTxt = Label(scene, "Reward", adsT, {90.0f, 0.0f}, {170.0f, 70.0f}, "+150", 52, kit::kWhite);

    // Opened from the play screen's skin button (after it stops wobbling), back to play...
    if (!game.featureBtns.empty() && game.featureBtns[0] != nullptr)
        if (Button* skin = game.featureBtns[0]->GetComponent<Button>(); skin != nullptr)
            skin->AddListener("ShowPopupCubeSkin", [shop] { shop->Show(); });
    // ... and from the home screen's, back to the home screen.
    if (home != nullptr) {
        // Beside the puzzle collection's button, under the title, growing and shrinking with the
        // title (one more item of its own would make the home screen's sequence longer).
        Transform* title = home->objs.empty() ? home->gameObject()->transform() : home->objs.front()->transform();
        // The offset depends on the parent. Under the title object it is measured from the title
        // and goes down 220; when the home screen has no items the button hangs on its root and
        // needs a position on the whole screen.
        const glm::vec2 at = home->objs.empty() ? glm::vec2(330.0f, 540.0f) : glm::vec2(330.0f, -220.0f);
        Button* open = RaisedButton(scene, "ButtonSkin", title, at, {320.0f, 130.0f}, "ui/pill", kit::kPurple,
                                    "OnButtonSkin", [home, shop] {
                                        // The home screen handles the press first, then the shop
                                        // opens. The function given to Show brings the home screen
                                        // back; the play screen's button passes none.
                                        home->OnButtonSkin();
                                        shop->Show([home] { home->Show(); });
                                    });
        // The icon is always the picture of skin 3, whichever skin is in use.
        Shape(scene, "Icon", open->gameObject()->transform(), {-100.0f, 4.0f}, {96.0f, 96.0f}, SkinPreview(3), kit::kWhite);
        Label(scene, "Caption", open->gameObject()->transform(), {40.0f, 4.0f}, {200.0f, 110.0f}, "Skins", 58, kit::kWhite);
    }
    // The popup starts at the slide's away position and inactive, and stays so until one of the
    // opening buttons calls Show. This comes last, when all its parts are built and linked.
    root->transform()->SetLocalPosition(SlideMotion::kAway);
    root->SetActive(false);
    return shop;
}

}  // namespace mw
