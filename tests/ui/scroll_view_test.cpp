// The scroll list: taps against drags on its buttons, the drag, the fling and its slowing down, the
// elastic ends, the mouse wheel, presses and layout clipped at the viewport.
#include "ScrollFixture.h"

#include "platform/ui/RectMask.h"

namespace mw::testing {
namespace {

TEST_F(ScrollTest, ATapOnAButtonInsideClicksItWithoutScrolling) {
    Tap(ItemPoint(2));
    Frames(1);
    EXPECT_EQ(clicks[2], 1);
    EXPECT_FALSE(scroll->pressBecameDrag());
    EXPECT_EQ(scroll->offset(), glm::vec2(0, 0));
    // A wobble smaller than the drag threshold is still a tap.
    Drag(ItemPoint(3), ItemPoint(3) + glm::vec2(6, 12), 4);
    EXPECT_EQ(clicks[3], 1);
    EXPECT_EQ(scroll->offset(), glm::vec2(0, 0));
}

TEST_F(ScrollTest, ADragThatStartsOnAButtonScrollsAndClicksNothing) {
    const glm::vec2 start = ItemPoint(4);
    // Slowly, so that nothing coasts on after the release.
    scene.input().PointerDown(start);
    Frames(1);
    for (int f = 1; f <= 60; ++f) {
        scene.input().PointerMove(start + glm::vec2(0, 5.0f * f));
        Frames(1);
    }
    for (int f = 0; f < 30; ++f) Frames(1);  // held still: the drag's speed dies away
    scene.input().PointerUp(start + glm::vec2(0, 300));
    Frames(1);
    EXPECT_TRUE(scroll->pressBecameDrag());
    EXPECT_EQ(clicks[4], 0);
    EXPECT_FALSE(buttons[4]->isPressed());
    // The list followed the pointer from where the press became a drag (the threshold, 20).
    EXPECT_NEAR(scroll->offset().y, 300.0f - 20.0f, 5.0f);
    ASSERT_GE(SettleFrames(), 0);
    EXPECT_NEAR(scroll->offset().y, 300.0f - 20.0f, 5.0f);
    EXPECT_EQ(scroll->offset().x, 0.0f) << "a vertical list never moves sideways";
}

TEST_F(ScrollTest, AFlingCoastsOnSlowingDownAndStops) {
    Drag({540, 700}, {540, 1000}, 6);  // 300 pixels in a tenth of a second
    const float released = scroll->offset().y;
    ASSERT_TRUE(scroll->isMoving());
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 1000.0f);
    Frames(30);
    EXPECT_LT(scroll->velocity().y, speed * 0.6f) << "half a second later it has slowed";
    EXPECT_GT(scroll->velocity().y, 0.0f);
    const int frames = SettleFrames();
    ASSERT_GE(frames, 0) << "it comes to rest";
    EXPECT_GT(scroll->offset().y, released + 300.0f);
    EXPECT_LE(scroll->offset().y, scroll->maxOffset().y);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0, 0));
}

