// Pointer presses on the interface: which element is on top, what canvas groups let through, clicks
// on release over the same button, the selected element, and the automation driver's button press.

#include "UiFixture.h"

#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Text.h"

namespace mw::testing {
namespace {

// What the game sees of the selection during its Update.
struct SelectionProbe : Behaviour {
    // Records the selection as it stands while Update runs. Reading it after the frame could not
    // show whether a press was handled before or after the game's turn.
    void Update() override { seen = scene().System<EventSystem>().currentSelectedGameObject(); }
    SceneObject* seen = nullptr;
};

// Two overlapping 200 x 200 buttons centred left and right of the screen centre, A made first.
class HitTest : public UiTest {
protected:
    // The base SetUp has to come first, because both buttons are placed on the canvasObject it
    // leaves ready.
    void SetUp() override {
        UiTest::SetUp();
        // On the 1080 x 1920 canvas the centre is (540, 960), so A is centred at x 490 and covers
        // x 390 to 590, y 860 to 1060.
        a = ButtonAt("A", canvasObject->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, 0}, {200, 200}}, &clicksA,
                     "OnButtonA");
        // B is centred at x 590 and covers 490 to 690, so the two share the strip from 490 to 590.
        b = ButtonAt("B", canvasObject->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {200, 200}}, &clicksB,
                     "OnButtonB");
    }
    static constexpr glm::vec2 kOverlap{540, 960};
    // Left of B's edge at 490. kOnlyB mirrors it, right of A's edge at 590. Moving or resizing the
    // buttons means checking all four points again.
    static constexpr glm::vec2 kOnlyA{400, 960};
    static constexpr glm::vec2 kOnlyB{680, 960};
    static constexpr glm::vec2 kNothing{100, 100};

    Button* a = nullptr;
    Button* b = nullptr;
    // ButtonAt gets the address of each counter, so they are fixture members that outlive the
    // listeners.
    int clicksA = 0;
    int clicksB = 0;
};

TEST_F(HitTest, LaterSiblingIsOnTop) {
    EXPECT_EQ(events().Raycast(kOverlap).button, b);
    EXPECT_EQ(events().Raycast(kOnlyA).button, a);
    EXPECT_FALSE(events().Raycast(kNothing));

    // With two siblings, index 1 is the last place, so A now comes after B and is on top.
    a->transform()->SetSiblingIndex(1);
    EXPECT_EQ(events().Raycast(kOverlap).button, a);

    // An inactive button neither takes a press nor shields what lies under it: B's own area is
    // empty and the overlap falls to A.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(events().Raycast(kOnlyB).button, nullptr);
    EXPECT_EQ(events().Raycast(kOverlap).button, a);
}

TEST_F(HitTest, AChildLabelPassesThePressToItsButton) {
    RectTransform* labelRect = Element("Label", b->transform(), {});
    // The default layout is 100 x 100, here x 540 to 640, and would miss kOnlyB at 680. Stretched,
    // the label covers all of B.
    labelRect->Stretch();
    auto* label = labelRect->gameObject()->AddComponent<Text>();
    scene.FlushNewBehaviours();
    // A hit carries two answers: the topmost graphic, and the button that graphic belongs to,
    // which may sit on a parent.
    const EventSystem::Hit hit = events().Raycast(kOnlyB);
    EXPECT_EQ(hit.graphic, label);
    EXPECT_EQ(hit.button, b);

    label->raycastTarget = false;
    EXPECT_EQ(events().Raycast(kOnlyB).graphic, b->targetGraphic);
}

