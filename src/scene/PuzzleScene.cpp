#include "scene/PuzzleScene.h"

#include "scene/CanvasOrder.h"
#include "platform/core/DestroyWatch.h"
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
#include "progress/Data.h"
#include "progress/HomeUI.h"
#include "progress/PopupPuzzle.h"
#include "progress/PopupPuzzleFragment.h"
#include "progress/PuzzleData.h"
#include "progress/PuzzlePicture.h"
#include "scene/ScreenKit.h"
#include "scene/Settings.h"
#include "screens/OpenScreens.h"
#include "screens/PopupComplete.h"
#include "screens/PopupVictory.h"
#include "screens/SlideMotion.h"
#include "screens/SoundController.h"
#include "services/PlayContext.h"
#include "text/Texts.h"

#include <algorithm>
#include <string>

namespace mw {

namespace {

using kit::Caption;
using kit::RaisedButton;
using kit::Shape;
using ui::Element;
using ui::FullScreen;
using ui::Label;

// The collection sits with the home screen and the level selection (9); the fragment popup with
// the result popups (10), under the settings (11).
constexpr float kPlaneDistance = 92.0f;

constexpr float kListWidth = 960.0f;
constexpr float kPictureSide = 290.0f;
constexpr float kPictureGap = 25.0f;
constexpr float kHeaderHeight = 230.0f;
constexpr float kBlockGap = 40.0f;
constexpr int kColumns = 3;
// The collection's title band and back key hang from its panel's top edge; the new piece's title
// stands over its panel.
constexpr glm::vec2 kListTitleAt{0.0f, -50.0f};
constexpr float kListTitleWidth = 620.0f;
constexpr glm::vec2 kListBackAt{-410.0f, -130.0f};
constexpr glm::vec2 kPieceTitleAt{0.0f, 610.0f};
// The new-fragment panel at its tallest (with the row of the skin a completed puzzle unlocks), and
// how far Continue rises into that row's place without it.
constexpr float kFragmentPanelHeight = 1320.0f;
constexpr float kSkinRowRise = 165.0f;
constexpr float kPieceTitleWidth = 700.0f;
constexpr int kPieceTitleFont = 64;

// Each puzzle's covers in a colour of its own.
const glm::vec4 kCoverTint[kContentPuzzles] = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.80f, 0.95f, 1.0f, 1.0f}};
const glm::vec4 kFrame{1.0f, 1.0f, 1.0f, 1.0f};

// The number is flat across puzzles: picture q of puzzle p is p * kPictures + q.
std::string PictureSprite(int element) { return "Puzzle/Picture" + std::to_string(element); }

// A picture with its nine covers, `side` units square, framed.
PuzzlePicture* PictureView(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, float side,
                           int puzzle, int pic) {
    // The frame shows as an 8-unit border. It is a sibling made before the picture, so that it
    // lies under it, and not a child: moving or hiding the picture's object leaves the frame where
    // it is.
    Shape(scene, name + "Frame", parent, position, {side + 16.0f, side + 16.0f}, "ui/rounded/16", kFrame);
    Image* image = Shape(scene, name, parent, position, {side, side}, PictureSprite(puzzle * PuzzleData::kPictures + pic),
                         kit::kWhite);
    auto* view = image->gameObject()->AddComponent<PuzzlePicture>();
    view->image = image;
    view->puzzleId = puzzle;
    view->picId = pic;
    // The cover's size is scaled but the spacing below stays a third of the side, so changing
    // kCoverScale alters how far covers reach past their cells, not where they are centred.
    const float fragment = side / 3.0f, cover = fragment * PuzzlePicture::kCoverScale;
    // The clamp keeps the index inside the tint table; a puzzle number past its end takes the last
    // tint.
    const glm::vec4 tint = kCoverTint[std::clamp(puzzle, 0, kContentPuzzles - 1)];
    for (int i = 0; i < PuzzleData::kFragments; ++i) {
        // Cells run left to right from the top row, with y growing upwards: i = 0 is the top left
        // at (-1, 1) cells from the centre, i = 5 the right end of the middle row at (1, 0).
        const glm::vec2 at{(static_cast<float>(i % 3) - 1.0f) * fragment, (1.0f - static_cast<float>(i / 3)) * fragment};
        Image* c = Shape(scene, "Cover" + std::to_string(i), image->gameObject()->transform(), at, {cover, cover},
                         "Puzzle/Cover" + std::to_string(i), tint);
        // Entry i is the cover of fragment i, so the order of these pushes matters. The covers are
        // children of the picture and are hidden along with it.
        view->puzzleFragments.push_back(c->gameObject());
    }
    return view;
}

