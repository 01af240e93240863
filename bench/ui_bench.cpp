// The user interface's per-frame and per-press costs on a screen the size of the level selection:
// a grid of 141 level buttons with labels, a few popups with their groups, over a camera canvas.

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times four jobs on one UI tree: a raycast, a layout pass, the collection of the draw list, and a
// frame that handles a tap. Each benchmark builds its own screen before its loop, so construction
// stays out of the timings and no state passes from one benchmark to another. The first three call
// one system directly, while the tap goes through the scene's input and a full frame, ending in
// the listener that raises the click count.
struct LevelScreen {
    mw::Scene scene;
    mw::Canvas* canvas = nullptr;
    int clicks = 0;

    LevelScreen() {
        scene.screen().SetSize(540, 960);
        mw::SceneObject* cam = scene.CreateObject("Main Camera");
        cam->transform()->SetPosition({0, 0, -100});
        auto* camera = cam->AddComponent<mw::Camera>();
        camera->orthographicSize = 80;
        mw::SceneObject* root = scene.CreateObject("Canvas");
        canvas = root->AddComponent<mw::Canvas>();
        canvas->worldCamera = camera;
        root->AddComponent<mw::CanvasScaler>();
        mw::RectTransform* grid = Add("Grid", root->transform(), {0, 0}, {1, 1}, {0, 0}, {-80, -300});
        for (int i = 0; i < 141; ++i) {
            // Six columns 160 apart, filled left to right, with each row 120 lower. For i = 140
            // the column is 2 and the row 23, which gives (-80, -2060).
            const glm::vec2 at{-400.0f + 160.0f * static_cast<float>(i % 6), 700.0f - 120.0f * static_cast<float>(i / 6)};
            mw::RectTransform* r = Add("Level" + std::to_string(i + 1), grid->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, at, {140, 100});
            auto* image = r->gameObject()->AddComponent<mw::Image>();
            auto* button = r->gameObject()->AddComponent<mw::Button>();
            button->targetGraphic = image;
            // The listener keeps the address of this object, so the screen must stay where it was
            // built for as long as its buttons can be clicked.
            button->AddListener("OnButtonLevel", [this] { ++clicks; });
            mw::RectTransform* label = Add("Text", r->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
            label->gameObject()->AddComponent<mw::Text>()->text = std::to_string(i + 1);
        }
        for (const char* name : {"PopupContinue", "PopupVictory", "PopupSetting"}) {
            mw::RectTransform* popup = Add(name, root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
            popup->gameObject()->AddComponent<mw::CanvasGroup>()->alpha = 0;
            popup->gameObject()->AddComponent<mw::Image>();
            // The popups are in the tree but inactive in every benchmark, as nothing here switches
            // them on again.
            popup->gameObject()->SetActive(false);
        }
        // Comes last, once the whole tree exists and the popups are off.
        scene.FlushNewBehaviours();
    }

    mw::RectTransform* Add(const std::string& name, mw::Transform* parent, glm::vec2 min, glm::vec2 max, glm::vec2 pos,
                           glm::vec2 size) {
        auto* rt = scene.CreateObject(name, parent)->AddComponent<mw::RectTransform>();
        rt->SetAnchors(min, max);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
};

void BM_RaycastLevelGrid(benchmark::State& state) {
    LevelScreen s;
    mw::EventSystem& events = s.scene.System<mw::EventSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(events.Raycast({230, 470}));
}
BENCHMARK(BM_RaycastLevelGrid);

void BM_LayoutPassLevelGrid(benchmark::State& state) {
    LevelScreen s;
    mw::CanvasSystem& canvases = s.scene.System<mw::CanvasSystem>();
    // Nothing changes between passes, so this is the cost of laying out an unchanged tree.
    for (auto _ : state) canvases.LayoutAll();
}
BENCHMARK(BM_LayoutPassLevelGrid);

void BM_DrawListLevelGrid(benchmark::State& state) {
    LevelScreen s;
    mw::CanvasSystem& canvases = s.scene.System<mw::CanvasSystem>();
    // Declared outside the loop so that one vector serves every iteration.
    std::vector<mw::UIDrawItem> items;
    for (auto _ : state) {
        canvases.CollectDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_DrawListLevelGrid);

void BM_TapLevelButtonFrame(benchmark::State& state) {
    LevelScreen s;
    for (auto _ : state) {
        // Press and release are both given before the single Frame call, so one iteration covers a
        // whole tap.
        s.scene.input().PointerDown({230, 470});
        s.scene.input().PointerUp({230, 470});
        s.scene.Frame(1.0f / 60.0f);
    }
    // A total over all iterations, not a rate; zero would mean the taps reached no level button.
    state.counters["clicks"] = s.clicks;
}
BENCHMARK(BM_TapLevelButtonFrame);

}  // namespace
