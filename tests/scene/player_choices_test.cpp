// The three comfort choices of the settings popup in the real play scene, driven as a script drives
// it: relaxed play holds the clock of a timed level and gives it back where it stood, picture
// assist marks every picture of the board and the tray with a mark of its own, less motion stills
// the decorations and stops the stack when the finger leaves it; all six switches fit the popup on
// a small and a tall screen, are pressed through the driver and shown in the dump.
#include "PlaySceneFixture.h"
#include "session_moves.h"

#include "board/LevelController.h"
#include "board/PlayChoices.h"
#include "board/ShapeGrid.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "play/Block.h"
#include "play/GameController.h"
#include "screens/AttentionWobble.h"
#include "screens/PopupComplete.h"
#include "screens/RotateObject.h"
#include "screens/RunningLight.h"
#include "screens/ScaleInOut.h"
#include "screens/SettingController.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <set>

namespace mw {
namespace {

using test::PlaySession;

struct Switch {
    const char* handler;
    const char* key;   // in the store
    const char* dump;  // in the dump's screens.settings
};
const Switch kSwitches[] = {
    {"OnButtonSound", "Sound", "sound"},
    {"OnButtonMusic", "Music", "music"},
    {"OnButtonVibration", "Vibration", "vibration"},
    {"OnButtonRelaxed", "Relaxed", "relaxed"},
    {"OnButtonPictureAssist", "PictureAssist", "pictureAssist"},
    {"OnButtonLessMotion", "LessMotion", "lessMotion"},
};

struct PlayerChoices : ::testing::Test {
    ~PlayerChoices() override {
        s.reset();
        SettingController::Sound = SettingController::Music = SettingController::Vibration = 1;
        PlayChoices::relaxed = PlayChoices::pictureMarks = PlayChoices::lessMotion = false;
    }
    void Open(int level, const std::function<void(PrefStore&)>& more = {}, const std::filesystem::path& folder = {}) {
        s = std::make_unique<PlaySession>(folder.empty() ? data.path() : folder, [&](PrefStore& store) {
            store.SetInt("CurrentLevel", level);
            store.SetInt("Tutorial", 1);
            if (more) more(store);
        });
        ASSERT_TRUE(s->WaitForPlay()) << "the board never started play";
    }
    void ShowSettings() {
        ASSERT_EQ(s->Do("button ShowPopupSetting"), "");
        ASSERT_EQ(s->Do("frames 20"), "");
        ASSERT_TRUE(s->PopupShown("PopupSetting"));
    }
    void CloseSettings() {
        ASSERT_EQ(s->Do("button OnButtonBack"), "");
        ASSERT_EQ(s->Do("frames 25"), "");
        ASSERT_FALSE(s->PopupShown("PopupSetting"));
    }
    // Opens the popup, presses the switch and closes the popup again.
    void Toggle(const std::string& handler) {
        ASSERT_NO_FATAL_FAILURE(ShowSettings());
        ASSERT_EQ(s->Do("button " + handler), "");
        ASSERT_NO_FATAL_FAILURE(CloseSettings());
    }
    float TimePush() const { return s->Counters()["TimePush"].get<float>(); }
    std::string Clock() const { return s->Dump()["level"]["clock"].get<std::string>(); }
    nlohmann::json Settings() const { return s->Dump()["screens"]["settings"]; }
    GameController& Game() const { return *s->scene.Find("GameController")->GetComponent<GameController>(); }

