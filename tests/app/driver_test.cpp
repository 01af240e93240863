// The automation driver: script lines, their errors, frame timing, events and the dump.
#include "AppFixture.h"

#include "../prefs/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace mw::test {
namespace {

// Feeds short scripts to a driver on a headless scene and checks the result from three sides: the
// exit code and error text, the frame count, and the journal of events. Most tests build a new
// DrivenScene, because time, input and a requested quit stay with the scene between runs. The dump
// tests write JSON into a temporary folder and read it back through this helper, which throws when
// the text does not parse. The last tests use HeadlessBackend without a driver.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

struct BadScript {
    const char* script;
    int line;
    const char* error;  // what the message must contain
};

TEST(DriverScript, ErrorsNameFileLineAndCause) {
    const BadScript cases[] = {
        {"jump 3\n", 1, "unknown command 'jump'"},
        {"# comment\n\n   \nframes\n", 4, "'frames' takes 1 argument, got 0"},
        {"frames 1 2\n", 1, "'frames' takes 1 argument, got 2"},
        {"frames -1\n", 1, "'-1' is not a whole number"},
        {"frames 1.5\n", 1, "'1.5' is not a whole number"},
        {"frames 99999999999999999999\n", 1, "is more than"},
        {"frames 10000001\n", 1, "is more than 10000000"},
        {"frames 2\nwait soon\n", 2, "'soon' is not a number of seconds"},
        {"wait -0.5\n", 1, "not a number of seconds"},
        {"wait nan\n", 1, "not a number of seconds"},
        {"wait inf\n", 1, "not a number of seconds"},
        {"key\n", 1, "'key' takes 1 argument, got 0"},
        {"key Space\n", 1, "unknown key 'Space'"},
        {"key f13\n", 1, "unknown key 'f13'"},
        {"focus 2\n", 1, "'2' is neither 0 nor 1"},
        {"pause now\n", 1, "'pause' takes 0 arguments, got 1"},
        {"Frames 1\n", 1, "unknown command 'Frames'"},
        {"dump\n", 1, "'dump' takes 1 argument"},
        {"dump /nonexistent-folder/d.json\n", 1, "dump: cannot write /nonexistent-folder/d.json"},
    };
    for (const BadScript& c : cases) {
        // A new scene for each case, so that frames run by one script cannot affect the next.
        DrivenScene s;
        const ScriptResult r = s.Run(c.script, "level.script");
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_EQ(r.line, c.line) << c.script;
        // rfind with position 0 matches only at the very start, so this checks that the message
        // begins with name and line, not merely that it contains them.
        EXPECT_EQ(r.error.rfind("level.script:" + std::to_string(c.line) + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.script << " gave: " << r.error;
    }
}

// A wait turns seconds into frames at 60 a second, so 2.5 gives 150. A key takes two frames, one
// down and one up, while pause, resume and focus take none.
TEST(DriverScript, GoodLinesRunTheirFrames) {
    const struct {
        const char* script;
        long frames;
    } cases[] = {
        {"", 0},
        {"# only a comment\n\n \t \n", 0},
        {"frames 0\n", 0},
        {"frames 3\r\n  frames\t2  \n", 5},   // CR line ends, blanks around words
        {"   # indented comment\nframes 1\n", 1},
        {"wait 1\n", 60},
        {"wait 0.1\n", 6},
        {"wait 4.15\n", 249},                  // not 250: 4.15 * 60 is a hair above 249 in doubles
        {"wait 0.01\n", 1},                    // a part of a frame is a whole frame
        {"wait 0\n", 0},
        {"wait 2.5\n", 150},
        {"key space\n", 2},
        {"pause\nresume\nfocus 0\nfocus 1\n", 0},
        {"frames 4\nquit\nframes 100\n", 4},   // nothing after quit runs
    };
    for (const auto& c : cases) {
        DrivenScene s;
        const ScriptResult r = s.Run(c.script);
        EXPECT_EQ(r.exitCode, 0) << c.script << ": " << r.error;
        EXPECT_EQ(s.scene.time().frameCount, c.frames) << c.script;
    }
}

TEST(DriverScript, SixThousandFramesAreOneHundredSeconds) {
    DrivenScene s;
    ASSERT_EQ(s.Run("frames 6000\n").exitCode, 0);
    EXPECT_EQ(s.scene.time().frameCount, 6000);
    EXPECT_EQ(s.recorder->updates, 6000);
    // A sixtieth of a second has no exact binary value, so the total over 6000 frames is compared
    // with a tolerance.
    EXPECT_NEAR(s.scene.time().time, 100.0, 1e-3);
    EXPECT_NEAR(s.scene.time().unscaledTime, 100.0, 1e-3);
}

TEST(DriverScript, ScreenIsTheBackendsEveryFrame) {
    DrivenScene s;
    s.backend.SetScreenSize(720, 1280);
    ASSERT_EQ(s.Run("frames 1\n").exitCode, 0);
    EXPECT_EQ(s.scene.screen().width, 720);
    EXPECT_EQ(s.scene.screen().height, 1280);
    // Here w is the fourth component of the vector, the height. With no inset set, the whole 1280
    // is safe.
    EXPECT_EQ(s.scene.screen().safeArea.w, 1280);
    // The edges of the window kept free (a notch, a home bar), and the safe area of the game's
    // column in it, from its bottom left. An 800 x 600 window shows a 337-pixel column 231 pixels in.
    struct Case {
        int width, height;
        glm::vec4 inset, safeArea;
    };
    // Insets are left, top, right, bottom; safe areas are x, y, width, height. In the third case
    // the column starts at 231, so a left inset of 300 cuts 300 - 231 = 69 from it and leaves 337
    // - 69 = 268. The height is 600 - 50 - 40 = 510, and y is the bottom inset, 40.
    const Case cases[] = {
        {720, 1280, {0, 120, 0, 60}, {0, 60, 720, 1100}},
        {800, 600, {120, 0, 0, 0}, {0, 0, 337, 600}},       // a notch beside the column
        {800, 600, {300, 50, 0, 40}, {69, 40, 268, 510}},   // one reaching into it
        {720, 1280, {800, 0, 0, 0}, {720, 0, 0, 1280}},      // larger than the screen: nothing is safe
    };
    for (const Case& c : cases) {
        s.backend.SetScreenSize(c.width, c.height);
        s.backend.SetSafeAreaInset(c.inset);
        // A frame has to run before the scene is compared, so that the loop can pass on the new
        // size and inset. The scene is shared by the cases, which also shows that later changes
        // are picked up.
        ASSERT_EQ(s.Run("frames 1\n").exitCode, 0);
        EXPECT_EQ(s.scene.screen().safeArea, c.safeArea) << c.width << "x" << c.height;
    }
}

TEST(DriverScript, ApplicationEventsArriveInScriptOrderAndQuitOnce) {
    DrivenScene s;
    const ScriptResult r = s.Run("frames 1\npause\nresume\nfocus 0\nfocus 1\nquit\nfocus 0\n");
    EXPECT_EQ(r.exitCode, 0);
    // The script's last focus 0 comes after quit, so there is no second unfocus in the list.
    EXPECT_EQ(s.journal, (std::vector<std::string>{"pause", "resume", "unfocus", "focus", "quit"}));
    EXPECT_TRUE(s.driver->finished());
    // Finishing a loop whose run has already quit must not send the quit event again.
    s.loop.Finish();
    EXPECT_EQ(s.journal.back(), "quit");
    EXPECT_EQ(std::count(s.journal.begin(), s.journal.end(), "quit"), 1);
}

TEST(DriverScript, KeyIsDownOneFrameAndUpTheNext) {
    DrivenScene s;
    ASSERT_EQ(s.Run("frames 1\nkey space\nkey a\n").exitCode, 0);
    // Frame 1 is spent by the first line. Space then takes frames 2 and 3, and a takes 4 and 5, so
    // two keys never overlap.
    EXPECT_EQ(s.journal, (std::vector<std::string>{"down space @2", "up space @3", "down a @4", "up a @5"}));
}

TEST(DriverScript, FocusLossLetsGoOfTheHeldPointer) {
    DrivenScene s;
    // The press is queued before the script starts and is held through frame 1. Journal notes only
    // releases of the pointer, so the press itself leaves no line.
    s.backend.PushPointerDown({10, 10});
    ASSERT_EQ(s.Run("frames 1\nfocus 0\nframes 1\n").exitCode, 0);
    // The focus event is noted at once, without a frame; the release it causes is seen by Update
    // in the next frame, number 2.
    EXPECT_EQ(s.journal, (std::vector<std::string>{"unfocus", "pointer up @2"}));
}

// A behaviour that ends the game after a few frames, as an exit button would.
class QuitsAfter : public Behaviour {
public:
    void Update() override {
        // The request is made in the middle of frame 3. That frame still counts, and no fourth one
        // starts.
        if (time().frameCount == 3) scene().RequestQuit();
    }
};

TEST(DriverScript, GameAskingToQuitEndsTheRun) {
    DrivenScene s;
    s.scene.CreateObject("quitter")->AddComponent<QuitsAfter>();
    // The dump goes to a folder that cannot be written, so it would give exit code 2 if it ran. An
    // exit code of 0 therefore proves that the line was skipped.
    const ScriptResult r = s.Run("frames 100\ndump /nonexistent-folder/never\n");
    EXPECT_EQ(r.exitCode, 0) << "lines after the end are not run: " << r.error;
    EXPECT_EQ(s.scene.time().frameCount, 3);
    EXPECT_EQ(s.journal, (std::vector<std::string>{"quit"}));
}

TEST(DriverScript, QuitCheckEndsTheRunLikeAQuitEvent) {
    DrivenScene s;
    // The check becomes true once five frames have run. It ends the first command early, and the
    // second one adds no frames.
    s.loop.SetQuitCheck([&s] { return s.scene.time().frameCount >= 5; });
    EXPECT_EQ(s.Run("frames 100\nframes 100\n").exitCode, 0);
    EXPECT_EQ(s.scene.time().frameCount, 5);
    EXPECT_EQ(s.journal, (std::vector<std::string>{"quit"}));
}

TEST(DriverScript, MissingScriptFileIsAScriptError) {
    DrivenScene s;
    TempFolder folder;
    // A path that does not exist and a path that is a folder must give the same error. It names no
    // line, since none was read.
    for (const std::string& path : {(folder / "absent.script").string(), folder.path().string()}) {
        const ScriptResult r = RunScriptFile(*s.driver, path);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.error.rfind(path + ": cannot read the script", 0), 0u) << r.error;
    }
}

// A line past 64 KB is refused where it is read (a file of zeros once grew the run without bound);
// a long line within the limit, and a last line without its line feed, still run.
TEST(DriverScript, ALineOver64KbIsAScriptErrorAtThatLine) {
    DrivenScene s;
    const ScriptResult r = s.Run("frames 2\n" + std::string(70 * 1024, '\0') + "\nframes 100\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.error, "test.script:2: the line is longer than 64 KB; no script line is");
    EXPECT_EQ(s.scene.time().frameCount, 2) << "nothing after the long line runs";

    DrivenScene t;
    const ScriptResult ok = t.Run("# " + std::string(60 * 1024, 'x') + "\nframes 3");
    EXPECT_EQ(ok.exitCode, 0) << ok.error;
    EXPECT_EQ(t.scene.time().frameCount, 3);
}

TEST(DriverDump, HasFrameTimeStoredPrefsAndAddedKeys) {
    TempFolder folder;
    // The scene is given a plain pointer to the store, so the store is declared first and outlives
    // it.
    auto store = PrefStore::OpenInMemory();
    store->SetInt("TotalStar", 650);
    store->SetString("Name", "cube");
    DrivenScene s;
    s.scene.SetPrefs(store.get());
    s.driver->AddDumpKey("level", [](Scene&) { return nlohmann::json(7); });
    const std::string path = (folder / "state.json").string();
    ASSERT_EQ(s.Run("frames 90\ndump " + path + "\n").exitCode, 0);

    const nlohmann::json j = ReadJson(path);
    EXPECT_EQ(j["frame"], 90);
    // 90 frames at 60 a second are 1.5 seconds.
    EXPECT_NEAR(j["time"].get<double>(), 1.5, 1e-4);
    EXPECT_EQ(j["prefs"]["TotalStar"]["kind"], "int");
    EXPECT_EQ(j["prefs"]["TotalStar"]["value"], 650);
    EXPECT_EQ(j["prefs"]["Name"]["value"], "cube");
    EXPECT_EQ(j["level"], 7);
    // No file with the added .part ending may be left beside the finished dump.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    // A second dump replaces the first.
    ASSERT_EQ(s.Run("frames 1\ndump " + path + "\n").exitCode, 0);
    // The scene went on from frame 90, so one more frame gives 91. Parsing would fail if text of
    // the first dump were left after the second.
    EXPECT_EQ(ReadJson(path)["frame"], 91);
}

TEST(DriverDump, WithoutAStorePrefsIsNull) {
    DrivenScene s;
    // Dump can be called directly, with no script, file or frame; the key is still there but holds
    // null.
    EXPECT_TRUE(s.driver->Dump()["prefs"].is_null());
}

TEST(DriverDump, StandardKeysCannotBeReplaced) {
    DrivenScene s;
    // The name is refused when the key is added, before any dump is made.
    EXPECT_THROW(s.driver->AddDumpKey("frame", [](Scene&) { return nlohmann::json(0); }), std::invalid_argument);
}

TEST(DriverCommands, AddedCommandGetsItsWordsAndItsErrorIsReported) {
    DrivenScene s;
    std::vector<std::string> seen;
    // The driver checks the number of words before it calls the handler. An empty string returned
    // means success; any other text becomes the error, with the script's name and line put in
    // front. A handler that needs time to pass must step the frames itself.
    s.driver->AddCommand("tap", 2, [&](Driver& d, const Driver::Args& args) -> std::string {
        if (args[0] == "bad") return "tap: no such point";
        seen = args;
        d.StepFrame();
        return {};
    });
    EXPECT_EQ(s.Run("tap 10 20\n").exitCode, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"10", "20"}));
    EXPECT_EQ(s.scene.time().frameCount, 1);
    const ScriptResult r = s.Run("frames 1\ntap bad 1\n");
    EXPECT_EQ(r.error, "test.script:2: tap: no such point");
    // One word instead of two never reaches the handler, so the message is the driver's own.
    EXPECT_EQ(s.Run("tap 1\n").error, "test.script:1: 'tap' takes 2 arguments, got 1");
}

TEST(HeadlessBackend, DeliversPushedEventsInOrderAtThePoll) {
    Scene scene;
    std::vector<std::string> journal;
    scene.CreateObject("journal")->AddComponent<Journal>(&journal);
    scene.FlushNewBehaviours();
    HeadlessBackend backend;
    backend.PushPause(true);
    backend.PushFocus(false);
    backend.PushQuit();
    // Pushing only queues the events; nothing reaches the scene until the poll.
    EXPECT_TRUE(journal.empty());
    backend.PollEvents(scene);
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "unfocus"}));
    EXPECT_TRUE(scene.quitRequested()) << "quit is a request; the frame loop sends OnApplicationQuit";
}

TEST(HeadlessBackend, ScreenshotIsRefusedAndLoggedOnce) {
    HeadlessBackend backend;
    // The capture must exist before the first call, or the single message would be missed.
    LogCapture log;
    EXPECT_FALSE(backend.Screenshot("/tmp/a.png"));
    EXPECT_FALSE(backend.Screenshot("/tmp/b.png"));
    EXPECT_EQ(log.Count("screenshot"), 1);
}

}  // namespace
}  // namespace mw::test