// The reward skin: a white cube face (the puzzle skins are drawn white) with a gold star.
SceneObject* SkinTile(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, float side) {
    RectTransform* rt = Element(scene, name, parent, position, {side, side});
    Transform* t = rt->transform();
    // All the parts are measured from the side: at 120 the lip lies 7.2 units lower and the star
    // is 72 across.
    Shape(scene, "Lip", t, {0.0f, -side * 0.06f}, {side, side}, "ui/rounded/24", kit::Darker(kit::kGrey, 0.8f));
    Shape(scene, "Face", t, {0.0f, 0.0f}, {side, side}, "ui/rounded/24", kit::kWhite);
    Shape(scene, "Star", t, {0.0f, 0.0f}, {side * 0.6f, side * 0.6f}, "ui/star", kit::kGold);
    return rt->gameObject();
}

PopupPuzzle* Collection(Scene& scene, Canvas* canvas, HomeUI* home, int puzzles) {
    RectTransform* rootRt = FullScreen(scene, "PopupPuzzle", canvas->gameObject()->transform());
    SceneObject* root = rootRt->gameObject();
    Transform* rootT = root->transform();
    auto* popup = root->AddComponent<PopupPuzzle>();
    auto* entry = root->AddComponent<OpenScreen>();
    entry->name = "PopupPuzzle";
    entry->close = [popup] { popup->OnButtonBack(); };
    FullScreen(scene, "Dim", rootT)->gameObject()->AddComponent<Image>()->color = kit::kDim;
    popup->onBack = [home = Handle<HomeUI>(home)] {
        if (home != nullptr) home->Show();
    };
    // The panel takes every press that misses a button.
    // The list is sized from the safe area, and the panel from the list.
    RectTransform* area = kit::SafeArea(scene, canvas, rootT);
    popup->canvas = area;
    RectTransform* panelRt = Element(scene, "Panel", area->transform(), {0.0f, -10.0f}, {1020.0f, 1660.0f});
    auto* panel = panelRt->gameObject()->AddComponent<Image>();
    panel->sprite = "ui/rounded/60";
    panel->color = kit::kPanel;
    Transform* panelT = kit::ListPanelTop(scene, panelRt);
    Localized(kit::TitleBand(scene, panelT, kListTitleAt, kListTitleWidth, "", kit::kPurple), "puzzles.title");
    kit::ChevronKey(scene, "ButtonBack", panelT, kListBackAt, "OnButtonBack", [popup] { popup->OnButtonBack(); });

    const float rowsHeight = 2.0f * (kPictureSide + kPictureGap);
    const float blockHeight = kHeaderHeight + rowsHeight + kBlockGap;
    ScrollView* list = ui::ScrollList(scene, "ScrollView", panelT, {0.0f, 0.0f}, {kListWidth, 1344.0f},
                                      blockHeight * static_cast<float>(puzzles));
    RectTransform* view = list->gameObject()->GetComponent<RectTransform>();
    // Hung from its top under the title: the height the popup gives it grows downwards.
    view->SetPivot({0.5f, 1.0f});
    view->SetAnchoredPosition({0.0f, -180.0f});
    popup->scrollView = view;
    kit::GrowWithList(panelRt, view, 180.0f, 40.0f, 10.0f);
    Transform* content = list->content->transform();
    const float contentHeight = blockHeight * static_cast<float>(puzzles);
    for (int p = 0; p < puzzles; ++p) {
        // From the content's centre: block p below the p before it, the first at the top.
        const float y = contentHeight * 0.5f - blockHeight * (static_cast<float>(p) + 0.5f);
        RectTransform* blockRt = Element(scene, "Puzzle" + std::to_string(p), content, {0.0f, y}, {kListWidth, blockHeight});
        Transform* block = blockRt->transform();
        const float headerY = blockHeight * 0.5f - kHeaderHeight * 0.5f;
        Shape(scene, "Header", block, {0.0f, headerY}, {kListWidth - 20.0f, kHeaderHeight - 30.0f}, "ui/rounded/40",
              kit::kRow);
        const std::string nameKey = p == 0 ? "puzzles.name.1" : p == 1 ? "puzzles.name.2" : "puzzles.name.other";
        Localized(Label(scene, "Name", block, {-150.0f, headerY + 40.0f}, {560.0f, 80.0f}, "", 60, kit::kInk,
                        TextAnchor::MiddleLeft),
                  nameKey, {{"number", std::to_string(p + 1)}});
        popup->progressLabels.push_back(Label(scene, "Progress", block, {-150.0f, headerY - 40.0f}, {560.0f, 70.0f},
                                              "0 / 54", 50, kit::kPurple, TextAnchor::MiddleLeft));
        SkinTile(scene, "Skin", block, {250.0f, headerY + 12.0f}, 120.0f);
        Image* owned = Shape(scene, "SkinOwned", block, {380.0f, headerY + 12.0f}, {110.0f, 64.0f}, "ui/pill", kit::kGreen);
        Localized(Label(scene, "Text", owned->gameObject()->transform(), {0.0f, 0.0f}, {100.0f, 56.0f}, "", 30, kit::kWhite),
                  "puzzles.owned");
        Image* locked = Shape(scene, "SkinLocked", block, {380.0f, headerY + 12.0f}, {110.0f, 64.0f}, "ui/pill", kit::kGrey);
        Localized(Label(scene, "Text", locked->gameObject()->transform(), {0.0f, 0.0f}, {100.0f, 56.0f}, "", 30, kit::kWhite),
                  "puzzles.skin");
        popup->skinOwned.push_back(owned->gameObject());
        popup->skinLocked.push_back(locked->gameObject());
        for (int q = 0; q < PuzzleData::kPictures; ++q) {
            const int row = q / kColumns, column = q % kColumns;
            const glm::vec2 at{(static_cast<float>(column) - 1.0f) * (kPictureSide + kPictureGap),
                               blockHeight * 0.5f - kHeaderHeight - kPictureGap * 0.5f - kPictureSide * 0.5f -
                                   static_cast<float>(row) * (kPictureSide + kPictureGap)};
            popup->pictures.push_back(
                PictureView(scene, "Picture" + std::to_string(p) + "-" + std::to_string(q), block, at, kPictureSide, p, q));
        }
    }
    root->transform()->SetLocalPosition(SlideMotion::kAway);
    root->SetActive(false);
    return popup;
}

