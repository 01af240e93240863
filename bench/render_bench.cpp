// Drawing 1,000 cubes (and 27) at 720 x 1280 offscreen with the antialiasing the renderer chooses: a
// whole frame (draw list, picture lookups, instance upload, background, the world's calls, resolve),
// the bare instanced draws of the same cubes from instances already on the GPU (into the same target),
// both side by side in one loop, the window's frame with multisampling forced on beside the plain
// one, and the draw list alone as a headless run keeps it or builds it.
// Each GL case waits for the GL to finish, so the figures are what the (software) renderer spends.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// A side^3 board (10: 1,000 cubes) on the game's 10-unit grid, turned as a level starts.
struct Board {
    mw::Scene scene;
    mw::Camera* camera = nullptr;

    explicit Board(int side = 10) {
        scene.screen().SetSize(kWidth, kHeight);
        scene.SetContentDir(std::string(MARLOWIN_SOURCE_DIR) + "/content");
        mw::SceneObject* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -1000});
        camera = cam->AddComponent<mw::Camera>();
        camera->orthographicSize = 110;
        camera->farClipPlane = 3000;
        camera->backgroundColor = {0.80f, 0.88f, 0.97f, 1};
        mw::SceneObject* parent = scene.CreateObject("blockParent");
        parent->transform()->SetLocalEulerAngles({-10, 10, 0});
        auto body = std::make_shared<mw::Material>("Body");
        auto edge = std::make_shared<mw::Material>("Edge");
        const char* icons[] = {"banana", "anchor", "balloon", "avocado", "airplane", "alarm_clock", "basket", "bird"};
        std::vector<mw::MaterialPtr> pictures;
        for (const char* icon : icons) {
            auto m = std::make_shared<mw::Material>(std::string("CubeItem/MaterialCube/") + icon);
            m->mainTexture = m->name;
            pictures.push_back(m);
        }
        const float first = -5.0f * static_cast<float>(side - 1);
        for (int i = 0; i < side * side * side; ++i) {
            const int x = i % side, y = (i / side) % side, z = i / (side * side);
            mw::SceneObject* o = scene.CreateObject("Block", parent->transform());
            o->transform()->SetLocalPosition({first + 10.0f * x, first + 10.0f * y, first + 10.0f * z});
            o->transform()->SetLocalScale(glm::vec3(10));
            auto* r = o->AddComponent<mw::MeshRenderer>();
            r->SetMesh(mw::Mesh::SharedCube());
            r->SetSharedMaterials({pictures[static_cast<size_t>(i) % pictures.size()], body, edge});
        }
        scene.FlushNewBehaviours();
    }
};

// The backend with the antialiasing the renderer chooses, or with multisampling forced on.
mw::SdlBackend* Backend(benchmark::State& state, bool multisampled = false) {
    static std::unique_ptr<mw::SdlBackend> backends[2];
    static std::string errors[2];
    std::unique_ptr<mw::SdlBackend>& backend = backends[multisampled];
    std::string& error = errors[multisampled];
    if (!backend && error.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        mw::SdlBackendOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        if (multisampled) options.antialiasing = mw::SdlBackendOptions::Antialiasing::On;
        backend = mw::SdlBackend::Create(options, error);
    }
    if (!backend) state.SkipWithError(("no GL context: " + error).c_str());
    else backend->MakeCurrent();
    return backend.get();
}

// The renderer with `board` drawn once (pictures load on the first frame); null without a GL.
mw::GlRenderer* DrawnOnce(benchmark::State& state, Board& board, bool multisampled = false) {
    mw::SdlBackend* backend = Backend(state, multisampled);
    if (!backend) return nullptr;
    mw::GlRenderer& gl = backend->renderer();
    gl.Render(board.scene, *board.camera);
    glFinish();
    return &gl;
}

