// Drawing steady frames allocates nothing: the draw list of a 1,000-cube board with fading cubes,
// sprites, a line and a particle burst, and a whole GL frame with labels, counted with a replaced
// global operator new after a few frames to settle.
#include "RenderFixture.h"

#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so it is ready even for allocations made while other globals are being
// constructed. Atomic because any thread may allocate.
std::atomic<long> g_allocations{0};
}

// Replaces the allocator for the whole program, including the test framework, so only differences
// between two readings mean anything.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, but operator new must give a valid pointer for size 0, so one
    // byte is asked for instead.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single form so that arrays are counted too, once each.
void* operator new[](std::size_t size) { return operator new(size); }
// Memory comes from malloc, so every form of delete must hand it to free; leaving one out could
// pair it with another allocator.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace mw::testing {
namespace {

// A board with everything the draw list handles.
void Populate(RenderScene& rs) {
    rs.FillBoard(10, 10, 10, {"banana", "anchor", "balloon", "avocado"});
    // Every seventh cube from 0 to 343 fades, so see-through cubes are spread among the solid
    // ones.
    for (int i = 0; i < 50; ++i) RenderScene::MakeFading(rs.cubes[static_cast<size_t>(i) * 7], 0.5f);
    for (int i = 0; i < 3; ++i) {
        SceneObject* star = rs.scene.CreateObject("Star");
        star->transform()->SetPosition({10.0f * i, 60, -50});
        star->AddComponent<SpriteRenderer>()->sprite = "ui/star";
    }
    SceneObject* light = rs.scene.CreateObject("Light");
    light->AddComponent<LineRenderer>()->SetPosition(1, {30, 0, 0});
    auto* burst = rs.scene.CreateObject("Burst")->AddComponent<ParticleSystem>();
    burst->startLifetimeMin = burst->startLifetimeMax = 100;  // alive for the whole test
    // FillBoard flushed only its own cubes; the stars, the line and the burst were created after
    // that.
    rs.scene.FlushNewBehaviours();
}

// The callable is a template parameter, not a std::function, whose own storage might allocate and
// be counted.
template <typename Draw>
long AllocationsOver(RenderScene& rs, int frames, Draw draw) {
    const long before = g_allocations.load();
    for (int i = 0; i < frames; ++i) {
        // The scene's update falls inside the count as well, so it must be as free of allocations
        // as the drawing.
        rs.scene.Frame(1.0f / 60);
        draw();
    }
    return g_allocations.load() - before;
}

TEST(RenderAllocations, SteadyDrawListBuildsAllocateNothing) {
    RenderScene rs;
    Populate(rs);
    NullRenderer renderer;
    auto draw = [&] { renderer.Render(rs.scene, *rs.camera); };
    // Warm-up frames, their count ignored: buffers may grow here to the size that later frames
    // reuse.
    AllocationsOver(rs, 3, draw);
    EXPECT_EQ(AllocationsOver(rs, 10, draw), 0);
    // The value is still 2 after 13 renders, so the statistics cover a single one and do not add
    // up.
    EXPECT_EQ(renderer.stats().meshDrawCalls, 1 + 1);  // the opaque cubes, then the fading ones together
}

TEST(RenderAllocations, SteadyGlFramesWithInterfaceAllocateNothing) {
    // The final 0 keeps a driver already chosen in the environment. It has to be set before the
    // backend is created, as SDL reads it when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    SdlBackendOptions options;
    options.vsync = false;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options, error);
    // A machine without GL skips the test instead of failing it.
    if (!backend) GTEST_SKIP() << "no GL context can be made here: " << error;

    RenderScene rs;
    rs.scene.SetContentDir(std::string(MARLOWIN_SOURCE_DIR) + "/content");
    Populate(rs);
    SceneObject* canvasObject = rs.scene.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>()->worldCamera = rs.camera;
    canvasObject->AddComponent<CanvasScaler>();
    SceneObject* label = rs.scene.CreateObject("Label", canvasObject->transform());
    label->AddComponent<RectTransform>()->SetSizeDelta({600, 200});
    label->AddComponent<Text>()->text = "Level 12 of many, wrapped across lines";
    SceneObject* panel = rs.scene.CreateObject("Panel", canvasObject->transform());
    panel->AddComponent<RectTransform>()->SetSizeDelta({800, 300});
    panel->AddComponent<Image>()->sprite = "ui/rounded";
    rs.scene.FlushNewBehaviours();
    backend->ReadScreen(rs.scene.screen());

    auto draw = [&] { backend->Present(rs.scene); };
    AllocationsOver(rs, 3, draw);
    // Only operator new is counted: memory that C code takes straight from malloc, as in SDL or
    // the GL driver, does not show up in this number.
    EXPECT_EQ(AllocationsOver(rs, 10, draw), 0);
}

}  // namespace
}  // namespace mw::testing
