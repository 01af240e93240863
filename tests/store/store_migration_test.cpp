// The store's format version: a store the game wrote before the version key, migrated and found
// whole; a new store stamped; a newer or unreadable version left alone; steps run in order from the
// stored version; and a migration cut short (a failing step, a refused commit, a kill) leaving the
// store exactly as it was, so that the next start runs it again.
//
// before-version/prefs.sqlite is a store as the game wrote it before the key existed: the game of
// commit fc78205 played before-version/session.script on a fresh data folder (the commands that make
// it again are at the top of that script). It is copied before every use: opening it would add the
// WAL companions beside the committed file.
#include "app/Options.h"
#include "app/PrefsCommand.h"
#include "app/Program.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "store/StoreKeys.h"
#include "store/StoreMigration.h"

#include "../prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <numeric>
#include <sstream>
#include <utility>
#include <vector>

namespace mw {
namespace {

using test::TempFolder;

const std::filesystem::path kOldStore = MARLOWIN_SOURCE_DIR "/tests/store/before-version/prefs.sqlite";

using Rows = std::map<std::string, std::pair<PrefStore::Kind, PrefStore::Value>>;

Rows RowsOf(const PrefStore& store) {
    Rows rows;
    for (const auto& e : store.List()) rows.emplace(e.key, std::pair{e.kind, e.value});
    return rows;
}

void CopyOldStore(const std::filesystem::path& folder) {
    std::filesystem::copy_file(kOldStore, folder / PrefStore::kFileName);
}

std::vector<std::int32_t> Range(int first, int last) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(last - first + 1));
    std::iota(v.begin(), v.end(), first);
    return v;
}

// Two steps that leave traces: the second reads what the first wrote, so it sees whether they ran in
// order and in the same transaction. `cut` makes the second one fail or kill the process.
enum class Cut { None, StepFails, ProcessKilled };
Cut cut = Cut::None;
std::vector<int> ran;

bool FirstStep(PrefStore& store) {
    ran.push_back(0);
    return store.SetInt("FirstStepRan", 1);
}
bool SecondStep(PrefStore& store) {
    ran.push_back(1);
    if (cut == Cut::StepFails) return false;
    if (cut == Cut::ProcessKilled) ::raise(SIGKILL);
    return store.SetInt("SecondStepSaw", store.GetInt("FirstStepRan", -1));
}
constexpr StoreStep kTwoSteps[] = {{0, "first", FirstStep}, {1, "second", SecondStep}};

// While alive, every connection SQLite opens refuses its commits when `refusing` is set: the COMMIT
// fails and SQLite rolls the transaction back, as a failing disk would make it.
bool refusing = false;
int RefuseCommit(void*) { return refusing ? 1 : 0; }
int HookCommits(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, RefuseCommit, nullptr);
    return SQLITE_OK;
}
struct CommitRefusal {
    CommitRefusal() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(HookCommits)); }
    ~CommitRefusal() {
        refusing = false;
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(HookCommits));
    }
};

int Play(const std::filesystem::path& folder, std::ostream& err) {
    std::ostringstream out;
    return RunProgram({"--headless", "--content", MARLOWIN_SOURCE_DIR "/content", "--data-dir", folder.string(),
                       "--frames", "2"},
                      out, err);
}

std::string PrefsList(const std::filesystem::path& folder) {
    std::ostringstream out, err;
    EXPECT_EQ(RunPrefsCommand({"list", "--data-dir", folder.string()}, out, err), 0) << err.str();
    return out.str();
}