    test::SceneDataFolder data;
    std::unique_ptr<PlaySession> s;
};

// What a kill leaves on disk at this moment: every committed write.
void CopyStore(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& f : std::filesystem::directory_iterator(from))
        if (f.path().filename().string().rfind("prefs.sqlite", 0) == 0) std::filesystem::copy_file(f.path(), to / f.path().filename());
}

// Level 10 allows 80 s: in relaxed play 200 s pass without the clock moving, showing, or running
// out; off again, it runs on from where it stood.
TEST_F(PlayerChoices, RelaxedHoldsTheClockOfATimedLevelAndOffResumesIt) {
    ASSERT_NO_FATAL_FAILURE(Open(10));
    const int maxTime = s->Counters()["MaxTime"].get<int>();
    ASSERT_GE(maxTime, 1) << "level 10 is timed";
    ASSERT_LT(maxTime, 200);
    ASSERT_EQ(s->Do("wait 3"), "");
    ASSERT_NE(Clock(), "");
    ASSERT_GT(TimePush(), 2.0f);

    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    ASSERT_EQ(s->Do("button OnButtonRelaxed"), "");
    const std::filesystem::path killed = data.path() / "killed";
    CopyStore(data.path(), killed);
    ASSERT_NO_FATAL_FAILURE(CloseSettings());
    EXPECT_TRUE(Settings()["relaxed"].get<bool>());

    const float held = TimePush();
    ASSERT_EQ(s->Do("wait 200"), "");
    EXPECT_EQ(TimePush(), held) << "the clock stands where it was";
    EXPECT_EQ(Clock(), "") << "no clock is shown";
    EXPECT_TRUE(Game().parts().noLimitPill->activeInHierarchy()) << "the level shows No limit";
    EXPECT_FALSE(s->PopupShown("PopupContinue")) << "no time runs out";
    EXPECT_TRUE(s->Started());

    ASSERT_NO_FATAL_FAILURE(Toggle("OnButtonRelaxed"));
    ASSERT_EQ(s->Do("wait 2"), "");
    EXPECT_GT(TimePush(), held + 1.5f) << "the clock runs again";
    EXPECT_LT(TimePush(), held + 3.0f) << "from where it stood";
    EXPECT_FALSE(Game().parts().noLimitPill->activeInHierarchy());
    EXPECT_EQ(Clock(), FormatClockText(static_cast<int>(static_cast<float>(maxTime) - TimePush())));

    // Killed right after the press, the game comes back relaxed: its switch is on, the clock stands.
    s.reset();
    PlayChoices::relaxed = false;
    s = std::make_unique<PlaySession>(killed);
    ASSERT_TRUE(s->WaitForPlay());
    EXPECT_TRUE(Settings()["relaxed"].get<bool>());
    EXPECT_TRUE(s->scene.Find("PopupSetting")->GetComponent<SettingController>()->ObjectRelaxedOn->activeSelf());
    const float restored = TimePush();
    ASSERT_EQ(s->Do("wait 2"), "");
    EXPECT_EQ(TimePush(), restored);
    EXPECT_EQ(Clock(), "");
}

// Screen rectangle of an element: min x, min y, max x, max y.
glm::vec4 ScreenRect(const Camera& camera, SceneObject* object) {
    glm::vec4 r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const glm::vec3& corner : object->GetComponent<RectTransform>()->GetWorldCorners()) {
        const glm::vec3 p = camera.WorldToScreenPoint(corner);
        r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
    }
    return r;
}

bool Overlap(glm::vec4 a, glm::vec4 b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

TEST_F(PlayerChoices, SixSwitchesFitSmallAndTallScreensAndArePressedThroughTheDriver) {
    const glm::ivec2 screens[] = {{540, 960}, {540, 1170}, {1080, 2400}};
    for (const glm::ivec2 size : screens) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        test::SceneDataFolder folder;
        ASSERT_NO_FATAL_FAILURE(Open(2, {}, folder.path()));
        s->backend.SetScreenSize(size.x, size.y);
        s->backend.ReadScreen(s->scene.screen());
        ASSERT_NO_FATAL_FAILURE(ShowSettings());
        const Camera& camera = *Camera::main(s->scene);
        EventSystem& events = s->scene.System<EventSystem>();
        const glm::vec4 screen{0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
        std::vector<glm::vec4> taken;
        std::vector<std::string> names;
        for (const char* handler : {"OnButtonSound", "OnButtonMusic", "OnButtonVibration", "OnButtonRelaxed",
                                    "OnButtonPictureAssist", "OnButtonLessMotion", "OnButtonBack", "OnButtonHome",
                                    "OnButtonRestart", "OnButtonPrivacy"}) {
            Button* button = events.FindButton(handler);
            ASSERT_NE(button, nullptr) << handler;
            glm::vec2 point{0.0f};
            EXPECT_TRUE(events.IsReachable(button, point)) << handler;
            const glm::vec4 r = ScreenRect(camera, button->gameObject());
            EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.z <= screen.z && r.w <= screen.w) << handler << " is off the screen";
            for (size_t k = 0; k < taken.size(); ++k) EXPECT_FALSE(Overlap(r, taken[k])) << handler << " over " << names[k];
            taken.push_back(r);
            names.push_back(handler);
        }
        // The switch rows stay apart too (a caption never runs under the next row).
        std::vector<glm::vec4> rows;
        for (const char* row : {"RowSound", "RowMusic", "RowVibration", "RowRelaxed", "RowPictureAssist", "RowLessMotion"}) {
            const glm::vec4 r = ScreenRect(camera, s->scene.Find(row));
            for (const glm::vec4& other : rows) EXPECT_FALSE(Overlap(r, other)) << row;
            EXPECT_TRUE(r.y >= 0.0f && r.w <= screen.w) << row;
            rows.push_back(r);
        }

        // Each press flips its switch in the dump and in the store at once; a second press flips it back.
        for (const Switch& sw : kSwitches) {
            const bool before = Settings()[sw.dump].get<bool>();
            EXPECT_EQ(before, std::string(sw.key) == "Sound" || std::string(sw.key) == "Music" ||
                                  std::string(sw.key) == "Vibration")
                << sw.key << ": sound, music and vibration start on, the comfort choices off";
            ASSERT_EQ(s->Do(std::string("button ") + sw.handler), "");
            EXPECT_EQ(Settings()[sw.dump].get<bool>(), !before) << sw.key;
            EXPECT_EQ(test::StoredInt(s->Dump(), sw.key, -1), before ? 0 : 1) << sw.key;
        }
        for (const Switch& sw : kSwitches) ASSERT_EQ(s->Do(std::string("button ") + sw.handler), "");
        for (const Switch& sw : kSwitches)
            EXPECT_EQ(test::StoredInt(s->Dump(), sw.key, -1), Settings()[sw.dump].get<bool>() ? 1 : 0) << sw.key;
        s.reset();
        SettingController::Sound = SettingController::Music = SettingController::Vibration = 1;
        PlayChoices::relaxed = PlayChoices::pictureMarks = PlayChoices::lessMotion = false;
    }
}

