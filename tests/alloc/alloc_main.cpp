// Steady frames allocate nothing: counted with a replaced global operator new. Every case builds
// its scene, runs a few frames to settle, then counts the allocations of the frames after. The play
// cases build the real play scene headless, as the play tests do.
#include "../play/PlayFixture.h"
#include "board/ShapeGrid.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "progress/PopupCubeSkin.h"
#include "progress/PopupLevel.h"
#include "progress/PopupPuzzle.h"
#include "progress/PopupPuzzleFragment.h"
#include "services/RemoteConfigLoader.h"
#include "../PlayProbe.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

// The replacements pair new with malloc and delete with free on purpose; GCC's mismatch warning
// cannot see that the two halves belong together.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Mover : public mw::Behaviour {
public:
    bool moving = true;
    void Update() override {
        if (!moving) return;
        transform()->SetLocalEulerAngles(transform()->localEulerAngles() + glm::vec3(0, 20 * time().deltaTime, 0));
    }
    // A long wait and a condition that keeps holding: resumed every frame, never finished.
    mw::Sequence Waiting() {
        co_await mw::WaitWhile([this] { return moving; });
    }
    void FixedUpdate() override { ++fixedSteps; }
    int fixedSteps = 0;
};

long AllocationsOver(mw::Scene& scene, int frames) {
    const long before = g_allocations.load();
    for (int i = 0; i < frames; ++i) scene.Frame(1.0f / 60);
    return g_allocations.load() - before;
}

TEST(SteadyFrame, ThousandBehavioursWithSequencesAndTweensAllocateNothing) {
    mw::Scene scene;
    mw::Transform* root = scene.CreateObject("root")->transform();
    std::vector<Mover*> movers;
    for (int i = 0; i < 1000; ++i) {
        auto* m = scene.CreateObject("m", root)->AddComponent<Mover>();
        m->moving = i % 2 == 0;
        movers.push_back(m);
    }
    scene.FlushNewBehaviours();
    scene.Frame(1.0f / 60);
    for (size_t i = 0; i < 200; i += 2) movers[i]->StartCoroutine(movers[i]->Waiting());  // the moving ones
    scene.tweens().Scale(root->gameObject(), {2, 2, 2}, 1000.0f);
    for (int i = 0; i < 10; ++i) scene.Frame(1.0f / 60);

    EXPECT_EQ(AllocationsOver(scene, 120), 0);
    EXPECT_GT(movers[0]->fixedSteps, 0);
    EXPECT_EQ(scene.sequences().Count(), 100);
}

TEST(SteadyFrame, CounterSeesAnAllocation) {
    // The counter itself works: a frame that makes an object allocates.
    mw::Scene scene;
    const long before = g_allocations.load();
    scene.CreateObject("x");
    EXPECT_GT(g_allocations.load(), before);
}

// A list of 141 buttons with captions, as long as the level pages: at rest it costs nothing, and
// neither does a drag and the coast after it.
TEST(SteadyFrame, AScrollListAtRestOrScrollingAllocatesNothing) {
    mw::Scene scene;
    scene.screen().SetSize(540, 960);
    mw::SceneObject* root = scene.CreateObject("Canvas");
    root->AddComponent<mw::Canvas>()->renderMode = mw::Canvas::RenderMode::ScreenSpaceOverlay;
    root->AddComponent<mw::CanvasScaler>();
    mw::ScrollView* list = mw::ui::ScrollList(scene, "List", root->transform(), {0, 0}, {900, 1300}, 141 * 120.0f);
    for (int i = 0; i < 141; ++i) {
        mw::RectTransform* item = mw::ui::Element(scene, "Item", list->content->transform(), {0, -60.0f - 120.0f * i}, {800, 100});
        item->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        auto* image = item->gameObject()->AddComponent<mw::Image>();
        item->gameObject()->AddComponent<mw::Button>()->targetGraphic = image;
        mw::ui::Label(scene, "Caption", item->transform(), {0, 0}, {600, 80}, "LEVEL " + std::to_string(i + 1), 40, {1, 1, 1, 1});
    }
    scene.FlushNewBehaviours();
    for (int i = 0; i < 5; ++i) scene.Frame(1.0f / 60);

    EXPECT_EQ(AllocationsOver(scene, 120), 0) << "at rest";

    // The pointer's first press sizes the event system's canvas list once.
    scene.input().PointerDown({10, 10});
    scene.input().PointerUp({10, 10});
    scene.Frame(1.0f / 60);
    const long before = g_allocations.load();
    scene.input().PointerDown({270, 300});
    scene.Frame(1.0f / 60);
    for (int f = 1; f <= 6; ++f) {
        scene.input().PointerMove({270, 300.0f + 50.0f * f});
        scene.Frame(1.0f / 60);
    }
    scene.input().PointerUp({270, 600});
    for (int i = 0; i < 300 && !list->atRest(); ++i) scene.Frame(1.0f / 60);
    EXPECT_EQ(g_allocations.load() - before, 0) << "dragging and coasting";
    EXPECT_TRUE(list->atRest());
    EXPECT_GT(list->offset().y, 300.0f);
}

