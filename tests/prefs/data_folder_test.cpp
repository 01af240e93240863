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
    std::filesystem::path Expected() const { return dir_ / "Marlowin" / "Marlowin"; }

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