// The mark each live cube shows, by cell (board) or by tray slot + 1000.
std::map<int, std::pair<int, std::string>> Marks(Scene& scene) {
    std::map<int, std::pair<int, std::string>> out;
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        const Block* b = o->GetComponent<Block>();
        if (b == nullptr || b->Mesh == nullptr || b->Value < 1) continue;
        const Material* m = b->Mesh->sharedMaterial();
        out[b->PositionSelect >= 0 ? 1000 + b->PositionSelect : b->id] = {b->Value, m ? m->markTexture : "?"};
    }
    return out;
}

// Equal pictures share one mark, no two pictures share one, and no cube is without.
void ExpectOneMarkPerPicture(const std::map<int, std::pair<int, std::string>>& marks) {
    std::map<int, std::string> byValue;
    std::map<std::string, int> byMark;
    for (const auto& [where, vm] : marks) {
        const auto& [value, mark] = vm;
        EXPECT_FALSE(mark.empty()) << "cube " << where << " has no mark";
        const auto [v, newValue] = byValue.emplace(value, mark);
        EXPECT_EQ(v->second, mark) << "picture " << value << " shows two marks";
        const auto [k, newMark] = byMark.emplace(mark, value);
        EXPECT_EQ(k->second, value) << mark << " is shown by two pictures";
    }
}

TEST_F(PlayerChoices, PictureAssistMarksEveryPictureOfTheBoardAndTheTrayWithItsOwnMark) {
    ASSERT_NO_FATAL_FAILURE(Open(506, test::WithHints({})));
    for (const auto& [where, vm] : Marks(s->scene)) EXPECT_EQ(vm.second, "") << "off by default, cube " << where;

    ASSERT_NO_FATAL_FAILURE(Toggle("OnButtonPictureAssist"));
    const auto marks = Marks(s->scene);
    std::set<int> pictures;
    for (const auto& [where, vm] : marks) pictures.insert(vm.first);
    ASSERT_GE(pictures.size(), 10u);
    ExpectOneMarkPerPicture(marks);
    for (const auto& [where, vm] : marks)
        EXPECT_LE(vm.second, PictureMarks::MarkName(static_cast<int>(pictures.size()) - 1)) << "marks are dealt from the first";

    // Taken into the tray, a cube keeps its mark; the rest of the level keeps its numbering.
    bool took = false;
    for (const int value : pictures)
        if (!took) took = s->TakeCube(value) >= 0;
    ASSERT_TRUE(took) << "no cube could be taken";
    ASSERT_GE(s->Tray().size(), 1u);
    const auto after = Marks(s->scene);
    ExpectOneMarkPerPicture(after);
    for (const auto& [where, vm] : after)
        for (const auto& [w, before] : marks)
            if (before.first == vm.first) {
                EXPECT_EQ(before.second, vm.second) << "picture " << vm.first;
            }

    ASSERT_NO_FATAL_FAILURE(Toggle("OnButtonPictureAssist"));
    for (const auto& [where, vm] : Marks(s->scene)) EXPECT_EQ(vm.second, "") << "switched off, cube " << where;
}

