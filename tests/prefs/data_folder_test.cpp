// The default data folder comes from SDL's per-user folder, and the prefs command uses it when no
// --data-dir is given.
#include "app/PrefsCommand.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Points the per-user data folder into a temporary one for the life of the object.
class DataHome {
public:
    DataHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
    }
    ~DataHome() {
        if (old_) ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::path Expected() const { return dir_ / "Marlowin"; }

private:
    mw::test::TempFolder dir_;
    std::optional<std::string> old_;
};

TEST(DataFolder, DefaultIsThePerUserFolderAndTheCommandUsesIt) {
    DataHome home;
    std::string error;
    const auto folder = mw::DefaultDataFolder(&error);
    ASSERT_FALSE(folder.empty()) << error;
    EXPECT_TRUE(std::filesystem::equivalent(folder, home.Expected()));

    std::ostringstream out, err;
    ASSERT_EQ(mw::RunPrefsCommand({"set", "CurrentLevel", "int", "7"}, out, err), 0) << err.str();
    EXPECT_EQ(mw::PrefStore::Open(home.Expected())->GetInt("CurrentLevel"), 7);
}

// Earlier versions kept the data one level deeper (…/Marlowin/Marlowin): it is moved up once, and
// never dropped.
TEST(DataFolder, TheOldNestedFolderIsMovedUpOnceAndNeverAbandoned) {
    DataHome home;
    const auto old = home.Expected() / "Marlowin";
    std::filesystem::create_directories(old / "notifications");
    mw::PrefStore::Open(old)->SetInt("CurrentLevel", 9);
    std::ofstream(old / "analytics.jsonl") << "{}\n";
    std::ofstream(old / "notifications" / "list.json") << "[]";

    std::string error;
    const auto folder = mw::DefaultDataFolder(&error);
    ASSERT_FALSE(folder.empty()) << error;
    EXPECT_TRUE(std::filesystem::equivalent(folder, home.Expected()));
    EXPECT_FALSE(std::filesystem::exists(old)) << "the emptied old folder goes";
    EXPECT_EQ(mw::PrefStore::Open(folder)->GetInt("CurrentLevel"), 9);
    EXPECT_TRUE(std::filesystem::exists(folder / "analytics.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notifications" / "list.json"));
    // Once only: the next start finds nothing to move.
    EXPECT_EQ(mw::MoveOldDataFolder(folder), 0);
    EXPECT_EQ(mw::PrefStore::Open(mw::DefaultDataFolder())->GetInt("CurrentLevel"), 9);
}

TEST(DataFolder, NothingIsOverwrittenWhenBothPlacesHoldData) {
    struct Case {
        const char* name;
        bool newStore;       // the new place has a store of its own
        bool clashingFile;   // and a file of the same name as one in the old place
    };
    for (const Case c : {Case{"a store in both places", true, false}, Case{"one file in both places", false, true}}) {
        SCOPED_TRACE(c.name);
        mw::test::TempFolder dir;
        const auto old = dir / "Marlowin";
        std::filesystem::create_directories(old);
        mw::PrefStore::Open(old)->SetInt("CurrentLevel", 9);
        std::ofstream(old / "analytics.jsonl") << "old";
        if (c.newStore) mw::PrefStore::Open(dir.path())->SetInt("CurrentLevel", 4);
        if (c.clashingFile) std::ofstream(dir / "analytics.jsonl") << "new";

        mw::MoveOldDataFolder(dir.path());
        ASSERT_TRUE(std::filesystem::exists(old)) << "what could not move stays in the old folder";
        std::ifstream kept(old / "analytics.jsonl");
        std::string text;
        kept >> text;
        EXPECT_EQ(text, "old");
        std::ifstream current(dir / "analytics.jsonl");
        std::string now;
        current >> now;
        EXPECT_EQ(now, c.clashingFile ? "new" : "");
        EXPECT_EQ(mw::PrefStore::Open(dir.path())->GetInt("CurrentLevel"), c.newStore ? 4 : 9);
        if (c.newStore) {
            EXPECT_EQ(mw::PrefStore::Open(old)->GetInt("CurrentLevel"), 9);
        }
    }
}

TEST(DataFolder, PrepareExplainsWhyAFolderCannotBeUsed) {
    mw::test::TempFolder dir;
    std::string error;
    EXPECT_TRUE(mw::PrepareDataFolder(dir / "new" / "deeper", error));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new" / "deeper"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "new" / "deeper"));  // the write check leaves nothing

    std::ofstream(dir / "file") << "x";
    for (const auto& folder : {dir / "file", dir / "file" / "below"}) {
        error.clear();
        EXPECT_FALSE(mw::PrepareDataFolder(folder, error));
        EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    }
    EXPECT_FALSE(mw::PrepareDataFolder("", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
