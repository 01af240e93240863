// The `prefs` developer command, checked against what the database file holds afterwards, and the
// JSON form of the store.
#include "app/PrefsCommand.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"
#include "TempFolder.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

namespace {

using mw::test::TempFolder;

// The tests expect three exit codes: 0 when the command was carried out, 1 when the key is absent
// or the store cannot be used or changed, and 2 when the command line itself is refused.
struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

// Runs the command inside the test process with string streams in place of the console, so output
// and error text can be checked apart.
CommandRun Prefs(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = mw::RunPrefsCommand(args, out, err);
    return {code, out.str(), err.str()};
}

// Every row of the file as "key kind value", read with SQLite itself rather than the store.
std::string Rows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string rows;
    // A read-only open never creates the file. A failed open returns the same empty text as an
    // empty table, so a comparison with "" proves something only after a successful write.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &s, nullptr);
        // The statement stays null if the prepare fails, which skips the loop; finalizing null
        // does nothing.
        while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c) {
                const unsigned char* t = sqlite3_column_text(s, c);
                // SQLite converts numbers to text here, so an int row reads as "-3" and a float
                // row as "12.25". Only an SQL NULL gives a null pointer.
                rows += t != nullptr ? reinterpret_cast<const char*>(t) : "NULL";
                rows += c < 2 ? " " : "\n";
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

TEST(PrefsCommand, SetStoresTheGameFormAndGetShowsItBack) {
    TempFolder dir;
    const std::string d = dir.path().string();
    // The five calls also move the folder option around: last, first, between the operands, and
    // joined with "=".
    EXPECT_EQ(Prefs({"set", "UnlockedLevels", "int-array", "30,70", "--data-dir", d}).code, 0);
    EXPECT_EQ(Prefs({"--data-dir", d, "set", "CountHint", "int", "-3"}).code, 0);
    EXPECT_EQ(Prefs({"set", "TimeGame", "--data-dir", d, "float", "12.25"}).code, 0);
    EXPECT_EQ(Prefs({"set", "CachedLevelData", "string", "1,2|3:4;", "--data-dir=" + d}).code, 0);
    EXPECT_EQ(Prefs({"set", "CompleteLevel", "int-array", "", "--data-dir", d}).code, 0);
    // An int array is kept as encoded text under the kind "string". Even the empty array has a
    // non-empty text, so it differs from an empty string.
    EXPECT_EQ(Rows(dir / "prefs.sqlite"),
              "CachedLevelData string 1,2|3:4;\n"
              "CompleteLevel string AQ==\n"
              "CountHint int -3\n"
              "TimeGame float 12.25\n"
              "UnlockedLevels string AR4AAABGAAAA\n");

    const std::pair<std::string, std::string> shown[] = {
        {"UnlockedLevels", "30,70\n"}, {"CountHint", "-3\n"}, {"TimeGame", "12.25\n"},
        {"CachedLevelData", "1,2|3:4;\n"}, {"CompleteLevel", "\n"},
    };
    for (const auto& [key, text] : shown) {
        const CommandRun r = Prefs({"get", key, "--data-dir", d});
        EXPECT_EQ(r.code, 0) << key;
        EXPECT_EQ(r.out, text) << key;
    }
    // Lines are ordered by key with tabs between the fields. Strings are quoted and arrays are
    // not, so the empty array leaves nothing after its second tab.
    EXPECT_EQ(Prefs({"list", "--data-dir", d}).out,
              "CachedLevelData\tstring\t\"1,2|3:4;\"\n"
              "CompleteLevel\tint-array\t\n"
              "CountHint\tint\t-3\n"
              "TimeGame\tfloat\t12.25\n"
              "UnlockedLevels\tint-array\t30,70\n");
}

TEST(PrefsCommand, WrongCommandLinesExitTwoAndChangeNothing) {
    TempFolder dir;
    const std::string d = dir.path().string();
    ASSERT_EQ(Prefs({"set", "UnlockedLevels", "int-array", "1,2", "--data-dir", d}).code, 0);
    ASSERT_EQ(Prefs({"set", "CountHint", "int", "5", "--data-dir", d}).code, 0);
    const std::string before = Rows(dir / "prefs.sqlite");

    const std::vector<std::vector<std::string>> wrong = {
        {"set", "UnlockedLevels", "int-array", "30,x"},
        {"set", "UnlockedLevels", "int-array", "30,,70"},
        {"set", "UnlockedLevels", "int-array", "30,70,"},
        {"set", "UnlockedLevels", "int-array", "4294967296"},
        {"set", "CountHint", "int", "five"},
        {"set", "CountHint", "int", "7.5"},
        {"set", "CountHint", "int", "2147483648"},
        {"set", "CountHint", "int", ""},
        {"set", "TimeGame", "float", "1.5s"},
        {"set", "CountHint", "bool", "1"},
        {"set", "TimeGame", "float", "nan"},
        {"set", "TimeGame", "float", "-inf"},
        {"set", "Coin", "string", "hello"},
        {"set", "TotalStar", "float", "nan"},
        {"set", "CountHint", "float", "5"},
        {"set", "TimeGame", "int", "3"},
        {"set", "UnlockedLevels", "string", "AR4AAABGAAAA"},
        {"set", "CachedLevelData", "int-array", "1,2"},
        {"set", "PuzzleData0", "int", "1"},
        {"set", "CountHint", "int"},
        {"set", "CountHint", "int", "1", "2"},
        {"get"},
        {"delete"},
        {"list", "CountHint"},
        {"remove", "CountHint"},
        {},
    };
    for (auto args : wrong) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        args.insert(args.end(), {"--data-dir", d});
        const CommandRun r = Prefs(args);
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_FALSE(r.err.empty()) << shown;
        EXPECT_TRUE(r.out.empty()) << shown;
    }
    EXPECT_EQ(Prefs({"list", "--data-dir"}).code, 2);
    EXPECT_EQ(Rows(dir / "prefs.sqlite"), before);

    // Nor is a store created for a command that is refused.
    TempFolder empty;
    EXPECT_EQ(Prefs({"set", "CountHint", "int", "x", "--data-dir", empty.path().string()}).code, 2);
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

// A key the game reads takes only its own kind, and the refusal names it; a key the game never
// reads is set with a warning (a developer may be trying something out).
TEST(PrefsCommand, KnownKeysTakeTheirOwnKindAndUnknownKeysAreWarnedOf) {
    TempFolder dir;
    const std::string d = dir.path().string();
    const struct {
        std::vector<std::string> args;
        const char* named;
    } refused[] = {
        {{"set", "Coin", "string", "hello"}, "Coin holds an int (set Coin int VALUE)"},
        {{"set", "TotalStar", "float", "nan"}, "TotalStar holds an int"},
        {{"set", "TimeGame", "string", "x"}, "TimeGame holds a float"},
        {{"set", "CachedLevelSelect", "int", "1"}, "CachedLevelSelect holds a string"},
        {{"set", "PuzzleData3", "int-array", "1"}, "PuzzleData3 holds a string"},
        {{"set", "ChallengeClaimed", "int", "1"}, "ChallengeClaimed holds an int-array"},
    };
    for (auto c : refused) {
        c.args.insert(c.args.end(), {"--data-dir", d});
        const CommandRun r = Prefs(c.args);
        EXPECT_EQ(r.code, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a refused set creates nothing";

    const CommandRun unknown = Prefs({"set", "CoinsExtra", "float", "2.5", "--data-dir", d});
    EXPECT_EQ(unknown.code, 0);
    EXPECT_NE(unknown.err.find("warning: the game reads no key \"CoinsExtra\"; setting it anyway"), std::string::npos);
    const CommandRun known = Prefs({"set", "PuzzleData1", "string", "0,1", "--data-dir", d});
    EXPECT_EQ(known.code, 0);
    EXPECT_EQ(known.err, "");
    EXPECT_EQ(Rows(dir / "prefs.sqlite"), "CoinsExtra float 2.5\nPuzzleData1 string 0,1\n");
}

// Reading a folder without a store creates nothing: no folder, no file.
TEST(PrefsCommand, ReadingWhereThereIsNoStoreCreatesNothing) {
    TempFolder dir;
    const std::filesystem::path deep = dir / "nonexistent" / "deep" / "dir";
    for (const std::filesystem::path& folder : {deep, dir.path()}) {
        const std::string d = folder.string();
        const CommandRun list = Prefs({"list", "--data-dir", d});
        EXPECT_EQ(list.code, 0);
        EXPECT_EQ(list.out, "");
        EXPECT_EQ(list.err, "prefs: no preference store in " + d + "\n");
        const CommandRun get = Prefs({"get", "Coin", "--data-dir", d});
        EXPECT_EQ(get.code, 1);
        EXPECT_NE(get.err.find("no key \"Coin\": no preference store in " + d), std::string::npos);
        EXPECT_EQ(Prefs({"delete", "Coin", "--data-dir", d}).code, 1);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PrefsCommand, AbsentKeysDeleteAndUnusableFolder) {
    TempFolder dir;
    const std::string d = dir.path().string();
    // The command line is well formed, so a missing key gives 1 and not 2.
    EXPECT_EQ(Prefs({"get", "CountHint", "--data-dir", d}).code, 1);
    ASSERT_EQ(Prefs({"set", "CountHint", "int", "5", "--data-dir", d}).code, 0);
    EXPECT_EQ(Prefs({"delete", "CountHint", "--data-dir", d}).code, 0);
    EXPECT_EQ(Rows(dir / "prefs.sqlite"), "");
    EXPECT_EQ(Prefs({"delete", "CountHint", "--data-dir", d}).code, 1);

    // A store that could only live in memory would take the write and lose it: refuse instead.
    std::ofstream(dir / "file") << "x";
    // The data folder given here is a regular file, so no database can be created beneath it.
    const CommandRun r = Prefs({"set", "CountHint", "int", "5", "--data-dir", (dir / "file").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find((dir / "file").string()), std::string::npos);
}

// A store that cannot be written is still listed and read; a change is refused and names the file.
TEST(PrefsCommand, ReadOnlyStoreIsListedAndNeverChanged) {
    TempFolder dir;
    const std::string d = dir.path().string();
    ASSERT_EQ(Prefs({"set", "CurrentLevel", "int", "12", "--data-dir", d}).code, 0);
    ASSERT_EQ(Prefs({"set", "TotalStar", "int", "778", "--data-dir", d}).code, 0);
    const std::string rows = Rows(dir / "prefs.sqlite");
    // This replaces the folder's whole mode with 0705: others may list and enter it but not create
    // files in it, which SQLite needs for its journal.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);

    // The checks inside the callback collect their failures as text, and the assertion is made on
    // the returned string.
    const std::string failures = mw::test::AsUnprivileged([&]() -> std::string {
        std::string f;
        const CommandRun list = Prefs({"list", "--data-dir", d});
        if (list.code != 0 || list.out != "CurrentLevel\tint\t12\nTotalStar\tint\t778\n")
            f += "list: " + std::to_string(list.code) + " " + list.out + list.err + "; ";
        const CommandRun get = Prefs({"get", "TotalStar", "--data-dir", d});
        if (get.code != 0 || get.out != "778\n") f += "get: " + get.out + get.err + "; ";
        // Both changes target existing rows, and the set uses 1 where 12 is stored, so either one
        // getting through would show in the final comparison.
        for (const std::vector<std::string>& change :
             {std::vector<std::string>{"set", "CurrentLevel", "int", "1"}, std::vector<std::string>{"delete", "TotalStar"}}) {
            std::vector<std::string> args = change;
            args.insert(args.end(), {"--data-dir", d});
            const CommandRun r = Prefs(args);
            if (r.code != 1 || r.err.find("read-only") == std::string::npos) f += change[0] + ": " + r.err + "; ";
        }
        return f;
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(Rows(dir / "prefs.sqlite"), rows);
}

TEST(PrefsCommand, JsonShowsKindsAndDecodesOnlyTheArrayKeys) {
    auto store = mw::PrefStore::OpenInMemory();
    ASSERT_TRUE(store->SetInt("CurrentLevel", 4));
    ASSERT_TRUE(store->SetFloat("TimeCombo", 0.5f));
    ASSERT_TRUE(mw::PrefIntArray::SetIntArray(*store, "UnlockedLevels", std::vector<int>{30, 70}));
    ASSERT_TRUE(store->SetString("CachedLevelData", "AQ=="));  // decodable, but not an array key
    ASSERT_TRUE(store->SetString("CompleteLevel", "AQUAAA=="));  // an array key holding a corrupt text
    ASSERT_TRUE(store->SetString("PuzzleData0", "bad \xff utf-8"));

    const nlohmann::json j = mw::PrefsToJson(*store);
    EXPECT_EQ(j["CurrentLevel"], (nlohmann::json{{"kind", "int"}, {"value", 4}}));
    // 0.5 is exact in binary, so widening the float to double keeps it equal; 0.1f would not equal
    // 0.1.
    EXPECT_EQ(j["TimeCombo"], (nlohmann::json{{"kind", "float"}, {"value", 0.5}}));
    EXPECT_EQ(j["UnlockedLevels"], (nlohmann::json{{"kind", "int-array"}, {"value", {30, 70}}}));
    EXPECT_EQ(j["CachedLevelData"], (nlohmann::json{{"kind", "string"}, {"value", "AQ=="}}));
    EXPECT_EQ(j["CompleteLevel"], (nlohmann::json{{"kind", "string"}, {"value", "AQUAAA=="}}));
    EXPECT_EQ(j["PuzzleData0"]["kind"], "string");
    // By default dump() throws on invalid UTF-8, so the \xff byte must not reach the JSON
    // unchanged.
    EXPECT_NO_THROW((void)j.dump());
    // Six keys were stored, so an extra or dropped entry fails here.
    EXPECT_EQ(j.size(), 6u);
}

}  // namespace