TEST_F(HitTest, CanvasGroupsDecideWhatAFullScreenCoverBlocks) {
    struct Case {
        const char* name;
        float alpha;
        bool interactable;
        bool blocksRaycasts;
        bool coverTakesThePress;
    };
    // A cover stops blocking in two ways: blocksRaycasts is off, or it is both fully transparent
    // and not interactable. Either of the last two alone still blocks.
    const Case cases[] = {
        {"visible", 1.0f, true, true, true},
        {"invisible blocker", 0.0f, true, true, true},
        {"faded but not interactable", 0.5f, false, true, true},
        {"invisible and not interactable", 0.0f, false, true, false},
        {"lets presses through", 1.0f, true, false, false},
    };
    // Made after A and B, so the cover is their later sibling and lies above both.
    RectTransform* coverRect = Element("Cover", {});
    coverRect->Stretch();
    Image* cover = coverRect->gameObject()->AddComponent<Image>();
    auto* group = coverRect->gameObject()->AddComponent<CanvasGroup>();
    scene.FlushNewBehaviours();
    for (const Case& c : cases) {
        // All three settings are written in every round, so no case inherits a value from the one
        // before.
        group->alpha = c.alpha;
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocksRaycasts;
        const EventSystem::Hit hit = events().Raycast(kOnlyA);
        EXPECT_EQ(hit.graphic == cover, c.coverTakesThePress) << c.name;
        // The cover has no button, so a blocked press must report none rather than reach through
        // to A.
        EXPECT_EQ(hit.button, c.coverTakesThePress ? nullptr : a) << c.name;
    }
}

TEST_F(HitTest, AGroupThatIgnoresItsParentsTakesPressesAgain) {
    SceneObject* popup = Element("Popup", {})->gameObject();
    popup->GetComponent<RectTransform>()->Stretch();
    auto* outer = popup->AddComponent<CanvasGroup>();
    outer->blocksRaycasts = false;
    int clicks = 0;
    // Inner covers x 515 to 565, so kOverlap lies on Inner, B and A at once, with Inner on top.
    Button* inner = ButtonAt("Inner", popup->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}}, &clicks);
    // The popup's group lets presses through for everything under it, so Inner is skipped and B
    // answers.
    EXPECT_EQ(events().Raycast(kOverlap).button, b);
    // A group on Inner that ignores its parents ends the walk upward there, so the popup's
    // blocksRaycasts no longer counts.
    inner->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_EQ(events().Raycast(kOverlap).button, inner);
}

TEST_F(HitTest, HigherSortingOrderCanvasIsOnTop) {
    SceneObject* overlayObject = scene.CreateObject("PopupCanvas");
    auto* overlay = overlayObject->AddComponent<Canvas>();
    overlay->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    int clicks = 0;
    // Top covers x 430 to 450, where A lies under it but B, starting at 490, does not.
    Button* top = ButtonAt("Top", overlayObject->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 0}, {20, 20}}, &clicks);
    // Made later with the same order: on top.
    EXPECT_EQ(events().Raycast({440, 960}).button, top);
    overlay->sortingOrder = -1;
    EXPECT_EQ(events().Raycast({440, 960}).button, a);
    // Only the relative order matters: -1 is above -2, so the overlay wins again although both are
    // negative.
    canvas->sortingOrder = -2;
    EXPECT_EQ(events().Raycast({440, 960}).button, top);

    // A nested canvas that sorts on its own rises above A and B, though it is their earlier sibling.
    RectTransform* nested = Element("Nested", {});
    nested->transform()->SetSiblingIndex(0);
    auto* nestedCanvas = nested->gameObject()->AddComponent<Canvas>();
    int nestedClicks = 0;
    // InNested covers x 490 to 590, so x 500 lies on it, on A and on B.
    Button* inNested = ButtonAt("InNested", nested->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}}, &nestedClicks);
    nestedCanvas->sortingOrder = 5;
    EXPECT_EQ(events().Raycast({500, 960}).button, b) << "not overriding: sorted within its root";
    // Only now does the 5 count, and it beats the -2 of the canvas it is nested in.
    nestedCanvas->overrideSorting = true;
    EXPECT_EQ(events().Raycast({500, 960}).button, inNested);
    EXPECT_EQ(events().Raycast({100, 100}).button, nullptr);
}

