// Steady frames allocate nothing: counted with a replaced global operator new. Every case builds
// its scene, runs a few frames to settle, then counts the allocations of the frames after.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/sequence/Sequence.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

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

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
