// A scroll list of twenty buttons on the overlay canvas of UiTest (screen pixels are canvas units):
// the viewport 600 x 800 at the screen's centre (x 240 ... 840, y 560 ... 1360), the content 2000
// tall, button i 100 tall with its top 100 i below the content's top, each with a caption below it.
#pragma once

#include "UiFixture.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

#include <array>

namespace mw::testing {

class ScrollTest : public UiTest {
protected:
    static constexpr int kItems = 20;
    static constexpr float kTop = 1360.0f;  // the viewport's top edge on the screen

    void SetUp() override {
        UiTest::SetUp();
        scroll = ui::ScrollList(scene, "List", canvasObject->transform(), {0, 0}, {600, 800}, 2000);
        for (int i = 0; i < kItems; ++i) {
            buttons[i] = ButtonAt("Item" + std::to_string(i), scroll->content->transform(),
                                  {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -100.0f * i}, {500, 90}}, &clicks[i]);
            ui::Label(scene, "Caption", buttons[i]->transform(), {0, 0}, {400, 60}, "LEVEL " + std::to_string(i + 1), 40,
                      {1, 1, 1, 1});
        }
        scene.FlushNewBehaviours();
        scene.Frame(1.0f / 60);
    }

    // The screen point of button i's centre at the list's current offset.
    glm::vec2 ItemPoint(int i) const { return {540.0f, kTop - 100.0f * i - 45.0f + scroll->offset().y}; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60);
    }
    // Pointer down at `from`, moved evenly to `to` over `frames` frames, then up there.
    void Drag(glm::vec2 from, glm::vec2 to, int frames) {
        scene.input().PointerDown(from);
        scene.Frame(1.0f / 60);
        for (int f = 1; f <= frames; ++f) {
            scene.input().PointerMove(from + (to - from) * (static_cast<float>(f) / frames));
            scene.Frame(1.0f / 60);
        }
        scene.input().PointerUp(to);
        scene.Frame(1.0f / 60);
    }
    // Frames until the list comes to rest; the number run, or -1 after `limit`.
    int SettleFrames(int limit = 600) {
        for (int f = 0; f < limit; ++f) {
            if (scroll->atRest()) return f;
            scene.Frame(1.0f / 60);
        }
        return -1;
    }

    ScrollView* scroll = nullptr;
    std::array<Button*, kItems> buttons{};
    std::array<int, kItems> clicks{};
};

}  // namespace mw::testing
