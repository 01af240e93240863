// Int arrays under a preference key: the stored text byte for byte, the two logged read errors, the
// default form, and a refused write that leaves the old value.
#include "platform/core/Log.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>

namespace {

using mw::PrefIntArray;

// The bytes behind the text are a marker byte 01 and then four bytes for a value. {5} is 01 05 00
// 00 00, which Base64 turns into "AQUAAAA=", and an empty array is the marker alone, "AQ==".
// Stored arrays depend on this layout, so a change to it would make them unreadable.
TEST(PrefIntArray, StoresMarkerAndLittleEndianValuesAsBase64) {
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{}, "AQ=="},
        {{-1}, "Af////8="},
        {{30, 70}, "AR4AAABGAAAA"},
        {{5}, "AQUAAAA="},
        {{0x01020304}, "AQQDAgE="},  // least significant byte first
        {{INT_MIN, INT_MAX}, "AQAAAID///9/"},
    };
    auto store = mw::PrefStore::OpenInMemory();
    for (const auto& [values, text] : cases) {
        mw::LogCapture log;
        ASSERT_TRUE(PrefIntArray::SetIntArray(*store, "UnlockedLevels", values));
        EXPECT_EQ(store->GetString("UnlockedLevels"), text);
        EXPECT_EQ(PrefIntArray::GetIntArray(*store, "UnlockedLevels"), values) << text;
        EXPECT_TRUE(log.Lines().empty()) << text;
    }
}

// The list has 3 + 141 = 144 values, so 1 + 144 x 4 = 577 bytes, which take 193 groups of four
// letters, 772 in all. 0, 30 and 70 occur twice and must come back twice, in their old order.
TEST(PrefIntArray, FirstSetUpListHasTheDescribedSize) {
    std::vector<int> ids = {0, 30, 70};
    for (int i = 0; i <= 140; ++i) ids.push_back(i);
    const std::string text = PrefIntArray::Encode(ids);
    EXPECT_EQ(text.size(), 772u);  // 577 bytes
    // Sixteen letters hold twelve bytes: the marker, all of 0 and 30, and the first three bytes of
    // 70.
    EXPECT_EQ(text.substr(0, 16), "AQAAAAAeAAAARgAA");
    EXPECT_EQ(PrefIntArray::Decode(text).values, ids);
}

// Text that does not decode, or whose bytes after the marker are no multiple of four, counts as
// corrupt. A marker other than 1 gets the other message. "hello world!" has a fitting length of
// 12, so its characters have to be what refuses it.
TEST(PrefIntArray, UnreadableTextLogsItsErrorAndReadsEmpty) {
    struct Case {
        const char* name;
        std::string stored;
        std::string logged;
    };
    const Case cases[] = {
        {"four bytes 01 05 00 00", "AQUAAA==", "Corrupt preference file for CompleteLevel"},
        {"no bytes at all", "", "Corrupt preference file for CompleteLevel"},
        {"not Base64", "AQ=", "Corrupt preference file for CompleteLevel"},
        {"not Base64 either", "hello world!", "Corrupt preference file for CompleteLevel"},
        {"marker 0", "AAAAgD8=", "CompleteLevel is not a Int32 array"},
        {"marker 2, empty", "Ag==", "CompleteLevel is not a Int32 array"},
    };
    for (const auto& c : cases) {
        auto store = mw::PrefStore::OpenInMemory();
        ASSERT_TRUE(store->SetString("CompleteLevel", c.stored));
        mw::LogCapture log;
        EXPECT_TRUE(PrefIntArray::GetIntArray(*store, "CompleteLevel").empty()) << c.name;
        // The default of three sevens is for an absent key. A key that is present but unreadable
        // gives an empty array here too, and logs a second line.
        EXPECT_TRUE(PrefIntArray::GetIntArray(*store, "CompleteLevel", 7, 3).empty()) << c.name;
        ASSERT_EQ(log.Lines().size(), 2u) << c.name;
        EXPECT_EQ(log.Lines()[0].text, c.logged) << c.name;
        EXPECT_EQ(log.Lines()[0].level, spdlog::level::err) << c.name;
    }
}

// The key exists as an int, so it must not pass for an absent one, which would read as empty
// without a log line.
TEST(PrefIntArray, KeyOfAnotherKindReadsAsCorrupt) {
    auto store = mw::PrefStore::OpenInMemory();
    ASSERT_TRUE(store->SetInt("CompleteLevel", 5));
    mw::LogCapture log;
    EXPECT_TRUE(PrefIntArray::GetIntArray(*store, "CompleteLevel").empty());
    EXPECT_TRUE(log.Contains("Corrupt preference file for CompleteLevel"));
}

TEST(PrefIntArray, AbsentKeyReadsEmptyOrTheDefaultSilently) {
    auto store = mw::PrefStore::OpenInMemory();
    mw::LogCapture log;
    EXPECT_TRUE(PrefIntArray::GetIntArray(*store, "CompleteLevel").empty());
    EXPECT_TRUE(PrefIntArray::GetIntArray(*store, "CompleteLevel", 0, 0).empty());
    EXPECT_EQ(PrefIntArray::GetIntArray(*store, "CompleteLevel", 7, 3), (std::vector<int>{7, 7, 7}));
    // A negative default size is taken as zero, so the caller gets an empty array and no error.
    EXPECT_TRUE(PrefIntArray::GetIntArray(*store, "CompleteLevel", 7, -2).empty());
    EXPECT_TRUE(log.Lines().empty());

    // Once present, the default is not used, even for the empty array.
    ASSERT_TRUE(PrefIntArray::SetIntArray(*store, "CompleteLevel", std::vector<int>{}));
    EXPECT_TRUE(PrefIntArray::GetIntArray(*store, "CompleteLevel", 7, 3).empty());
}

TEST(PrefIntArray, RefusedWriteReturnsFalseAndKeepsThePreviousArray) {
    mw::test::TempFolder dir;
    auto store = mw::PrefStore::Open(dir.path());
    ASSERT_TRUE(store->IsPersistent());
    ASSERT_TRUE(PrefIntArray::SetIntArray(*store, "UnlockedLevels", std::vector<int>{30, 70}));

    // SQLite refuses the write (a lock no longer does: such writes wait in memory).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store->FilePath().c_str(), &other), SQLITE_OK);
    // The trigger is part of the database file, so it also acts on the store's own connection. It
    // aborts inserts for this one key, which makes the store's next write fail inside SQLite while
    // the old row stays.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'UnlockedLevels' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    {
        mw::LogCapture log;
        EXPECT_FALSE(PrefIntArray::SetIntArray(*store, "UnlockedLevels", std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(log.Contains("UnlockedLevels"));
    }
    EXPECT_EQ(PrefIntArray::GetIntArray(*store, "UnlockedLevels"), (std::vector<int>{30, 70}));
}

}  // namespace