TEST_F(ScrollTest, EndsAreElasticAndTheListSpringsBackOntoThem) {
    struct Case {
        const char* name;
        float startOffset;
        glm::vec2 from, to;
        int frames;
        float end;  // where it comes to rest
    };
    const float last = 2000.0f - 800.0f;
    const Case cases[] = {
        {"pulled down past the top", 0, {540, 1200}, {540, 600}, 40, 0},
        {"pushed up past the bottom", last, {540, 700}, {540, 1300}, 40, last},
        {"flung hard at the bottom", last - 200, {540, 600}, {540, 1300}, 4, last},
        {"flung hard at the top", 200, {540, 1300}, {540, 600}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->SetOffset({0, c.startOffset});
        scene.input().PointerDown(c.from);
        Frames(1);
        for (int f = 1; f <= c.frames; ++f) {
            scene.input().PointerMove(c.from + (c.to - c.from) * (static_cast<float>(f) / c.frames));
            Frames(1);
        }
        const float dragged = std::abs(c.to.y - c.from.y) - 20.0f;
        const float past = c.end == 0 ? -scroll->offset().y : scroll->offset().y - last;
        if (c.frames > 10) {
            // Held past the end: it gives, but less than the pointer moved.
            EXPECT_GT(past, 50.0f);
            EXPECT_LT(past, dragged * 0.6f);
        }
        scene.input().PointerUp(c.to);
        float furthest = 0;
        for (int f = 0; f < 600 && !scroll->atRest(); ++f) {
            Frames(1);
            furthest = std::max(furthest, c.end == 0 ? -scroll->offset().y : scroll->offset().y - last);
        }
        EXPECT_TRUE(scroll->atRest());
        if (c.frames <= 10) {
            EXPECT_GT(furthest, 1.0f) << "a fling runs on past the end before it comes back";
        }
        EXPECT_EQ(scroll->offset().y, c.end) << "lands exactly on the end";
    }
}

TEST_F(ScrollTest, APressOnAMovingListCatchesItAndClicksNothing) {
    Drag({540, 700}, {540, 1000}, 6);
    Frames(5);
    ASSERT_TRUE(scroll->isMoving());
    // Whatever button now lies under the pointer.
    const glm::vec2 p{540, 900};
    Tap(p);
    Frames(1);
    EXPECT_TRUE(scroll->atRest());
    EXPECT_TRUE(scroll->pressBecameDrag());
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(clicks[i], 0) << "item " << i;
}

TEST_F(ScrollTest, PressesOutsideTheViewportMissWhatIsScrolledOutOfIt) {
    // Items 8 (800 ... 890 below the top, touching the viewport's bottom edge) and 9 are out of sight.
    Tap(ItemPoint(9));
    Tap(ItemPoint(8));
    Frames(1);
    EXPECT_EQ(clicks[9], 0);
    EXPECT_EQ(clicks[8], 0);
    // Scrolled into view, the same items take presses where they now are.
    scroll->SetOffset({0, 500});
    Frames(1);
    Tap(ItemPoint(9));
    Frames(1);
    EXPECT_EQ(clicks[9], 1);
    // At offset 140 item 1 reaches 40 above the viewport's top: its visible part takes presses,
    // the part above the edge does not.
    scroll->SetOffset({0, 140});
    Frames(1);
    Tap(ItemPoint(1) + glm::vec2(0, 30));  // 15 above the viewport's top
    Frames(1);
    EXPECT_EQ(clicks[1], 0);
    Tap(ItemPoint(1) - glm::vec2(0, 30));
    Frames(1);
    EXPECT_EQ(clicks[1], 1);
}

TEST_F(ScrollTest, ItemsScrolledIntoViewAreLaidOutWhereTheyBelong) {
    // Widen the list while the lower items are out of sight: their captions are placed again only
    // once they show.
    scroll->viewport()->SetSizeDelta({800, 800});
    Frames(1);
    scroll->SetOffset({0, 1200});
    Frames(1);
    for (int i : {12, 19}) {
        SCOPED_TRACE(i);
        RectTransform* caption = buttons[i]->transform()->children()[0]->gameObject()->GetComponent<RectTransform>();
        ExpectNear(glm::vec2(caption->WorldCenter()), ItemPoint(i), 0.01f);
        ExpectNear(glm::vec2(buttons[i]->gameObject()->GetComponent<RectTransform>()->WorldCenter()), ItemPoint(i), 0.01f);
    }
    // And presses reach them.
    Tap(ItemPoint(19));
    Frames(1);
    EXPECT_EQ(clicks[19], 1);
}

TEST_F(ScrollTest, OffsetsAreKeptWithinTheEnds) {
    EXPECT_EQ(scroll->maxOffset(), glm::vec2(0, 1200));
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_EQ(scroll->offset(), glm::vec2(0, 600));
    EXPECT_EQ(scroll->normalizedPosition(), glm::vec2(0, 0.5f));
    scroll->SetOffset({50, 5000});
    EXPECT_EQ(scroll->offset(), glm::vec2(0, 1200)) << "no sideways room: x stays 0";
    scroll->SetOffset({0, -10});
    EXPECT_EQ(scroll->offset(), glm::vec2(0, 0));
    // Content shorter than the viewport: nothing to scroll, a drag gives and springs back.
    scroll->content->SetSizeDelta({0, 500});
    EXPECT_EQ(scroll->maxOffset(), glm::vec2(0, 0));
    EXPECT_EQ(scroll->normalizedPosition(), glm::vec2(0, 0));
    Drag({540, 700}, {540, 1000}, 30);
    ASSERT_GE(SettleFrames(), 0);
    EXPECT_EQ(scroll->offset(), glm::vec2(0, 0));
}

// A mouse in a window: each notch of the wheel over the list moves it a step at once, never past
// its ends; a wheel turned over something else, or over a cover above the list, leaves it.
TEST_F(ScrollTest, TheMouseWheelOverTheListScrollsItStepByStepWithinItsEnds) {
    const float last = scroll->maxOffset().y;
    ASSERT_GT(last, 3.0f * scroll->wheelStep);
    auto turn = [&](glm::vec2 at, float notches) {
        scene.input().PointerMove(at);
        scene.input().Scroll({0, notches});
        Frames(1);
    };
    turn({540, 900}, -2);  // toward the user: down the list
    EXPECT_FLOAT_EQ(scroll->offset().y, 2.0f * scroll->wheelStep);
    EXPECT_FALSE(scroll->isMoving()) << "a notch moves it at once, it does not coast";
    Frames(5);
    EXPECT_FLOAT_EQ(scroll->offset().y, 2.0f * scroll->wheelStep) << "the wheel counts once, in its own frame";
    turn({540, 900}, 1);
    EXPECT_FLOAT_EQ(scroll->offset().y, scroll->wheelStep);
    turn({540, 900}, 5);
    EXPECT_EQ(scroll->offset().y, 0.0f) << "stops at the top";
    turn({540, 900}, -100);
    EXPECT_EQ(scroll->offset().y, last) << "stops at the bottom";
    turn({540, 100}, 3);  // outside the viewport
    EXPECT_EQ(scroll->offset().y, last);

    SceneObject* top = scene.CreateObject("Popup");
    auto* popup = top->AddComponent<Canvas>();
    popup->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    popup->sortingOrder = 5;
    top->AddComponent<CanvasScaler>();
    ImageAt("Blocker", top->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    scene.FlushNewBehaviours();
    turn({540, 900}, 3);
    EXPECT_EQ(scroll->offset().y, last) << "a cover above the list takes the wheel";
}

TEST_F(ScrollTest, APressOnACoverAboveTheListDoesNotScrollIt) {
    SceneObject* top = scene.CreateObject("Popup");
    auto* popup = top->AddComponent<Canvas>();
    popup->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    popup->sortingOrder = 5;
    top->AddComponent<CanvasScaler>();
    ImageAt("Blocker", top->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    scene.FlushNewBehaviours();
    Drag({540, 700}, {540, 1000}, 30);
    EXPECT_FALSE(scroll->pressBecameDrag());
    EXPECT_EQ(scroll->offset(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace mw::testing