PopupPuzzleFragment* FragmentPopup(Scene& scene, Canvas* canvas) {
    RectTransform* rootRt = FullScreen(scene, "PopupPuzzleFragment", canvas->gameObject()->transform());
    SceneObject* root = rootRt->gameObject();
    Transform* rootT = root->transform();
    auto* popup = root->AddComponent<PopupPuzzleFragment>();
    // The dim takes every press: nothing reaches the board under the popup.
    FullScreen(scene, "Dim", rootT)->gameObject()->AddComponent<Image>()->color = kit::kDim;
    // The panel 20 units under the centre, its band 685 over it and the continue button 675 under it.
    Transform* content = kit::FittedContent(scene, canvas, rootT, {980.0f, 2.0f * 685.0f + 48.0f});
    RectTransform* panelRt = Element(scene, "Panel", content, {0.0f, -20.0f}, {960.0f, kFragmentPanelHeight});
    auto* panel = panelRt->gameObject()->AddComponent<Image>();
    panel->sprite = "ui/rounded/60";
    panel->color = kit::kPanel;
    // What the panel holds hangs from its top edge (placed as from the full panel's centre), so that
    // the panel can end under its last row.
    panelRt->SetPivot({0.5f, 1.0f});
    panelRt->SetAnchoredPosition({0.0f, -20.0f + 0.5f * kFragmentPanelHeight});
    RectTransform* centre = Element(scene, "Rows", kit::ListPanelTop(scene, panelRt), {0.0f, -0.5f * kFragmentPanelHeight},
                                    {960.0f, kFragmentPanelHeight});
    Transform* panelT = centre->transform();
    popup->title = Localized(kit::TitleBand(scene, panelT, kPieceTitleAt, kPieceTitleWidth, "", kit::kPurple,
                                            kPieceTitleFont),
                             "fragment.new");
    popup->picture = PictureView(scene, "Picture", panelT, {0.0f, 120.0f}, 740.0f, 0, 0);
    popup->picture->gameObject()->SetActive(false);

    RectTransform* skinRt = Element(scene, "SkinUnlocked", panelT, {0.0f, -380.0f}, {860.0f, 140.0f});
    Transform* skinT = skinRt->transform();
    SkinTile(scene, "Skin", skinT, {-320.0f, 0.0f}, 110.0f);
    Localized(Label(scene, "Text", skinT, {80.0f, 0.0f}, {680.0f, 110.0f}, "", 52, kit::kInk), "fragment.skin");
    popup->skinUnlocked = skinRt->gameObject();
    popup->skinUnlocked->SetActive(false);

    Button* next = RaisedButton(scene, "ButtonFragmentContinue", panelT, {0.0f, -545.0f}, {520.0f, 150.0f}, "ui/pill",
                                kit::kGreen, "OnButtonContinue", [popup] { popup->OnButtonContinue(); });
    Localized(Caption(scene, next, "", 72), "fragment.continue");
    // The button and its lip come and go together.
    RectTransform* holder = Element(scene, "ContinueItem", panelT, {0.0f, 0.0f}, {960.0f, 1320.0f});
    for (const std::string& part : {std::string("ButtonFragmentContinueLip"), std::string("ButtonFragmentContinue")})
        if (SceneObject* o = centre->gameObject()->Find(part)) o->transform()->SetParent(holder->transform(), false);
    popup->btnContinue = holder->gameObject();
    popup->btnContinue->SetActive(false);
    // Without the skin row, Continue comes up into its place and the panel ends under it.
    popup->layOut = [panelRt, holder](bool skinRow) {
        const float rise = skinRow ? 0.0f : kSkinRowRise;
        panelRt->SetSizeDelta({960.0f, kFragmentPanelHeight - rise});
        holder->SetAnchoredPosition({0.0f, rise});
    };
    root->SetActive(false);
    return popup;
}

