// The data folder's guards at start: one game per folder (a second game and a developer command that
// writes are refused while the first runs, and the first keeps everything), and a full disk named as
// such, with the folder.
#include "app/Options.h"
#include "app/Program.h"
#include "app/PrefsCommand.h"

#include "../prefs/TempFolder.h"
#include "platform/prefs/FolderLock.h"
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mw {
namespace {

using test::TempFolder;

int Game(const std::filesystem::path& data, std::ostringstream& err, const std::vector<std::string>& more = {"--frames", "2"}) {
    std::ostringstream out;
    std::vector<std::string> args{"--headless", "--content", MARLOWIN_SOURCE_DIR "/content", "--data-dir", data.string()};
    args.insert(args.end(), more.begin(), more.end());
    return RunProgram(args, out, err);
}

TEST(DataFolderGuard, ASecondGameOrAPrefsChangeOnAFolderInUseIsRefusedNamingIt) {
    TempFolder folder;
    const std::filesystem::path data = folder / "d";
    std::filesystem::create_directories(data);
    {
        auto store = PrefStore::Open(data);
        store->SetInt("Coin", 1000);
        store->SetInt("Tutorial", 1);
    }
    std::string why;
    // The running game's lock, as another process holds it (flock locks belong to the open file, so
    // a second open in this process is refused the same way).
    std::optional<FolderLock> running = FolderLock::Take(data, why);
    ASSERT_TRUE(running) << why;

    std::ostringstream err;
    EXPECT_EQ(Game(data, err), kExitFailure);
    EXPECT_NE(err.str().find(data.string()), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("in use by another running game"), std::string::npos) << err.str();

    std::ostringstream out, perr;
    EXPECT_EQ(RunPrefsCommand({"set", "Coin", "int", "5", "--data-dir", data.string()}, out, perr), 1);
    EXPECT_NE(perr.str().find("in use by another running game"), std::string::npos) << perr.str();
    out.str("");
    EXPECT_EQ(RunPrefsCommand({"get", "Coin", "--data-dir", data.string()}, out, perr), 0) << "reading is fine";
    EXPECT_EQ(out.str(), "1000\n") << "nothing was changed";

    running.reset();  // the first game ends
    std::ostringstream later;
    EXPECT_EQ(Game(data, later), kExitOk) << later.str();
    EXPECT_EQ(PrefStore::Open(data)->GetInt("Coin"), 1000);
}

// A tmpfs of its own, too small for the store: where mounting is not allowed the test says so.
struct SmallDisk {
    std::filesystem::path at;
    bool mounted = false;
    explicit SmallDisk(const std::filesystem::path& where) : at(where) {
        std::filesystem::create_directories(at);
        mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk() {
        if (mounted) ::umount(at.c_str());
    }
    // Fills the disk up to `leave` bytes.
    void Fill(std::uintmax_t leave) {
        const std::uintmax_t free = std::filesystem::space(at).available;
        std::ofstream(at / "filler") << std::string(free > leave ? free - leave : 0, 'x');
    }
};

TEST(DataFolderGuard, AStartOnAFullDiskSaysTheDiskIsFullAndNamesTheFolder) {
    TempFolder folder;
    SmallDisk disk(folder / "disk");
    if (!disk.mounted) GTEST_SKIP() << "mounting a small tmpfs is not allowed here";
    // A store made while there was room, then the disk filled: the store cannot open its log.
    const std::filesystem::path data = disk.at / "d";
    std::filesystem::create_directories(data);
    PrefStore::Open(data)->SetInt("Coin", 1000);
    disk.Fill(1024);
    std::ostringstream err;
    EXPECT_EQ(Game(data, err), kExitFailure);
    EXPECT_NE(err.str().find("is full"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(data.string()), std::string::npos) << err.str();
    // Once there is room again the progress is all there.
    std::filesystem::remove(disk.at / "filler");
    std::ostringstream later;
    EXPECT_EQ(Game(data, later), kExitOk) << later.str();
    EXPECT_EQ(PrefStore::Open(data)->GetInt("Coin"), 1000);
}

}  // namespace
}  // namespace mw