TEST_F(HitTest, PressAndReleaseOverTheSameButtonClicksOnce) {
    Tap(kOnlyA);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    // One more frame without input shows that a handled release is not counted again.
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicksA, 1);

    // Released elsewhere: over nothing, or over the other button.
    for (const glm::vec2 release : {kNothing, kOnlyB}) {
        // Press and release go into separate frames so that the pressed state can be seen in
        // between.
        scene.input().PointerDown(kOnlyA);
        scene.Frame(1.0f / 60.0f);
        EXPECT_TRUE(a->isPressed());
        scene.input().PointerUp(release);
        scene.Frame(1.0f / 60.0f);
        EXPECT_FALSE(a->isPressed());
    }
    // Still the single click from the first tap: neither release elsewhere added one to A or B.
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    // Dragging away and back is still a click.
    scene.input().PointerDown(kOnlyB);
    scene.Frame(1.0f / 60.0f);
    // Leaving the button does not cancel the press. Where the pointer is released decides.
    scene.input().PointerMove(kNothing);
    scene.Frame(1.0f / 60.0f);
    scene.input().PointerUp(kOnlyB);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(HitTest, NonInteractableButtonsAndGroupsDoNotClick) {
    a->interactable = false;
    Tap(kOnlyA);
    EXPECT_EQ(clicksA, 0);
    // A direct Click obeys interactable too and reports the refusal by returning false.
    EXPECT_FALSE(a->Click());

    a->interactable = true;
    // A group on the canvas object governs every button below it, while A's own interactable stays
    // true.
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(kOnlyA);
    EXPECT_EQ(clicksA, 0);
    // The group still takes the press: it does not fall through to the board.
    EXPECT_TRUE(events().IsPointerOverGameObject());
    // Raycast does not filter by interactable. The refusal comes later, when the press would
    // become a click.
    EXPECT_EQ(events().Raycast(kOnlyA).button, a);

    group->interactable = true;
    Tap(kOnlyA);
    EXPECT_EQ(clicksA, 1);
}

TEST_F(HitTest, SelectionIsThePressedElementUntilAPressOverNothing) {
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
    Tap(kOnlyA);
    EXPECT_EQ(events().currentSelectedGameObject(), a->gameObject());

    // A press on a plain image selects the image.
    Image* panel = ImageAt("Panel", canvasObject->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}});
    scene.FlushNewBehaviours();
    Tap({10, 10});
    EXPECT_EQ(events().currentSelectedGameObject(), panel->gameObject());

    // The press over nothing clears the selection in the same frame, before the game looks.
    SelectionProbe* probe = scene.CreateObject("Probe")->AddComponent<SelectionProbe>();
    // A frame without a press leaves the selection alone, so the probe starts from the panel and
    // not from null.
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(probe->seen, panel->gameObject());
    scene.input().PointerDown(kNothing);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(probe->seen, nullptr);
    scene.input().PointerUp(kNothing);

    Tap(kOnlyB);
    // The selected object goes away, and the selection must become null instead of pointing at a
    // destroyed object.
    scene.Destroy(b->gameObject());
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

TEST_F(HitTest, PointerOverTheInterface) {
    // No frame runs between the move and the question: the answer follows the pointer's current
    // position.
    scene.input().PointerMove(kOnlyA);
    EXPECT_TRUE(events().IsPointerOverGameObject());
    scene.input().PointerMove(kNothing);
    EXPECT_FALSE(events().IsPointerOverGameObject());
}

TEST_F(HitTest, HandlersMayChangeTheButtonWhileItClicks) {
    int later = 0;
    // This listener is added after OnButtonA and runs in the same click. It removes the list it is
    // being called from, itself included, so the click must not depend on that list staying
    // unchanged.
    a->AddListener("OnButtonClose", [&] {
        a->onClick.RemoveAllListeners();
        a->AddListener("OnButtonLater", [&] { ++later; });
        a->gameObject()->SetActive(false);
    });
    Tap(kOnlyA);
    EXPECT_EQ(clicksA, 1);
    // A listener added during a click waits for the next one.
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(a->onClick.HasListener("OnButtonLater"));
    EXPECT_FALSE(a->onClick.HasListener("OnButtonA"));
}

TEST_F(HitTest, FindsButtonsByHandlerOrObjectNameVisibleFirst) {
    // One lookup takes either name: "OnButtonA" is a handler, "B" further down is an object.
    EXPECT_EQ(events().FindButton("OnButtonA"), a);
    EXPECT_EQ(events().FindButton("B"), b);
    EXPECT_EQ(events().FindButton("OnButtonNone"), nullptr);

    // A second button with A's handler, faded out: the visible one still comes first; once A is
    // switched off, the faded one is the only live one.
    int clicks = 0;
    Button* faded = ButtonAt("Faded", canvasObject->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}}, &clicks, "OnButtonA");
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    EXPECT_EQ(events().FindButton("OnButtonA"), a);
    a->gameObject()->SetActive(false);
    // Invisible buttons are only a second choice, but inactive ones are never found, as the last
    // check shows.
    EXPECT_EQ(events().FindButton("OnButtonA"), faded);
    faded->gameObject()->SetActive(false);
    EXPECT_EQ(events().FindButton("OnButtonA"), nullptr);
}

