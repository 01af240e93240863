// The real play scene drawn offscreen at the default window size: shipped content, a fresh data
// folder, the driver's taps. Each frame is read back and checked against what the game says is
// there (cubes where the grid holds them, the sky through empty cells, the tray, the top bar's
// labels, the tutorial hand's fingertip on its cube, a crush clearing the tray, a fading cube
// blended over what is behind it). The pictures go to <build>/render-pictures/ for a person.
#include "PlaySceneDraw.h"

#include "board/LevelController.h"
#include "board/PlayChoices.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/Block.h"
#include "play/GameController.h"
#include "screens/SettingController.h"
#include "../../PlayProbe.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

constexpr int kTutorialLevel = 1;

// A level past 50 (which plays shape 21 + (level - 51) mod 668) and its cube count, found in the
// shipped shape index: the first shape named `name`, or the largest when `name` is empty.
struct ShippedLevel {
    int level = 0;
    int cubes = 0;
};
ShippedLevel FindShippedLevel(const std::string& name) {
    std::ifstream index(std::filesystem::path(MARLOWIN_SOURCE_DIR) / "content" / "Shapes" / "index.csv");
    std::string line;
    std::getline(index, line);  // id,cubes,size,...,name
    ShippedLevel found;
    while (std::getline(index, line)) {
        const int id = std::stoi(line);
        const int cubes = std::stoi(line.substr(line.find(',') + 1));
        if (id < 21 || id > 688) continue;
        const bool named = line.substr(line.rfind(',') + 1) == name;
        if ((name.empty() && cubes > found.cubes) || (named && found.level == 0)) found = {51 + id - 21, cubes};
    }
    return found;
}
// The largest board of the catalogue.
const ShippedLevel kLargest = FindShippedLevel("");
const int kLargestLevel = kLargest.level;
// A box with a spire on a 6 x 6 x 6 box: its top corners are empty all the way through.
const ShippedLevel kHollow = FindShippedLevel("box with spire 6");
const int kHollowLevel = kHollow.level;

class PlayScreenRenderTest : public PlaySceneDrawTest {
protected:
    // A session on `level`; the tutorial runs only on a first level 1, as for a new player.
    static std::unique_ptr<PlaySession> Start(const SceneDataFolder& data, int level) {
        auto session = std::make_unique<PlaySession>(data.path(), [level](PrefStore& prefs) {
            prefs.SetInt("CurrentLevel", level);
            if (level != kTutorialLevel) prefs.SetInt("Tutorial", 1);
        });
        return session;
    }

    static GameController& Game() { return *GameController::Instance; }
    static LevelController& Level() { return *GameController::Instance->levelController; }

    static glm::vec2 Screen(PlaySession& s, const glm::vec3& world) {
        return glm::vec2(MainCamera(s).WorldToScreenPoint(world));
    }