TEST(StoreMigration, AStoreFromBeforeTheVersionKeepsEveryValue) {
    TempFolder dir;
    CopyOldStore(dir.path());
    Rows before;
    {
        auto store = PrefStore::Open(dir.path());
        ASSERT_TRUE(store->IsWritable());
        ASSERT_FALSE(store->HasKey(keys::StoreVersion.name));
        before = RowsOf(*store);
        const StoreUpgradeResult r = UpgradeStore(*store);
        EXPECT_EQ(r.outcome, StoreUpgrade::Migrated);
        EXPECT_EQ(r.found, 0);
        EXPECT_EQ(r.version, kStoreVersion);
    }
    // As the next start finds it.
    auto store = PrefStore::Open(dir.path());
    EXPECT_EQ(keys::StoreVersion.Get(*store), kStoreVersion);

    // What the session left, read the way the game reads it.
    const std::pair<keys::IntKey, int> ints[] = {
        {keys::CurrentLevel, 6}, {keys::Tutorial, 1},      {keys::TotalStar, 982},   {keys::Coin, 265},
        {keys::CountHint, 3},    {keys::CountUndo, 4},     {keys::Review, 1},        {keys::FirstTimeLevel, 1},
        {keys::FirstTime, 1},    {keys::SelectedSkin, 3},  {keys::FeatureBtn0, 1},   {keys::FeatureBtn2, 1},
        {keys::FirstUnlockSkin, 1}, {keys::CachedLevel, 6}, {keys::MaxTime, 20},    {keys::Combo, 1},
        {keys::Sound, 0},        {keys::Vibration, 0},     {keys::Relaxed, 1},       {keys::LessMotion, 1},
        {keys::TimeWatchAds, 45},
    };
    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(store->HasKey(key.name)) << key.name;
        EXPECT_EQ(key.Get(*store), value) << key.name;
    }
    EXPECT_FLOAT_EQ(keys::TimeGame.Get(*store), 0.0f);
    EXPECT_FLOAT_EQ(keys::TimeCombo.Get(*store), 2.2333319f);
    EXPECT_FLOAT_EQ(keys::TimeComboMax.Get(*store), 14.7f);
    EXPECT_TRUE(store->HasKey(keys::TimeGame.name));
    EXPECT_EQ(keys::CachedLevelData.Get(*store),
              "5|6|1|-1|-1|-1|-1|-1|-1|-1|76|-1|-1|69|67|-1|-1|-1|69|-1|-1|-1|-1|-1|67|-1|-1|-1|-1|-1|-1|76|76");
    EXPECT_EQ(keys::CachedLevelSelect.Get(*store), "3|67|0;6|69|1");
    EXPECT_EQ(store->GetString(keys::PuzzleData(0)), "38|55");
    EXPECT_TRUE(store->HasKey(keys::PuzzleData(1)));
    EXPECT_EQ(store->GetString(keys::PuzzleData(1), "absent"), "");
    std::vector<std::int32_t> unlocked{0, 30, 70};
    for (int level = 0; level <= 140; ++level) unlocked.push_back(level);
    EXPECT_EQ(keys::CompleteLevel.Get(*store), Range(1, 5));
    EXPECT_EQ(keys::UnlockedLevels.Get(*store), unlocked);
    EXPECT_EQ(keys::LevelHavePuzzle.Get(*store), Range(4, 119));
    EXPECT_EQ(keys::UnlockedSkins.Get(*store), (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(keys::CustomColorIds.Get(*store), (std::vector<std::int32_t>{0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(keys::ChallengeClaimed.Get(*store), (std::vector<std::int32_t>{0}));
    // The session never wrote these; the migration does not invent them.
    for (const char* absent : {keys::MaxLevel.name, keys::Music.name, keys::PictureAssist.name, keys::RemoveAds.name})
        EXPECT_FALSE(store->HasKey(absent)) << absent;

    // Every row the old game left keeps its name, kind and value; the version is the only new one.
    Rows after = RowsOf(*store);
    EXPECT_EQ(after.erase(keys::StoreVersion.name), 1u);
    EXPECT_EQ(after, before);

    // A second run finds nothing to do and writes nothing.
    const Rows migrated = RowsOf(*store);
    const StoreUpgradeResult again = UpgradeStore(*store);
    EXPECT_EQ(again.outcome, StoreUpgrade::Current);
    EXPECT_EQ(again.version, kStoreVersion);
    EXPECT_EQ(RowsOf(*store), migrated);
}

TEST(StoreMigration, ANewStoreIsStampedWithoutRunningTheSteps) {
    TempFolder dir;
    ran.clear();
    auto store = PrefStore::Open(dir.path());
    const StoreUpgradeResult r = UpgradeStore(*store, kTwoSteps, 2);
    EXPECT_EQ(r.outcome, StoreUpgrade::Stamped);
    EXPECT_EQ(r.version, 2);
    EXPECT_TRUE(ran.empty()) << "a new store was taken for an older build's";
    EXPECT_EQ(RowsOf(*store), (Rows{{keys::StoreVersion.name, {PrefStore::Kind::Int, 2}}}));
    EXPECT_EQ(UpgradeStore(*store, kTwoSteps, 2).outcome, StoreUpgrade::Current);
    EXPECT_TRUE(ran.empty());

    // The build's own version, likewise.
    TempFolder other;
    auto fresh = PrefStore::Open(other.path());
    EXPECT_EQ(UpgradeStore(*fresh).outcome, StoreUpgrade::Stamped);
    EXPECT_EQ(keys::StoreVersion.Get(*fresh), kStoreVersion);
}

TEST(StoreMigration, StepsRunInOrderFromTheStoredVersionInOneCommit) {
    const struct {
        const char* name;
        int stored;  // -1: no version key, as before the key existed
        std::vector<int> steps;
    } cases[] = {
        {"no version", -1, {0, 1}},
        {"version 0", 0, {0, 1}},
        {"version 1", 1, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        auto store = PrefStore::Open(dir.path());
        ASSERT_TRUE(store->SetInt(keys::CurrentLevel.name, 12));
        if (c.stored >= 0) {
            ASSERT_TRUE(store->SetInt(keys::StoreVersion.name, c.stored));
        }
        ran.clear();
        const StoreUpgradeResult r = UpgradeStore(*store, kTwoSteps, 2);
        EXPECT_EQ(r.outcome, StoreUpgrade::Migrated);
        EXPECT_EQ(r.found, std::max(c.stored, 0));
        EXPECT_EQ(r.version, 2);
        EXPECT_EQ(ran, c.steps);
        EXPECT_EQ(keys::StoreVersion.Get(*store), 2);
        // The second step saw the first one's write when both ran, and nothing when only it did.
        EXPECT_EQ(store->GetInt("SecondStepSaw", -2), c.steps.size() == 2 ? 1 : -1);
        EXPECT_EQ(keys::CurrentLevel.Get(*store), 12);
    }
}

TEST(StoreMigration, AStoreOfANewerBuildOrAnUnknownVersionIsLeftAsItIs) {
    const struct {
        const char* name;
        void (*version)(PrefStore&);
        StoreUpgrade outcome;
        const char* logged;
    } cases[] = {
        {"newer", [](PrefStore& s) { s.SetInt(keys::StoreVersion.name, kStoreVersion + 1); }, StoreUpgrade::Newer,
         "newer than this build's"},
        {"text", [](PrefStore& s) { s.SetString(keys::StoreVersion.name, "1"); }, StoreUpgrade::Unreadable,
         "not a version this game writes"},
        {"negative", [](PrefStore& s) { s.SetInt(keys::StoreVersion.name, -1); }, StoreUpgrade::Unreadable,
         "not a version this game writes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        auto store = PrefStore::Open(dir.path());
        ASSERT_TRUE(store->SetInt(keys::CurrentLevel.name, 40));
        c.version(*store);
        const Rows before = RowsOf(*store);
        ran.clear();
        LogCapture log;
        EXPECT_EQ(UpgradeStore(*store, kTwoSteps, 1).outcome, c.outcome);
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(RowsOf(*store), before);
    }
}

TEST(StoreMigration, AMigrationCutShortLeavesTheOldStoreAndRunsAgain) {
    enum class How { StepFails, CommitRefused, ProcessKilled };
    const struct {
        const char* name;
        How how;
    } cases[] = {
        {"a step fails", How::StepFails},
        {"the commit is refused", How::CommitRefused},
        {"the process is killed in a step", How::ProcessKilled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        CopyOldStore(dir.path());
        const Rows before = RowsOf(*PrefStore::Open(dir.path()));
        ASSERT_FALSE(before.empty());

        if (c.how == How::ProcessKilled) {
            cut = Cut::ProcessKilled;
            const pid_t child = ::fork();
            if (child == 0) {
                auto store = PrefStore::Open(dir.path());
                UpgradeStore(*store, kTwoSteps, 2);
                ::_exit(0);  // not reached: the second step kills the process
            }
            ASSERT_GT(child, 0);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        } else {
            CommitRefusal refusal;
            cut = c.how == How::StepFails ? Cut::StepFails : Cut::None;
            auto store = PrefStore::Open(dir.path());
            refusing = c.how == How::CommitRefused;
            LogCapture log;
            ran.clear();
            const StoreUpgradeResult r = UpgradeStore(*store, kTwoSteps, 2);
            EXPECT_EQ(r.outcome, StoreUpgrade::Failed);
            EXPECT_EQ(r.version, 0);
            EXPECT_EQ(ran, (std::vector<int>{0, 1}));
            EXPECT_TRUE(log.Contains("the migration from format version 0 to 2 failed"));
            // What this process reads is what the file holds: nothing of the steps, no version.
            EXPECT_EQ(RowsOf(*store), before);
        }
        cut = Cut::None;

        auto store = PrefStore::Open(dir.path());
        EXPECT_EQ(RowsOf(*store), before) << "the old version and every old value, untouched";
        ran.clear();
        EXPECT_EQ(UpgradeStore(*store, kTwoSteps, 2).outcome, StoreUpgrade::Migrated);
        EXPECT_EQ(ran, (std::vector<int>{0, 1}));
        EXPECT_EQ(store->GetInt("SecondStepSaw"), 1);
        EXPECT_EQ(keys::StoreVersion.Get(*store), 2);
    }
}

// The game itself: it stamps a new store, migrates an old one and plays on a newer one, and the prefs
// command lists the version as any other key. A store it cannot migrate stops it with the reason.
TEST(StoreMigration, TheGameUpgradesTheStoreAtStart) {
    TempFolder dir;
    const std::filesystem::path fresh = dir / "fresh", old = dir / "old", newer = dir / "newer";
    for (const auto& f : {fresh, old, newer}) std::filesystem::create_directories(f);
    CopyOldStore(old);
    PrefStore::Open(newer)->SetInt(keys::StoreVersion.name, kStoreVersion + 1);

    const std::string stamped = std::string(keys::StoreVersion.name) + "\tint\t" + std::to_string(kStoreVersion) + "\n";
    for (const auto& folder : {fresh, old}) {
        std::ostringstream err;
        ASSERT_EQ(Play(folder, err), kExitOk) << err.str();
        EXPECT_NE(PrefsList(folder).find(stamped), std::string::npos) << folder << "\n" << PrefsList(folder);
    }
    EXPECT_EQ(keys::Coin.Get(*PrefStore::Open(old)), 265);

    {
        LogCapture log;
        std::ostringstream err;
        EXPECT_EQ(Play(newer, err), kExitOk) << err.str();
        EXPECT_EQ(log.Count("newer than this build's"), 1);
        EXPECT_EQ(keys::StoreVersion.Get(*PrefStore::Open(newer)), kStoreVersion + 1);
    }

    const std::filesystem::path refused = dir / "refused";
    std::filesystem::create_directories(refused);
    CopyOldStore(refused);
    CommitRefusal refusal;
    refusing = true;
    std::ostringstream err;
    EXPECT_EQ(Play(refused, err), kExitFailure);
    EXPECT_NE(err.str().find("could not be brought to format version"), std::string::npos) << err.str();
    refusing = false;
    EXPECT_FALSE(PrefStore::Open(refused)->HasKey(keys::StoreVersion.name));
}

}  // namespace
}  // namespace mw
