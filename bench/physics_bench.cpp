// What a tap costs: one ray cast into a 10x10x10 stack of cubes hanging under a turned pivot, with
// the world boxes cached, and again right after the pivot turned (every box recomputed).
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <benchmark/benchmark.h>

namespace {

struct Stack {
    mw::Scene scene;
    mw::SceneObject* pivot = nullptr;

    Stack() {
        pivot = scene.CreateObject("pivot");
        pivot->transform()->SetEulerAngles({30, 40, 10});
        for (int z = 0; z < 10; ++z)
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) {
                    mw::SceneObject* cube = scene.CreateObject("cube", pivot->transform());
                    cube->layer = 8;
                    cube->transform()->SetLocalPosition(
                        {-45.0f + 10.0f * static_cast<float>(x), -45.0f + 10.0f * static_cast<float>(y),
                         -45.0f + 10.0f * static_cast<float>(z)});
                    cube->transform()->SetLocalScale(glm::vec3(10.0f));
                    cube->AddComponent<mw::BoxCollider>();
                }
        scene.FlushNewBehaviours();
    }
};

const mw::Ray kTap({2.0f, 3.0f, -500.0f}, {0.0f, 0.0f, 1.0f});

void BM_RaycastThousandCachedBoxes(benchmark::State& state) {
    Stack stack;
    mw::RaycastHit hit;
    for (auto _ : state) {
        const bool found = mw::Physics::Raycast(stack.scene, kTap, hit, 2000.0f, 1 << 8);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit.distance);
    }
    if (!mw::Physics::Raycast(stack.scene, kTap, hit, 2000.0f, 1 << 8)) state.SkipWithError("the tap missed the stack");
}
BENCHMARK(BM_RaycastThousandCachedBoxes);

void BM_RaycastThousandBoxesAfterTurn(benchmark::State& state) {
    Stack stack;
    mw::RaycastHit hit;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.5f;
        stack.pivot->transform()->SetEulerAngles({30, angle, 10});
        const bool found = mw::Physics::Raycast(stack.scene, kTap, hit, 2000.0f, 1 << 8);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RaycastThousandBoxesAfterTurn);

// A spinning stack: one fixed step of the pivot's body, which marks the thousand cubes moved.
void BM_FixedStepSpinningStack(benchmark::State& state) {
    Stack stack;
    auto* body = stack.pivot->AddComponent<mw::RigidBody>();
    stack.scene.FlushNewBehaviours();
    body->angularDrag = 0.0f;
    for (auto _ : state) {
        body->angularVelocity = {0.0f, 3.0f, 1.0f};
        stack.scene.Frame(0.02f);
    }
}
BENCHMARK(BM_FixedStepSpinningStack);

}  // namespace