    // The largest colour difference between two frames over a square of +-r pixels around p.
    static float MostDifferent(const ImageRgba& a, const ImageRgba& b, glm::vec2 p, int r) {
        float most = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                most = std::max(most, Distance(At(a, p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)),
                                               At(b, p.x + static_cast<float>(dx), p.y + static_cast<float>(dy))));
        return most;
    }

    // Board cubes (not in the tray) by their cell.
    static Block* CubeOfCell(PlaySession& s, int cell) {
        for (const auto& o : s.scene.objects()) {
            if (!o->activeInHierarchy()) continue;
            Block* b = o->GetComponent<Block>();
            if (b != nullptr && b->id == cell && b->PositionSelect < 0) return b;
        }
        return nullptr;
    }

    // The screen rectangle (x0, y0, x1, y1) of a user-interface element.
    static glm::vec4 ScreenRect(PlaySession& s, RectTransform& rt) {
        glm::vec4 r{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const glm::vec3& c : rt.GetWorldCorners()) {
            const glm::vec2 p = Screen(s, c);
            r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
        }
        return r;
    }

    // Pixels of a label's rectangle within a small distance of its text colour.
    static int InkPixels(PlaySession& s, const ImageRgba& img, Text& label) {
        const glm::vec4 r = ScreenRect(s, *label.gameObject()->GetComponent<RectTransform>());
        const glm::vec3 ink(label.color);
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.w); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.z); ++x)
                n += Distance(At(img, static_cast<float>(x), static_cast<float>(y)), ink) < 0.12f ? 1 : 0;
        return n;
    }

    // True when the camera's ray through the world point `world` passes every occupied cell's box
    // (grown by `margin` units for the rounded edges' shading) without touching it: seen there, the
    // frame can only show what is behind the board.
    static bool RayMissesTheBoard(PlaySession& s, const glm::vec3& world, float margin) {
        const LevelController& level = Level();
        const glm::mat4 toLocal = level.blockParent->worldToLocalMatrix();
        const glm::vec3 forward = MainCamera(s).transform()->rotation() * glm::vec3(0, 0, 1);
        const glm::vec3 o = glm::vec3(toLocal * glm::vec4(world, 1.0f));
        const glm::vec3 d = glm::vec3(toLocal * glm::vec4(forward, 0.0f));
        const float half = 5.0f + margin;
        for (int i = 0; i < static_cast<int>(level.blocks.size()); ++i) {
            if (level.blocks[static_cast<size_t>(i)] < 1) continue;
            const glm::vec3 c = CellCentre(level, i);
            float tmin = std::numeric_limits<float>::lowest(), tmax = std::numeric_limits<float>::max();
            bool hit = true;
            for (int a = 0; a < 3 && hit; ++a) {
                const float lo = c[a] - half - o[a], hi = c[a] + half - o[a];
                if (std::abs(d[a]) < 1e-6f) {
                    hit = lo <= 0 && hi >= 0;
                    continue;
                }
                float t0 = lo / d[a], t1 = hi / d[a];
                if (t0 > t1) std::swap(t0, t1);
                tmin = std::max(tmin, t0);
                tmax = std::min(tmax, t1);
                hit = tmin <= tmax;
            }
            if (hit) return false;
        }
        return true;
    }

    static glm::ivec3 CellOf(const LevelController& level, int i) {
        return {i % level.xSize, (i / level.xSize) % level.ySize, i / (level.xSize * level.ySize)};
    }
    // The cell's place in the stack's own space, as the board build puts it.
    static glm::vec3 CellCentre(const LevelController& level, int i) {
        const glm::ivec3 c = CellOf(level, i);
        return {5.0f - 5.0f * static_cast<float>(level.xSize) + 10.0f * static_cast<float>(c.x),
                5.0f - 5.0f * static_cast<float>(level.ySize) + 10.0f * static_cast<float>(c.y),
                5.0f - 5.0f * static_cast<float>(level.height) + 10.0f * static_cast<float>(c.z)};
    }
};

