// The cost of a frame: 1,000 behaviours that are idle (an Update that finds nothing to do), that
// move their object every frame, or that have no Update at all.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <benchmark/benchmark.h>

namespace {

// Measures Scene::Frame with many behaviours attached, to separate the cost of calling Update from
// the cost of moving an object. Idle covers both cases through its flag, and Quiet leaves Update
// alone. Fill populates the scene and runs one frame before timing starts, so the loops measure
// only later frames.
class Idle : public mw::Behaviour {
public:
    bool moving = false;
    void Update() override {
        if (!moving) return;
        transform()->SetLocalPosition(transform()->localPosition() + glm::vec3(0, 0, time().deltaTime));
    }
};

class Quiet : public mw::Behaviour {};

// Every object hangs directly under one root, so the hierarchy stays two levels deep whatever n
// is.
template <typename T>
void Fill(mw::Scene& scene, int n, bool moving) {
    mw::Transform* root = scene.CreateObject("root")->transform();
    for (int i = 0; i < n; ++i) {
        auto* b = scene.CreateObject("b", root)->AddComponent<T>();
        // Only Idle has this flag; a plain if would not compile for Quiet.
        if constexpr (std::is_same_v<T, Idle>) b->moving = moving;
    }
    scene.FlushNewBehaviours();
    scene.Frame(1.0f / 60);
}

void BM_FrameIdle(benchmark::State& state) {
    mw::Scene scene;
    Fill<Idle>(scene, static_cast<int>(state.range(0)), false);
    for (auto _ : state) scene.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameIdle)->Arg(1000);

void BM_FrameMoving(benchmark::State& state) {
    mw::Scene scene;
    Fill<Idle>(scene, static_cast<int>(state.range(0)), true);
    for (auto _ : state) scene.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameMoving)->Arg(1000);

void BM_FrameNoUpdate(benchmark::State& state) {
    mw::Scene scene;
    Fill<Quiet>(scene, static_cast<int>(state.range(0)), false);
    for (auto _ : state) scene.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameNoUpdate)->Arg(1000);

}  // namespace