// --- the play scene ---------------------------------------------------------------------------

// Every cube on the board has landed and has nothing to do.
bool BoardIdle(mw::test::PlayScene& play) {
    for (mw::SceneObject* obj : play.level().blockList) {
        const mw::Block* b = obj->GetComponent<mw::Block>();
        if (b->delayTime > 0 || b->flyingIn() || b->inTrayFlight() || b->inReturnFlight() || b->flyingAway())
            return false;
    }
    return true;
}

// A 10 x 10 x 10 board of the eight first pictures, built as a level build makes it and settled.
void ThousandCubeBoard(mw::test::PlayScene& play) {
    std::vector<int> cells(1000);
    for (int i = 0; i < 1000; ++i) cells[static_cast<size_t>(i)] = 1 + (i / 3) % 8;
    play.Board(10, 10, 10, std::move(cells));
    for (int i = 0; i < 1200 && !BoardIdle(play); ++i) play.Frames(1);
}

class PlayFrames : public ::testing::Test {
protected:
    mw::test::SceneDataFolder data;
    std::unique_ptr<mw::test::PlayScene> play;

    void SetUp() override {
        {
            // No tutorial: the first level's steps would hold the clock back. No interstitial on
            // level changes: it takes the focus and freezes time.
            auto store = mw::PrefStore::Open(data.path());
            store->SetInt("Tutorial", 1);
            store->SetInt("CurrentLevel", 2);
            store->SetInt("RemoveAds", 1);
        }
        play = std::make_unique<mw::test::PlayScene>(data.path());
        play->Frames(3);
        // The remote configuration is read on a worker thread in real time: its completion (which
        // allocates) must not fall into the counted frames, so the test waits for it here.
        mw::RemoteConfigLoader* loader = nullptr;
        for (const auto& object : play->scene.objects())
            if (auto* l = object->GetComponent<mw::RemoteConfigLoader>()) loader = l;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (loader != nullptr && !loader->finished() && std::chrono::steady_clock::now() < deadline) {
            play->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        play->Frames(2);
    }
};

TEST_F(PlayFrames, SteadyPlayOnAThousandCubesAllocatesNothing) {
    mw::test::PlayScene& p = *play;
    ThousandCubeBoard(p);
    mw::GameController& game = p.game();
    ASSERT_TRUE(p.level().started);
    ASSERT_EQ(p.level().blockList.size(), 1000u);
    ASSERT_TRUE(BoardIdle(p)) << "the fly-in did not finish";
    // Two matches: the combo panel shows and its timer runs through the counted frames.
    ASSERT_TRUE(game.flow().Hint());
    p.Seconds(0.5f);
    ASSERT_TRUE(game.flow().Hint());
    p.Seconds(1.0f);
    ASSERT_EQ(game.flow().combo(), 2);
    mw::PlayProbe::SetClockUsed(game, 100.5f);  // half a second before the clock text changes
    p.Frames(1);
    const std::string clockBefore = game.parts().clock->text;
    const float fillBefore = game.parts().comboTimer->fillAmount;

    // Three seconds: the clock text changes three times; the combo window is 14.4 s.
    EXPECT_EQ(AllocationsOver(p.scene, 180), 0);

    EXPECT_TRUE(p.level().started);
    EXPECT_EQ(game.flow().combo(), 2) << "the combo timer ran out inside the counted frames";
    EXPECT_LT(game.parts().comboTimer->fillAmount, fillBefore) << "the combo timer did not run";
    EXPECT_NE(game.parts().clock->text, clockBefore) << "the clock did not run";
    EXPECT_EQ(game.parts().clock->text, mw::FormatClockText(static_cast<int>(game.clock().allowed() - game.clock().used())));
}

// Drawn as a window draws it (the draw list every frame): at rest the kept list is submitted as it
// is; while the stack turns it is patched in place. Neither rebuilds it nor allocates.
TEST_F(PlayFrames, DrawnFramesKeepTheirListAtRestAndWhileTheStackTurns) {
    mw::test::PlayScene& p = *play;
    ThousandCubeBoard(p);
    ASSERT_TRUE(BoardIdle(p)) << "the fly-in did not finish";
    const mw::Camera* camera = mw::Camera::main(p.scene);
    ASSERT_NE(camera, nullptr);
    mw::NullRenderer renderer;
    renderer.Render(p.scene, *camera);
    p.Frames(1);
    renderer.Render(p.scene, *camera);
    const mw::DrawList::Counters start = renderer.drawList().counters();
    const int instances = renderer.stats().instances;
    // The cubes inside the box are not drawn.
    ASSERT_EQ(renderer.stats().enclosed, 512);
    ASSERT_GE(instances, 488);

    const long before = g_allocations.load();
    for (int i = 0; i < 120; ++i) {
        p.Frames(1);
        renderer.Render(p.scene, *camera);
    }
    const mw::DrawList::Counters rest = renderer.drawList().counters();
    EXPECT_EQ(rest.rebuilds, start.rebuilds);
    EXPECT_EQ(rest.patches, start.patches);
    EXPECT_EQ(rest.unchanged, start.unchanged + 120);

    mw::Transform* stack = p.level().blockParent;
    for (int i = 0; i < 120; ++i) {
        stack->SetLocalEulerAngles(stack->localEulerAngles() + glm::vec3(0, 1.5f, 0));
        p.Frames(1);
        renderer.Render(p.scene, *camera);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    const mw::DrawList::Counters turning = renderer.drawList().counters();
    EXPECT_EQ(turning.rebuilds, start.rebuilds);
    EXPECT_EQ(turning.patches, rest.patches + 120);
    EXPECT_EQ(renderer.stats().instances, instances);
}

TEST_F(PlayFrames, LevelChangesReuseTheCubesOfTheLargestBoard) {
    mw::test::PlayScene& p = *play;
    ThousandCubeBoard(p);
    const size_t pool = p.level().pool.PoolBlockObject().size();
    ASSERT_EQ(pool, 1000u);
    const int objects = p.scene.objectCount();

    // The largest level of the catalogue, again, then a small one.
    for (const int level : {48, 48, 3}) {
        if (level == p.level().currentLevel) {
            static_cast<mw::PlayRequests&>(p.game()).RestartLevel();
        } else {
            static_cast<mw::PlayRequests&>(p.game()).LoadLevel(level);
        }
        for (int i = 0; i < 600 && !p.level().started; ++i) p.Frames(1);
        ASSERT_TRUE(p.level().started) << "level " << level;
        EXPECT_EQ(p.level().currentLevel, level);
        EXPECT_GT(p.level().blockList.size(), 0u);
        EXPECT_EQ(p.level().pool.PoolBlockObject().size(), pool) << "level " << level;
        EXPECT_EQ(p.scene.objectCount(), objects) << "level " << level << " made objects";
    }
}

// The level selection open and at rest over a held board: its 141 buttons cost nothing per frame.
TEST_F(PlayFrames, LevelSelectionAtRestAllocatesNothing) {
    mw::test::PlayScene& p = *play;
    p.game().screens().ShowPopupLevel();
    p.Seconds(1.0f);
    ASSERT_TRUE(p.game().screens().popups().levels->built());
    ASSERT_FALSE(p.level().started);
    EXPECT_EQ(AllocationsOver(p.scene, 120), 0);
}

// The puzzle collection open and at rest, and the fragment popup once its cover has lifted off:
// their pictures and covers cost nothing per frame.
TEST_F(PlayFrames, PuzzleScreensAtRestAllocateNothing) {
    mw::test::PlayScene& p = *play;
    p.game().screens().ShowPopupPuzzle();
    p.Seconds(1.0f);
    ASSERT_TRUE(p.game().screens().popups().puzzles->gameObject()->activeSelf());
    EXPECT_EQ(AllocationsOver(p.scene, 120), 0) << "the collection";
    p.game().screens().popups().puzzles->HideFx();
    p.Seconds(0.5f);
    p.game().screens().popups().fragment->Show(13);
    p.Seconds(1.5f);
    ASSERT_FALSE(p.game().screens().popups().fragment->lifting());
    EXPECT_EQ(AllocationsOver(p.scene, 120), 0) << "the fragment popup";
}

// The skin shop open and at rest over a held board, after a lottery: its entries, swatches and
// labels cost nothing per frame.
TEST_F(PlayFrames, SkinShopAtRestAllocatesNothing) {
    mw::test::PlayScene& p = *play;
    mw::PlayProbe::SetCoins(p.game(), 100000);
    mw::PopupCubeSkin* shop = mw::PopupCubeSkin::Instance;
    ASSERT_NE(shop, nullptr);
    shop->Show();
    p.Seconds(0.5f);
    shop->OnButtonUnlock();
    p.Seconds(1.5f);
    ASSERT_EQ(p.game().skins().owned().size(), 2u);
    ASSERT_FALSE(shop->unlocking);
    ASSERT_FALSE(shop->scrolling());
    ASSERT_FALSE(p.level().started);
    EXPECT_EQ(AllocationsOver(p.scene, 120), 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
