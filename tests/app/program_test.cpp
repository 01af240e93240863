// The program run in-process: the data folder, the store, scripted runs and their exit codes; and
// once as its own process, to see Ctrl-C end a real-time run cleanly.
#include "app/Options.h"
#include "app/Program.h"

#include "../prefs/TempFolder.h"
#include "platform/prefs/PrefStore.h"
#include "screens/SafeAreaFitter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace mw {
namespace {

using test::TempFolder;

// Calls RunProgram inside the test process with a temporary folder for data, scripts and dumps,
// and judges each run by its exit code, its error text and the files it leaves. Run puts the
// headless switch and the source tree's content folder in front of the arguments a test gives.
// Both streams belong to the fixture and keep growing, so a test that runs the program twice
// empties the error stream in between. The last test starts the built program as a child, because
// signals need a process of their own.
struct ProgramTest : ::testing::Test {
    TempFolder folder;
    std::ostringstream out, err;

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the program reads it.
        std::ofstream(path) << text;
        return path;
    }
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--content", MARLOWIN_SOURCE_DIR "/content"});
        return RunProgram(args, out, err);
    }
};

TEST_F(ProgramTest, ScriptedRunDumpsTheStoreOfTheDataFolder) {
    const std::string data = (folder / "save" / "nested").string();  // made when missing
    const std::string dump = (folder / "state.json").string();
    const std::string script = Write("run.script", "# a short session\nframes 6000\ndump " + dump + "\nquit\n");
    ASSERT_TRUE(std::filesystem::create_directories(data));
    // The store is opened only for this statement, so the value is in place before the program
    // opens the same folder.
    PrefStore::Open(data)->SetInt("CurrentLevel", 4);

    ASSERT_EQ(Run({"--data-dir", data, "--seed", "7", "--script", script}), kExitOk) << err.str();
    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["frame"], 6000);
    EXPECT_NEAR(j["time"].get<double>(), 100.0, 1e-3);
    EXPECT_EQ(j["prefs"]["CurrentLevel"]["value"], 4);
}

// A notch tried on the command line reaches the screen the game lays itself out in.
TEST_F(ProgramTest, TheSafeAreaOfTheCommandLineIsTheScreens) {
    const std::string dump = (folder / "state.json").string();
    const std::string script = Write("run.script", "frames 2\ndump " + dump + "\n");
    // The run changes a static flag that other tests in this process share. The destructor puts it
    // back even when an ASSERT leaves the test early.
    struct RestorePlatform {
        bool was = SafeAreaFitter::isPhoneOrTablet;
        ~RestorePlatform() { SafeAreaFitter::isPhoneOrTablet = was; }
    } restore;
    ASSERT_EQ(Run({"--data-dir", (folder / "d").string(), "--script", script, "--window", "540x1170", "--safe-area",
                   "10,120,20,60"}),
              kExitOk)
        << err.str();
    EXPECT_TRUE(SafeAreaFitter::isPhoneOrTablet) << "the notch is watched as a phone's";
    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["screen"]["height"], 1170);
    // The option gives left 10, top 120, right 20 and bottom 60. The width is 540 - 10 - 20 = 510,
    // the height 1170 - 120 - 60 = 990, and y counts from the bottom.
    EXPECT_EQ(j["screen"]["safeArea"], nlohmann::json::array({10, 60, 510, 990}));
}

TEST_F(ProgramTest, DataFolderIsCreated) {
    // Neither level exists yet, so the program has to make both.
    const auto data = folder / "a" / "b";
    ASSERT_EQ(Run({"--data-dir", data.string(), "--frames", "3"}), kExitOk) << err.str();
    EXPECT_TRUE(std::filesystem::exists(data / PrefStore::kFileName));
}

TEST_F(ProgramTest, UnusableDataFolderIsAClearErrorNamingIt) {
    const std::string file = Write("not-a-folder", "x");
    // An ordinary file cannot serve as the folder, nor can a folder be made below it.
    for (const std::string& data : {file, file + "/below"}) {
        err.str("");
        EXPECT_EQ(Run({"--data-dir", data, "--frames", "1"}), kExitFailure) << data;
        EXPECT_NE(err.str().find("marlowin: "), std::string::npos);
        EXPECT_NE(err.str().find(data), std::string::npos) << err.str();
    }
}

TEST_F(ProgramTest, MissingContentFolderIsAnError) {
    // Run would add a content folder of its own, so the program is called directly.
    EXPECT_EQ(RunProgram({"--content", (folder / "none").string(), "--data-dir", folder.path().string()}, out, err),
              kExitFailure);
    EXPECT_NE(err.str().find((folder / "none").string()), std::string::npos) << err.str();
}

// A catalogue that cannot be loaded makes the content unusable: exit 1 with the error, as for a
// missing content folder, instead of a game showing the error as its level label.
TEST_F(ProgramTest, BrokenCatalogueIsAnErrorNamingTheLine) {
    const auto content = folder / "content";
    // The content is copied first, so the row added below never touches the source tree.
    std::filesystem::copy(MARLOWIN_SOURCE_DIR "/content", content, std::filesystem::copy_options::recursive);
    std::ofstream(content / "Catalogue" / "Levels.txt", std::ios::app) << "51,1,,0\n";
    const int code = RunProgram({"--headless", "--content", content.string(), "--data-dir", (folder / "d").string(),
                                 "--frames", "3"}, out, err);
    EXPECT_EQ(code, kExitFailure);
    EXPECT_NE(err.str().find("Catalogue/Levels"), std::string::npos) << err.str();
}

TEST_F(ProgramTest, ScriptErrorsExitTwoWithFileAndLine) {
    const std::string script = Write("bad.script", "frames 2\n\nframes two\n");
    EXPECT_EQ(Run({"--data-dir", folder.path().string(), "--script", script}), kExitUsage);
    EXPECT_NE(err.str().find(script + ":3: frames: 'two'"), std::string::npos) << err.str();

    // Without this the second check would search the first run's message as well.
    err.str("");
    const std::string missing = (folder / "missing.script").string();
    EXPECT_EQ(Run({"--data-dir", folder.path().string(), "--script", missing}), kExitUsage);
    EXPECT_NE(err.str().find(missing + ": cannot read the script"), std::string::npos) << err.str();
}

#ifdef MARLOWIN_PROGRAM
TEST_F(ProgramTest, InterruptOrTerminateEndsARealTimeRunAndClosesTheStore) {
    for (const int signal : {SIGINT, SIGTERM}) {
        TempFolder data;
        // The child replaces itself with the program at once. If that fails it leaves through
        // _exit, which skips the exit handlers copied from the test process, and its code 127
        // fails the check for 0 below.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl(MARLOWIN_PROGRAM, MARLOWIN_PROGRAM, "--headless", "--data-dir", data.path().c_str(),
                    "--log-level", "off", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The signal is caught from before the store is made; wait for it, so as not to hit exec.
        const auto file = data / PrefStore::kFileName;
        // At most 500 waits of 10 ms, about 5 seconds, so a child that never makes its store
        // cannot hang this loop.
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WIFEXITED is true only for a process that ended by itself. The default action of either
        // signal would kill the child and make it false.
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal << " killed it instead of ending the run";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // A cleanly closed WAL database leaves no log file behind.
        EXPECT_FALSE(std::filesystem::exists(data / (std::string(PrefStore::kFileName) + "-wal")));
    }
}
#endif

}  // namespace
}  // namespace mw
