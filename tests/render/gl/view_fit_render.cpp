// The play view on screens of three shapes: a 9:16 phone, a tall 19.5:9 phone and a 3:4 tablet
// (whose window shows the game in a portrait column). The widest stacks, turned so that their
// farthest cube points at each side of the screen in turn, stay inside the picture, clear of the top
// bar, the clock and the boosters, and above the tray; the tray and the top bar show whole. The
// pictures go to <build>/render-pictures/ for a person.
#include "PlaySceneDraw.h"

#include "board/LevelController.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play/GameController.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

class ViewFitRenderTest : public PlaySceneDrawTest {
protected:
    static LevelController& Level() { return *GameController::Instance->levelController; }
    static PixelBox ScreenBox(PlaySession& s, const std::string& name) {
        SceneObject* o = s.scene.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o != nullptr ? PlaySceneDrawTest::ScreenBox(s, *o->GetComponent<RectTransform>()) : PixelBox{};
    }
    // The farthest cube's cell centre in the stack's own space.
    static glm::vec3 FarthestCell() {
        const LevelController& level = Level();
        glm::vec3 far{0.0f};
        for (size_t i = 0; i < level.blocks.size(); ++i)
            if (level.blocks[i] >= 1 && glm::length(level.GridPosition(static_cast<int>(i))) > glm::length(far))
                far = level.GridPosition(static_cast<int>(i));
        return far;
    }
};

TEST_F(ViewFitRenderTest, TheWidestStacksTurnedAnyWayStayOnTheScreenWithTheTrayAndTheTopBar) {
    struct Window {
        int width, height;
        const char* name;
    };
    const Window windows[] = {{540, 960, "9x16"}, {540, 1170, "19.5x9"}, {720, 960, "3x4"}};
    // The widest stacks of the catalogue (their farthest cubes 33.5 and 35.4 units from the centre),
    // and the largest board.
    const int levels[] = {506, 718, 215};
    const glm::vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const char* sideNames[] = {"right", "left", "up", "down"};

    for (const Window& w : windows) {
        for (const int number : levels) {
            SCOPED_TRACE(::testing::Message() << w.name << " level " << number);
            SceneDataFolder data;
            PlaySession s(
                data.path(),
                [number](PrefStore& prefs) {
                    prefs.SetInt("CurrentLevel", number);
                    prefs.SetInt("Tutorial", 1);
                },
                {w.width, w.height});
            ASSERT_TRUE(s.WaitForPlay()) << "the level never started";
            s.Do("frames 30");
            ASSERT_EQ(s.Dump()["level"]["number"], number);
            const int width = s.scene.screen().width, height = s.scene.screen().height;
            // A window wider than 9:16 shows the game in a portrait column of its height.
            EXPECT_EQ(height, w.height);
            EXPECT_EQ(width, std::min(w.width, w.height * 9 / 16));

            // The bars the stack must stay clear of, and the tray's panel it must stay above.
            const PixelBox topBar = ScreenBox(s, "TopBar"), clock = ScreenBox(s, "ClockPill");
            const PixelBox undo = ScreenBox(s, "ButtonUndo"), hint = ScreenBox(s, "ButtonHint");
            const PixelBox tray = ScreenBox(s, "TrayPanel");
            for (const PixelBox* box : {&topBar, &tray}) {
                EXPECT_GE(box->min.x, 0.0f);
                EXPECT_LE(box->max.x, static_cast<float>(width));
                EXPECT_GE(box->min.y, 0.0f);
                EXPECT_LE(box->max.y, static_cast<float>(height));
            }
            // Each slot's cube whole on the panel.
            for (Transform* slot : GameController::Instance->flow().tray().PositionSelect) {
                const glm::vec3 half{0.5f * slot->localScale().x, 0.5f * slot->localScale().y, 0.0f};
                for (const glm::vec3& corner : {slot->position() - half, slot->position() + half}) {
                    const glm::vec2 p(MainCamera(s).WorldToScreenPoint(corner));
                    EXPECT_TRUE(tray.Contains(p)) << "a tray slot off its panel at " << p.x << "," << p.y;
                }
            }

            Transform* pivot = GameController::Instance->stack().stack().pivot->transform();
            const glm::quat standing = Level().blockParent->localRotation();
            const glm::vec3 far = standing * FarthestCell();
            ASSERT_GT(glm::length(far), 20.0f);
            std::vector<SceneObject*> ui = Canvases(s);
            ui.push_back(GameController::Instance->flow().tray().PositionSelect.front()->parent()->gameObject());
            std::vector<SceneObject*> nothing = ui;
            nothing.push_back(Level().blockParent->gameObject());
            const ImageRgba sky = DrawWithout(s, nothing);
            for (size_t side = 0; side < std::size(sides); ++side) {
                SCOPED_TRACE(sideNames[side]);
                pivot->SetLocalRotation(glm::rotation(glm::normalize(far), sides[side]));
                const std::string picture = std::string("view_") + w.name + "_level" + std::to_string(number) + "_" +
                                            sideNames[side] + ".png";
                Draw(s, side == 0 ? picture : "");
                const ImageRgba stack = DrawWithout(s, ui);
                // Where the stack is drawn: every pixel that differs from the sky behind it.
                int drawn = 0, offEdge = 0, underBars = 0, onTray = 0;
                PixelBox reach;
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                        if (Distance(At(stack, px, py), At(sky, px, py)) < 0.04f) continue;
                        ++drawn;
                        reach.min = glm::min(reach.min, glm::vec2(px, py));
                        reach.max = glm::max(reach.max, glm::vec2(px, py));
                        if (x == 0 || x == width - 1 || y == 0 || y == height - 1) ++offEdge;
                        const glm::vec2 p{px, py};
                        if (topBar.Contains(p) || clock.Contains(p) || undo.Contains(p) || hint.Contains(p)) ++underBars;
                        if (py <= tray.max.y) ++onTray;
                    }
                }
                EXPECT_GT(drawn, width * height / 20) << "the stack is hardly drawn";
                EXPECT_EQ(offEdge, 0) << "the stack runs off the picture: x " << reach.min.x << ".." << reach.max.x;
                EXPECT_EQ(underBars, 0) << "the stack reaches under a bar: y up to " << reach.max.y;
                EXPECT_EQ(onTray, 0) << "the stack reaches the tray: y down to " << reach.min.y;
                // Turned toward a side, the stack comes close to it: the view is not zoomed out more than it needs.
                if (side < 2) {
                    EXPECT_GT(reach.max.x - reach.min.x, 0.6f * static_cast<float>(width));
                }
            }
        }
    }
}

}  // namespace
}  // namespace mw::testing