// A level as the player first sees it, once the cubes have flown in.
TEST_F(PlayScreenRenderTest, BoardTrayAndTopBarAreWhereTheGameSays) {
    struct Case {
        int level;
        const char* picture;
        int cubes;             // on the board at the start
        int seeThroughCells;   // at least this many empty cells show the sky
    };
    const Case cases[] = {
        {kTutorialLevel, "play_level1.png", 9, 0},
        {kLargestLevel, "play_large.png", kLargest.cubes, 0},
        {kHollowLevel, "play_hollow.png", kHollow.cubes, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        SceneDataFolder data;
        auto s = Start(data, c.level);
        ASSERT_TRUE(s->WaitForPlay()) << "the level never started";
        s->Do("frames 40");  // the tutorial shows its hand half a second in
        ASSERT_EQ(s->Dump()["level"]["number"], c.level);
        ASSERT_EQ(s->CubesOnBoard(), c.cubes);
        const LevelController& level = Level();

        const ImageRgba img = Draw(*s, c.picture);
        // Instanced: the whole board costs one call per cube material slot, whatever its size.
        EXPECT_LE(gl().stats().meshDrawCalls, 4);
        ASSERT_EQ(img.width, 540);
        ASSERT_EQ(img.height, 960);
        // Behind the board: the same frame without it (the interface stays, so it cancels out).
        const ImageRgba noBoard = DrawWithout(*s, {level.blockParent->gameObject()});
        // The sky alone: no board and no interface.
        std::vector<SceneObject*> everything = Canvases(*s);
        everything.push_back(level.blockParent->gameObject());
        const ImageRgba sky = DrawWithout(*s, everything);
        EXPECT_GT(Distance(At(sky, 270, 40), At(img, 270, 40)), 0.1f) << "the banner strip was not hidden";

        // Every cube of the front layer shows at the screen point of its centre.
        int front = 0;
        for (int cell = 0; cell < static_cast<int>(level.blocks.size()); ++cell) {
            if (CellOf(level, cell).z != 0 || level.blocks[static_cast<size_t>(cell)] < 1) continue;
            const Block* cube = CubeOfCell(*s, cell);
            ASSERT_NE(cube, nullptr) << "cell " << cell;
            const glm::vec2 p = Screen(*s, cube->transform()->position());
            EXPECT_GT(MostDifferent(img, noBoard, p, 6), 0.2f) << "the cube of cell " << cell << " is not drawn";
            ++front;
        }
        EXPECT_GT(front, 0);
        // Empty cells that nothing stands in front of or behind show what is behind the board.
        int seeThrough = 0;
        for (int cell = 0; cell < static_cast<int>(level.blocks.size()); ++cell) {
            if (level.blocks[static_cast<size_t>(cell)] >= 1) continue;
            const glm::vec3 world = level.blockParent->TransformPoint(CellCentre(level, cell));
            if (!RayMissesTheBoard(*s, world, 2.0f)) continue;
            const glm::vec2 p = Screen(*s, world);
            EXPECT_LT(MostDifferent(img, noBoard, p, 3), 0.03f) << "something is drawn at empty cell " << cell;
            ++seeThrough;
        }
        EXPECT_GE(seeThrough, c.seeThroughCells);

        // Seven tray slots, each on the screen and on the tray panel.
        ASSERT_EQ(Game().flow().tray().PositionSelect.size(), 7u);
        for (size_t i = 0; i < 7; ++i) {
            const glm::vec2 p = Screen(*s, Game().flow().tray().PositionSelect[i]->position());
            EXPECT_TRUE(p.x > 10 && p.x < 530 && p.y > 10 && p.y < 950) << "slot " << i << " at " << p.x << "," << p.y;
            EXPECT_GT(Distance(At(img, p.x, p.y), At(sky, p.x, p.y)), 0.05f) << "no panel under slot " << i;
        }
        // The top bar's level label and star counter are drawn in their ink.
        EXPECT_EQ(Game().parts().levelLabel->text, "Level " + std::to_string(c.level));
        EXPECT_GT(InkPixels(*s, img, *Game().parts().levelLabel), 150);
        EXPECT_GT(InkPixels(*s, img, *Game().parts().starCount), 20);
        EXPECT_EQ(InkPixels(*s, sky, *Game().parts().levelLabel), 0);
    }
}

// The frame as a viewer without green cones sees it (the usual linear-RGB deuteranopia matrix,
// applied to the stored values, which is close enough to judge contrast).
ImageRgba Deuteranopia(const ImageRgba& img) {
    static constexpr float m[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                      {0.280085f, 0.672501f, 0.047413f},
                                      {-0.011820f, 0.042940f, 0.968881f}};
    ImageRgba out = img;
    for (size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
        const float c[3] = {img.pixels[i] / 255.0f, img.pixels[i + 1] / 255.0f, img.pixels[i + 2] / 255.0f};
        for (int k = 0; k < 3; ++k) {
            const float v = m[k][0] * c[0] + m[k][1] * c[1] + m[k][2] * c[2];
            out.pixels[i + static_cast<size_t>(k)] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

// Picture assist on the board with the most cubes and on level 506 (among the most pictures): every
// picture carries a mark, equal pictures one mark, no two pictures the same one; each cube facing
// the camera shows its mark in the top right corner of its picture, also to a viewer with
// deuteranopia; the board still costs the same draw calls.
TEST_F(PlayScreenRenderTest, PictureAssistMarksEveryPictureOfTheLargestBoards) {
    for (const int levelNumber : {kLargestLevel, 506}) {
        SCOPED_TRACE(::testing::Message() << "level " << levelNumber);
        const std::string tag = "_" + std::to_string(levelNumber);
        SceneDataFolder data;
        auto s = Start(data, levelNumber);
        ASSERT_TRUE(s->WaitForPlay()) << "the level never started";
        const LevelController& level = Level();
        const ImageRgba plain = Draw(*s, "assist_off" + tag + ".png");
        const int calls = gl().stats().meshDrawCalls;
        PlayChoices::pictureMarks = true;
        Level().marks.ApplyPictureMarks();
        const ImageRgba marked = Draw(*s, "assist_on" + tag + ".png");
        PlayChoices::pictureMarks = false;
        EXPECT_EQ(gl().stats().meshDrawCalls, calls) << "the marks cost no draw call of their own";
        const ImageRgba markedSeen = Deuteranopia(marked);
        const ImageRgba plainSeen = Deuteranopia(plain);
        ASSERT_TRUE(WritePng((PictureDir() / ("assist_on" + tag + "_deuteranopia.png")).string(), markedSeen));
        ASSERT_TRUE(WritePng((PictureDir() / ("assist_off" + tag + "_deuteranopia.png")).string(), plainSeen));

        std::map<int, std::string> markOf;
        std::set<std::string> marks;
        std::vector<float> markSizes;
        int front = 0;
        for (int cell = 0; cell < static_cast<int>(level.blocks.size()); ++cell) {
            if (level.blocks[static_cast<size_t>(cell)] < 1) continue;
            const Block* cube = CubeOfCell(*s, cell);
            ASSERT_NE(cube, nullptr) << "cell " << cell;
            const std::string& mark = cube->Mesh->sharedMaterial()->markTexture;
            ASSERT_FALSE(mark.empty()) << "cell " << cell << " has no mark";
            const auto [it, first] = markOf.emplace(cube->Value, mark);
            EXPECT_EQ(it->second, mark) << "picture " << cube->Value << " shows two marks";
            if (first) {
                EXPECT_TRUE(marks.insert(mark).second) << mark << " is shown by two pictures";
            }
            if (CellOf(level, cell).z != 0) continue;
            // The front face's picture spans +-0.33 of the cube's mesh; its mark sits in the top right.
            const glm::vec3 corner = cube->Mesh->transform()->TransformPoint({0.2f, 0.2f, -0.47f});
            const glm::vec2 p = Screen(*s, corner);
            EXPECT_GT(MostDifferent(marked, plain, p, 2), 0.3f) << "no mark on the cube of cell " << cell;
            EXPECT_GT(MostDifferent(markedSeen, plainSeen, p, 2), 0.3f)
                << "the mark of cell " << cell << " fades for a viewer with deuteranopia";
            // The mark's dark ink in the face's top right, right of where the picture (and its
            // outline) ends.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const glm::vec2 c : {glm::vec2(0.08f, 0.0f), glm::vec2(0.37f, 0.37f)}) {
                const glm::vec2 q = Screen(*s, cube->Mesh->transform()->TransformPoint({c.x, c.y, -0.47f}));
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
            glm::vec2 inkLo(1e9f), inkHi(-1e9f);
            for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
                for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
                    if (glm::length(At(marked, static_cast<float>(x), static_cast<float>(y))) < 0.45f) {
                        inkLo = glm::min(inkLo, glm::vec2(x, y));
                        inkHi = glm::max(inkHi, glm::vec2(x, y));
                    }
            markSizes.push_back(std::max(inkHi.x - inkLo.x, inkHi.y - inkLo.y) + 1.0f);
            ++front;
        }
        EXPECT_GT(front, 0);
        EXPECT_GE(markOf.size(), 10u);
        // Large enough to tell apart at a glance on a 540 x 960 phone (the median of the front cubes:
        // a few are cut by their neighbours).
        ASSERT_FALSE(markSizes.empty());
        std::nth_element(markSizes.begin(), markSizes.begin() + markSizes.size() / 2, markSizes.end());
        EXPECT_GE(markSizes[markSizes.size() / 2], 14.0f) << "the marks are too small";
    }
}

// The settings popup at the default window size: six switch rows, each switch drawn in its state
// (green while on, grey while off), as the dump reports them.
TEST_F(PlayScreenRenderTest, SettingsPopupDrawsItsSixSwitchesInTheirStates) {
    SceneDataFolder data;
    auto s = Start(data, 2);
    ASSERT_TRUE(s->WaitForPlay());
    ASSERT_EQ(s->Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s->Do("frames 20"), "");
    ASSERT_EQ(s->Do("button OnButtonRelaxed"), "");
    ASSERT_EQ(s->Do("button OnButtonMusic"), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    const ImageRgba img = Draw(*s, "settings_six_switches.png");
    const nlohmann::json shown = s->Dump()["screens"]["settings"];
    const glm::vec3 green(0.30f, 0.74f, 0.42f), grey(0.78f, 0.77f, 0.84f);
    const std::pair<const char*, const char*> switches[] = {
        {"SwitchSound", "sound"},     {"SwitchMusic", "music"},         {"SwitchVibration", "vibration"},
        {"SwitchRelaxed", "relaxed"}, {"SwitchPictureAssist", "pictureAssist"}, {"SwitchLessMotion", "lessMotion"}};
    for (const auto& [name, key] : switches) {
        SceneObject* sw = s->scene.Find(name);
        ASSERT_NE(sw, nullptr) << name;
        const glm::vec4 r = ScreenRect(*s, *sw->GetComponent<RectTransform>());
        // Above the middle of the track: its own colour, clear of the knob and the ON / OFF text.
        const bool on = shown[key].get<bool>();
        const glm::vec2 p{(r.x + r.z) * 0.5f, r.y + (r.w - r.y) * 0.82f};
        const glm::vec3 seen = At(img, p.x, p.y);
        EXPECT_LT(Distance(seen, on ? green : grey), 0.08f) << name << (on ? " on" : " off") << " shows " << seen.r << ","
                                                             << seen.g << "," << seen.b;
    }
    EXPECT_FALSE(shown["music"].get<bool>());
    EXPECT_TRUE(shown["relaxed"].get<bool>());
    PlayChoices::relaxed = false;
    SettingController::Music = 1;
}

// The hand points with its fingertip: the top of the drawn hand is on the centre of the cube it
// asks for, step after step.
TEST_F(PlayScreenRenderTest, TutorialHandPointsWithItsFingertip) {
    SceneDataFolder data;
    auto s = Start(data, kTutorialLevel);
    ASSERT_TRUE(s->WaitForPlay());
    s->Do("frames 40");
    SceneObject* hand = Level().tutorial.HandTutorial;
    ASSERT_NE(hand, nullptr);
    const int cells[] = {2, 0, 1};
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(::testing::Message() << "step " << step);
        ASSERT_TRUE(hand->activeInHierarchy());
        const Block* cube = CubeOfCell(*s, cells[step]);
        ASSERT_NE(cube, nullptr);
        const ImageRgba with = Draw(*s, "tutorial_hand_" + std::to_string(step) + ".png");
        const ImageRgba without = DrawWithout(*s, {hand});
        // The hand is what differs; its topmost row is the fingertip.
        int top = -1, pixels = 0;
        float sumX = 0;
        int rowCount = 0;
        for (int y = with.height - 1; y >= 0; --y) {
            for (int x = 0; x < with.width; ++x) {
                if (Distance(At(with, static_cast<float>(x), static_cast<float>(y)),
                             At(without, static_cast<float>(x), static_cast<float>(y))) < 0.15f)
                    continue;
                ++pixels;
                if (top < 0) top = y;
                if (y == top) {
                    sumX += static_cast<float>(x);
                    ++rowCount;
                }
            }
        }
        ASSERT_GT(pixels, 400) << "the hand is hardly drawn";
        const glm::vec2 tip{sumX / static_cast<float>(rowCount), static_cast<float>(top)};
        const glm::vec2 aim = Screen(*s, cube->transform()->position());
        EXPECT_LT(glm::length(tip - aim), 6.0f) << "fingertip at " << tip.x << "," << tip.y << ", cube at " << aim.x
                                                << "," << aim.y;
        ASSERT_EQ(s->Do("tap-cube " + std::to_string(cells[step])), "");
        s->Do("frames 2");
    }
}

// Three equal cubes (the tutorial's three) into the tray: frames every 0.1 s while they fly, land
// and are crushed, and after it the slots show the bare tray again.
// A cube in the tray stands upright in its own well, facing the camera, however the stack is turned
// and however long it waits: it never reaches into the next well, so one cube never reads as two.
TEST_F(PlayScreenRenderTest, ATrayCubeStaysUprightInItsWell) {
    SceneDataFolder data;
    auto s = Start(data, 12);
    ASSERT_TRUE(s->WaitForPlay());
    s->Do("frames 40");
    const ImageRgba bare = Draw(*s);
    std::vector<glm::vec2> slots;
    for (Transform* t : Game().flow().tray().PositionSelect) slots.push_back(Screen(*s, t->position()));
    const float spacing = slots[1].x - slots[0].x;

    ASSERT_EQ(s->Do("tap 270 470"), "");
    ASSERT_EQ(s->Do("frames 40"), "");
    ASSERT_EQ(s->Tray().size(), 1u);
    ASSERT_EQ(s->Do("drag 100 400 400 450 0.4"), "");
    // Four looks 1.1 s apart: a cube that turned at any steady rate would be caught across a well.
    for (int look = 0; look < 4; ++look) {
        SCOPED_TRACE(::testing::Message() << "look " << look);
        ASSERT_EQ(s->Do("frames 66"), "");
        const ImageRgba img = Draw(*s, "tray_upright_" + std::to_string(look) + ".png");
        EXPECT_GT(MostDifferent(img, bare, slots[0], 4), 0.2f) << "the cube shows in its well";
        // Upright, the cube ends about half a spacing from its slot; turned 45 degrees, at 0.67.
        const glm::vec2 nextWell = slots[1] - glm::vec2(0.38f * spacing, 0.0f);
        EXPECT_LT(MostDifferent(img, bare, nextWell, 3), 0.03f) << "nothing of it reaches into the next well";
        const Block* cube = Game().flow().tray().ListSelect().at(0);
        const float turned = glm::degrees(glm::angle(cube->transform()->rotation()));
        EXPECT_LT(std::min(turned, 360.0f - turned), 0.5f) << "it faces the camera";
    }
}

TEST_F(PlayScreenRenderTest, ACrushLeavesTheTrayEmpty) {
    SceneDataFolder data;
    auto s = Start(data, kTutorialLevel);
    ASSERT_TRUE(s->WaitForPlay());
    s->Do("frames 40");
    const ImageRgba bare = Draw(*s);
    std::vector<glm::vec2> slots;
    for (Transform* t : Game().flow().tray().PositionSelect) slots.push_back(Screen(*s, t->position()));

    for (int cell : {2, 0, 1}) {
        ASSERT_EQ(s->Do("tap-cube " + std::to_string(cell)), "");
        s->Do("frames 2");
    }
    bool cubeSeenInTray = false;
    for (int i = 0; i < 20; ++i) {
        const ImageRgba img = Draw(*s, "crush_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png");
        cubeSeenInTray = cubeSeenInTray || MostDifferent(img, bare, slots[0], 4) > 0.2f;
        s->Do("frames 6");
    }
    EXPECT_TRUE(cubeSeenInTray) << "no cube ever showed in the first slot";
    s->Do("frames 60");
    ASSERT_TRUE(s->Tray().empty());
    const ImageRgba after = Draw(*s, "crush_after.png");
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_LT(MostDifferent(after, bare, slots[i], 4), 0.03f) << "slot " << i << " still shows something";
}

// A cube flying away fades out: its pixels are its own colour over what is behind it, by its alpha.
TEST_F(PlayScreenRenderTest, AFadingCubeIsBlendedOverWhatIsBehind) {
    SceneDataFolder data;
    auto s = Start(data, kLargestLevel);
    ASSERT_TRUE(s->WaitForPlay());
    // A front cube of the bottom row: it flies down, out of the stack.
    const LevelController& level = Level();
    Block* cube = nullptr;
    for (int x = 0; x < level.xSize && cube == nullptr; ++x) cube = CubeOfCell(*s, x);
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->fading, nullptr);
    // Slower than the game's setting, so that the cube is still in front of the board while it fades
    // (the fade runs by time, not by distance).
    PlayProbe::SetFlyAwaySpeed(Game(), 20);
    cube->MoveAway();
    MeshRenderer* renderer = cube->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    auto alpha = [&] { return renderer->materials().front()->color().a; };
    // Half-way: a blend that is far from both of its ends.
    for (int i = 0; i < 120 && alpha() > 0.65f; ++i) s->Do("frames 1");
    ASSERT_LT(alpha(), 0.7f) << "the cube never faded";
    ASSERT_TRUE(cube->gameObject()->activeInHierarchy());
    const float a = alpha();
    const ImageRgba faded = Draw(*s, "fade_0.png");
    const ImageRgba behind = DrawWithout(*s, {cube->gameObject()});
    // The same pose drawn whole, for the colour it is blending.
    std::vector<float> kept;
    for (const MaterialPtr& m : renderer->materials()) {
        kept.push_back(m->color().a);
        m->SetAlpha(1);
    }
    const ImageRgba whole = Draw(*s);
    for (size_t i = 0; i < kept.size(); ++i) renderer->materials()[i]->SetAlpha(kept[i]);

    // The point near the cube's centre where it hides the most (its picture may match the face
    // behind it at the very centre).
    const glm::vec2 centre = Screen(*s, cube->transform()->position());
    glm::vec2 c = centre;
    for (int dy = -6; dy <= 6; dy += 2)
        for (int dx = -6; dx <= 6; dx += 2) {
            const glm::vec2 p = centre + glm::vec2(dx, dy);
            if (Distance(At(whole, p.x, p.y), At(behind, p.x, p.y)) > Distance(At(whole, c.x, c.y), At(behind, c.x, c.y)))
                c = p;
        }
    EXPECT_GT(Distance(At(whole, c.x, c.y), At(behind, c.x, c.y)), 0.1f) << "the cube hides nothing here";
    const glm::vec3 f = At(faded, c.x, c.y), w = At(whole, c.x, c.y), b = At(behind, c.x, c.y);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(f[ch], a * w[ch] + (1 - a) * b[ch], 0.04f) << "channel " << ch;
    // A few more frames of it, to look at.
    for (int i = 1; i <= 4; ++i) {
        s->Do("frames 6");
        Draw(*s, "fade_" + std::to_string(i) + ".png");
    }
}

}  // namespace
}  // namespace mw::testing