// The transforms of every decoration that moves by itself.
std::vector<glm::mat4> Decorations(Scene& scene, int& count) {
    std::vector<glm::mat4> out;
    count = 0;
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        if (o->GetComponent<RotateObject>() == nullptr && o->GetComponent<ScaleInOut>() == nullptr &&
            o->GetComponent<RunningLight>() == nullptr && o->GetComponent<AttentionWobble>() == nullptr)
            continue;
        ++count;
        out.push_back(o->transform()->localToWorldMatrix());
    }
    return out;
}

// The level-complete card's celebration (rays, sparkles, the bobbing picture) and the top bar's
// rocking skin button stand still with less motion on, and move with it off.
TEST_F(PlayerChoices, LessMotionStillsTheCelebrationOfTheLevelCompleteCard) {
    for (const bool calm : {true, false}) {
        SCOPED_TRACE(calm ? "less motion" : "full motion");
        test::SceneDataFolder folder;
        ASSERT_NO_FATAL_FAILURE(
            Open(4, test::WithHints([calm](PrefStore& p) { p.SetInt("LessMotion", calm ? 1 : 0); }), folder.path()));
        ASSERT_EQ(test::FinishWithHints(*s, 2), "");
        bool card = false;
        for (int i = 0; i < 300 && !card; ++i) {
            if (s->PopupShown("PopupVictory")) s->Do("button OnButtonNext");
            // A first win may hand out a puzzle fragment before the card.
            if (s->PopupShown("PopupPuzzleFragment")) s->Do("button OnButtonContinue");
            ASSERT_EQ(s->Do("frames 5"), "");
            card = s->PopupShown("PopupComplete");
        }
        ASSERT_TRUE(card) << "no level-complete card";
        ASSERT_EQ(s->Do("wait 1"), "");
        int count = 0;
        const std::vector<glm::mat4> before = Decorations(s->scene, count);
        ASSERT_GE(count, 2) << "the card's rays and sparkles are up";
        ASSERT_EQ(s->Do("frames 60"), "");
        int now = 0;
        const std::vector<glm::mat4> after = Decorations(s->scene, now);
        ASSERT_EQ(now, count);
        int moved = 0;
        for (size_t i = 0; i < before.size(); ++i) moved += before[i] != after[i] ? 1 : 0;
        if (calm)
            EXPECT_EQ(moved, 0) << "decorations moved over 60 frames";
        else
            EXPECT_GT(moved, 0) << "the decorations move without the choice";
        s.reset();
        PlayChoices::lessMotion = false;
    }
}

// A drag that lets go turns the stack no further with less motion on; without it the stack coasts.
TEST_F(PlayerChoices, LessMotionStopsTheStackWithinAFrameOfTheRelease) {
    for (const bool calm : {true, false}) {
        SCOPED_TRACE(calm ? "less motion" : "full motion");
        test::SceneDataFolder folder;
        ASSERT_NO_FATAL_FAILURE(Open(2, [calm](PrefStore& p) { p.SetInt("LessMotion", calm ? 1 : 0); }, folder.path()));
        Transform* stack = Game().stack().stack().body != nullptr ? Game().stack().stack().body->transform() : Game().stack().stack().pivot->transform();
        ASSERT_EQ(s->Do("drag 150 500 400 520 0.15"), "");
        ASSERT_EQ(s->Do("frames 1"), "");
        const glm::quat released = stack->rotation();
        ASSERT_EQ(s->Do("frames 20"), "");
        const float turned = std::abs(glm::dot(released, stack->rotation()));
        if (calm)
            EXPECT_NEAR(turned, 1.0f, 1e-6f) << "the stack turned on after the release";
        else
            EXPECT_LT(turned, 1.0f - 1e-5f) << "the stack coasts after a release without the choice";
        s.reset();
        PlayChoices::lessMotion = false;
    }
}

}  // namespace
}  // namespace mw
