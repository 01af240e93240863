// The screenshot key: files under ScreenShot/ in the current directory, numbered from `count`, and
// headers that would leave that folder refused.

#include "../prefs/TempFolder.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "screens/ScreenShotTool.h"
#include "screens/ScreenshotSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mw {
namespace {

namespace fs = std::filesystem;

// Runs the screenshot key against a temporary folder. The tool writes below the current directory,
// so the fixture moves the process there for each test and back afterwards. A press travels from
// the scene's input through the tool to the capture function of ScreenshotSink, which RecordShots
// sets to one that notes the path and can report failure. The tests then look at the noted paths,
// the files, the tool's count and the log.
class ScreenShotToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        saved_ = fs::current_path();
        fs::current_path(temp.path());
        tool = scene.CreateObject("ScreenShotTool")->AddComponent<ScreenShotTool>();
        tool->header = "shot";
        tool->count = 3;
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time temp goes away.
    void TearDown() override { fs::current_path(saved_); }

    // A sink that writes a small file where the picture would go and remembers the path.
    void RecordShots(bool succeed = true) {
        scene.System<ScreenshotSink>().capture = [this, succeed](const std::string& path) {
            shots.push_back(path);
            if (succeed) std::ofstream(path) << "png";
            return succeed;
        };
    }
    void PressSpace() {
        scene.input().KeyDown("space");
        scene.Frame(1.0f / 60.0f);
        scene.input().KeyUp("space");
        // The frame after the release lets the key be seen as up, so the next press counts as a
        // new one.
        scene.Frame(1.0f / 60.0f);
    }

    test::TempFolder temp;
    Scene scene;
    ScreenShotTool* tool = nullptr;
    std::vector<std::string> shots;

private:
    fs::path saved_;
};

TEST_F(ScreenShotToolTest, SpaceWritesNumberedPicturesIntoTheFolder) {
    RecordShots();
    scene.input().KeyDown("space");
    for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60.0f);  // held: one picture
    scene.input().KeyUp("space");
    scene.Frame(1.0f / 60.0f);
    PressSpace();
    ASSERT_EQ(shots.size(), 2u);
    // The name takes the count before it is raised: shots 3 and 4 leave it at 5.
    EXPECT_EQ(tool->count, 5);
    EXPECT_TRUE(fs::exists(temp / "ScreenShot/shot3.png"));
    EXPECT_TRUE(fs::exists(temp / "ScreenShot/shot4.png"));
    EXPECT_EQ(fs::path(shots[0]), ScreenShotTool::Folder() / "shot3.png");
}

TEST_F(ScreenShotToolTest, AFailedPictureKeepsTheNumber) {
    {
        LogCapture log;
        PressSpace();  // nothing set to take pictures
        EXPECT_TRUE(log.Contains("not available"));
        EXPECT_EQ(tool->count, 3);
    }
    RecordShots(false);
    LogCapture log;
    PressSpace();
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_EQ(tool->count, 3);
    EXPECT_TRUE(log.Contains("was not written"));
}

TEST_F(ScreenShotToolTest, HeadersThatLeaveTheFolderAreRefused) {
    RecordShots();
    // Names with a slash, a backslash or a double dot are refused, even x..y, which would not
    // leave the folder.
    for (const char* header : {"../outside", "a/b", "/tmp/abs", "..", "x..y", "back\\slash"}) {
        LogCapture log;
        tool->header = header;
        PressSpace();
        EXPECT_TRUE(shots.empty()) << header;
        EXPECT_EQ(tool->count, 3) << header;
        EXPECT_TRUE(log.Contains("would leave the screenshot folder")) << header;
    }
    // If let through, ScreenShot/../outside3.png would have ended up here, beside the folder.
    EXPECT_FALSE(fs::exists(temp / "outside3.png"));
}

TEST_F(ScreenShotToolTest, AFileInThePlaceOfTheFolderIsReported) {
    RecordShots();
    // A plain file already has the name, so the folder cannot be created and the capture function
    // must not be called.
    std::ofstream(temp / "ScreenShot") << "in the way";
    LogCapture log;
    PressSpace();
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(log.Contains("cannot make"));
}

}  // namespace
}  // namespace mw