TEST_F(HitTest, PressAsAPlayerOrDirectlyWhenCovered) {
    // B is reachable at its centre: pressed through the input, clicked in the next frame.
    EventSystem::PressResult r = events().Press(b);
    EXPECT_EQ(r.outcome, EventSystem::PressOutcome::Tapped);
    ExpectNear(r.point, {590, 960});
    EXPECT_EQ(clicksB, 0);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicksB, 1);

    // A's centre lies under B: clicked directly.
    r = events().Press(a);
    EXPECT_EQ(r.outcome, EventSystem::PressOutcome::Clicked);
    EXPECT_EQ(clicksA, 1);
    // The direct click was counted at once. The frame shows that no pointer press was sent along
    // with it.
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);

    b->interactable = false;
    EXPECT_EQ(events().Press(b).outcome, EventSystem::PressOutcome::Refused);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(UiTest, EffectiveAlphaIsTheProductOfTheGroupsAbove) {
    RectTransform* popup = Element("Popup", {});
    RectTransform* panel = Element("Panel", popup->transform(), {});
    Image* icon = ImageAt("Icon", panel->transform(), {});
    icon->color.a = 0.8f;
    popup->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = panel->gameObject()->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    // 0.8 of its own times 0.5 and 0.5 from the two groups.
    EXPECT_FLOAT_EQ(icon->EffectiveAlpha(), 0.2f);
    inner->ignoreParentGroups = true;
    // The popup's 0.5 drops out, which leaves 0.8 x 0.5.
    EXPECT_FLOAT_EQ(icon->EffectiveAlpha(), 0.4f);
    inner->alpha = 1.7f;  // a tween overshooting
    // Group alpha is capped at 1, so the result is 0.8 and not 0.8 x 1.7 = 1.36.
    EXPECT_FLOAT_EQ(icon->EffectiveAlpha(), 0.8f);
}

}  // namespace
}  // namespace mw::testing

namespace mw::testing {
namespace {

TEST_F(UiTest, DrawListFollowsCanvasOrderThenHierarchyWithGroupAlpha) {
    SceneObject* popupCanvasObject = scene.CreateObject("PopupCanvas");
    auto* popupCanvas = popupCanvasObject->AddComponent<Canvas>();
    popupCanvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    popupCanvas->sortingOrder = -1;  // made later, drawn first
    Image* behind = ImageAt("Behind", popupCanvasObject->transform(), {});

    RectTransform* popup = Element("Popup", {});
    popup->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* panel = ImageAt("Panel", popup->transform(), {});
    int clicks = 0;
    Button* close = ButtonAt("Close", popup->transform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}}, &clicks);
    Image* hidden = ImageAt("Hidden", popup->transform(), {});
    // Hidden is fully transparent and Off is disabled. Neither may reach the draw list, which
    // leaves three items.
    hidden->color.a = 0;
    Image* off = ImageAt("Off", popup->transform(), {});
    off->SetEnabled(false);
    close->interactable = false;
    scene.FlushNewBehaviours();

    std::vector<UIDrawItem> items;
    scene.System<CanvasSystem>().CollectDrawList(items);
    // Has to be an ASSERT, since the lines below index into the list.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic, behind);
    EXPECT_EQ(items[1].graphic, panel);
    EXPECT_EQ(items[2].graphic, close->targetGraphic);
    // The group's fade travels in alpha and the tint stays white, so the two must be combined when
    // drawing.
    EXPECT_FLOAT_EQ(items[1].alpha, 0.5f);
    // Close is not interactable, so its graphic is tinted with the disabled colour.
    EXPECT_EQ(items[2].tint, close->colors.disabledColor);
    EXPECT_EQ(items[1].tint, glm::vec4(1.0f));
    // The close button sits in the popup's upper-right corner (the popup is 100 x 100, centred).
    ExpectNear(glm::vec2(items[2].corners[2]), {590, 1010});
}

}  // namespace
}  // namespace mw::testing