// The home screen's button for the collection, grown and shrunk with the screen's other items.
void CollectionButton(Scene& scene, HomeUI* home, PopupPuzzle* collection) {
    if (home == nullptr) return;
    // Under the title's left end, where the title hangs from (the top of the safe area).
    const RectTransform* title = !home->objs.empty() ? home->objs.front()->GetComponent<RectTransform>() : nullptr;
    Transform* parent = title != nullptr ? title->transform()->parent() : home->gameObject()->transform();
    const glm::vec2 at = title != nullptr ? title->anchoredPosition() + glm::vec2(-330.0f, -220.0f) : glm::vec2(-330.0f, 540.0f);
    RectTransform* rt = Element(scene, "PuzzlesItem", parent, at, {340.0f, 150.0f});
    if (title != nullptr) {
        rt->SetAnchors(title->anchorMin(), title->anchorMax());
        rt->SetAnchoredPosition(at);
    }
    rt->transform()->SetLocalScale(glm::vec3(0.0f));
    Button* button = RaisedButton(scene, "ButtonPuzzle", rt->transform(), {0.0f, 0.0f}, kit::kHomeRowKeySize, "ui/pill",
                                  kit::kPurple, "OnButtonPuzzle",
                                  [home, collection = Handle<PopupPuzzle>(collection),
                                   peers = &scene.System<PlayContext>()] {
                                      if (SoundController* sound = peers->sound.get()) sound->PlaySoundClick();
                                      home->HideFx();
                                      if (collection != nullptr) collection->Show();
                                  });
    Localized(Caption(scene, button, "", kit::kHomeRowKeyFont), "puzzles.button");
    home->objs.push_back(rt->gameObject());
}

}  // namespace

PuzzleSceneObjects AddPuzzleObjects(Scene& scene, Camera* camera, GameController& game, Data& data, HomeUI* home) {
    PuzzleSceneObjects out;
    int puzzles = std::clamp(ReadPlaySettings(scene.contentDir()).puzzleNum, 0, kContentPuzzles);
    data.puzzleNum = puzzles;
    std::vector<std::string>& pictures = game.screens().popups().puzzlePictures;
    for (int i = 0; i < puzzles * PuzzleData::kPictures; ++i) pictures.push_back(PictureSprite(i));

    Canvas* collectionCanvas = kit::ScreenCanvas(scene, "PuzzleCanvas", camera, canvas_order::kMenus, kPlaneDistance);
    out.collection = Collection(scene, collectionCanvas, home, puzzles);
    Canvas* fragmentCanvas = kit::ScreenCanvas(scene, "PuzzleFragmentCanvas", camera, canvas_order::kResultPopups, kPlaneDistance);
    out.fragment = FragmentPopup(scene, fragmentCanvas);
    CollectionButton(scene, home, out.collection);
    game.screens().popups().puzzles = out.collection;
    game.screens().popups().fragment = out.fragment;
    const Handle<GameController> g = &game;
    out.collection->ownsSkin = [g](int skin) { return g != nullptr && g->skins().Has(skin); };
    out.fragment->puzzlePicture = &pictures;
    // The list is the gameplay controller's: the popup lets go of it when the controller goes.
    WhenGone(*game.gameObject(), *out.fragment, [fragment = out.fragment] { fragment->puzzlePicture = nullptr; });
    const Handle<SkinWallet> skins = &game;
    data.onSkinUnlocked = [skins](int skin) {
        if (skins != nullptr) skins->UnlockSkin(skin);
    };
    return out;
}

void WirePuzzleFlow(GameController& game, PopupVictory* victory, PopupComplete* card, PopupPuzzleFragment* fragment) {
    if (victory == nullptr || fragment == nullptr) return;
    const Handle<GameController> g = &game;
    std::function<void()> next = victory->onNext;
    victory->onNext = [g, next] {
        if (g != nullptr && g->ShowWonFragment()) return;
        if (next) next();
    };
    fragment->onHidden = [g, card = Handle<PopupComplete>(card)] {
        if (g == nullptr) return;
        g->ShowPopupNext(false, -1, true);
        if (card != nullptr) card->ShowFx(g->lastCoinAdd(), false);
    };
}

}  // namespace mw