void BM_Frame1000Cubes(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    mw::GlRenderer* drawn = DrawnOnce(state, board);
    if (!drawn) return;
    mw::GlRenderer& gl = *drawn;
    for (auto _ : state) {
        gl.Render(board.scene, *board.camera);
        glFinish();
    }
    state.counters["draw_calls"] = gl.stats().drawCalls;
    state.counters["cube_calls"] = gl.stats().meshDrawCalls;
    state.counters["triangles"] = gl.stats().triangles;
    state.counters["samples"] = gl.samples();
}
BENCHMARK(BM_Frame1000Cubes)->Arg(10)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareInstancedDraw1000Cubes(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    mw::GlRenderer* drawn = DrawnOnce(state, board);
    if (!drawn) return;
    mw::GlRenderer& gl = *drawn;
    for (auto _ : state) {
        gl.RedrawWorld();
        glFinish();
    }
    state.counters["cube_calls"] = gl.stats().meshDrawCalls;
}
BENCHMARK(BM_BareInstancedDraw1000Cubes)->Arg(10)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole frame and the bare draws one after the other in every iteration, so that the ratio is
// taken from frames drawn moments apart (the load of a shared machine drifts between two separately
// run benchmarks): medians of each and of the frame-to-bare ratios.
// Second argument 1: multisampling forced on, whatever the renderer would choose.
void BM_FrameBesideBare(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    mw::GlRenderer* drawn = DrawnOnce(state, board, state.range(1) != 0);
    if (!drawn) return;
    mw::GlRenderer& gl = *drawn;
    std::vector<double> frames, bares, ratios;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        gl.Render(board.scene, *board.camera);
        glFinish();
        const auto t1 = Clock::now();
        gl.RedrawWorld();
        glFinish();
        const auto t2 = Clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bares.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        ratios.push_back(frames.back() / bares.back());
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["frame_ms"] = median(frames);
    state.counters["bare_ms"] = median(bares);
    state.counters["frame_per_bare"] = median(ratios);
    state.counters["samples"] = gl.samples();
}
BENCHMARK(BM_FrameBesideBare)->Args({10, 0})->Args({3, 0})->Args({10, 1})->Args({3, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// What multisampling costs a window: the same board drawn as a window's frame (Draw, as the game
// presents it, drawn whether or not it changed) by a plain backend and by one with 4x multisampling
// forced on, one after the other in every iteration; medians of each and of their ratio. The plain
// frame goes straight into its window, the multisampled one is resolved into its window.
void BM_MultisampledBesidePlain(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    mw::SdlBackend* plain = Backend(state, false);
    mw::SdlBackend* multisampled = Backend(state, true);
    if (!plain || !multisampled) return;
    const auto frame = [&](mw::SdlBackend& b) {
        b.MakeCurrent();
        b.renderer().RedrawNext();
        b.renderer().Draw(board.scene, board.camera, kWidth, kHeight);
        glFinish();
    };
    frame(*plain);
    frame(*multisampled);
    std::vector<double> plains, multis, ratios;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame(*plain);
        const auto t1 = Clock::now();
        frame(*multisampled);
        const auto t2 = Clock::now();
        plains.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        multis.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        ratios.push_back(multis.back() / plains.back());
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["plain_ms"] = median(plains);
    state.counters["multisampled_ms"] = median(multis);
    state.counters["multisampled_per_plain"] = median(ratios);
    state.counters["samples"] = multisampled->renderer().samples();
    state.counters["into_window"] = multisampled->renderer().FrameInWindow() && plain->renderer().FrameInWindow();
}
BENCHMARK(BM_MultisampledBesidePlain)->Arg(10)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The draw list of the same board kept from frame to frame (nothing changed: it is left as it is)
// and built anew every frame, as it was before it kept what it built.
template <bool kAnew>
void BM_DrawList1000Cubes(benchmark::State& state) {
    Board board;
    mw::NullRenderer renderer;
    renderer.Render(board.scene, *board.camera);
    for (auto _ : state) {
        if (kAnew) renderer.InvalidateDrawList();
        renderer.Render(board.scene, *board.camera);
        benchmark::DoNotOptimize(renderer.stats().instances);
    }
    state.counters["instances"] = renderer.stats().instances;
    state.counters["rebuilds"] = static_cast<double>(renderer.drawList().counters().rebuilds);
}
BENCHMARK(BM_DrawList1000Cubes<false>)->Name("BM_DrawListKept1000Cubes")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawList1000Cubes<true>)->Name("BM_DrawListAnew1000Cubes")->Unit(benchmark::kMicrosecond);

}  // namespace
