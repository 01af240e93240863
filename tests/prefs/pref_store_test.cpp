// The preference store: kinds and defaults, writes that reach the file at once, transaction scopes,
// and opening a damaged file or an unusable folder without losing anything silently.
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "TempFolder.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

using mw::PrefStore;
using mw::test::TempFolder;

// A second connection to the store's file, as another process would see it.
class Peer {
public:
    // Without the create flag a missing file is not made by looking at it, so a peer cannot bring
    // a store into being that the test expects the code to create.
    explicit Peer(const std::filesystem::path& file) { sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    ~Peer() { sqlite3_close(db_); }
    // A copy would close the same connection a second time.
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // First column of the first row, or "<none>".
    std::string Query(const std::string& sql) const {
        sqlite3_stmt* s = nullptr;
        std::string out = "<none>";
        // SQLite sets the statement to null when preparing fails, so this early return leaves
        // nothing to finalize.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return "<error " + std::string(sqlite3_errmsg(db_)) + ">";
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0) != nullptr)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // Finalizing ends the read. An open statement would hold on to its old view of the data,
        // and the connection could not be closed.
        sqlite3_finalize(s);
        return out;
    }
    // The value is fetched as text whatever its kind, so an int 150 compares as "150".
    std::string Value(const std::string& key) const { return Query("SELECT value FROM prefs WHERE key = '" + key + "'"); }

private:
    sqlite3* db_ = nullptr;
};

// Binary mode keeps the bytes exact, which the comparisons of whole database files rely on. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::filesystem::path> BrokenFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".broken-") != std::string::npos) found.push_back(e.path());
    // Directory order is not defined. After sorting, the bare name stands before the same name
    // with "-wal" or "-shm", so entry 0 is the database itself when one set of files was moved.
    std::sort(found.begin(), found.end());
    return found;
}

// Kinds are not converted into each other: the int 7 does not read as 7.0 or "7", and the text "7"
// does not read as an int. A reader of the wrong kind gets its own default, just as for an absent
// key.
TEST(PrefStore, AbsentKeysAndOtherKindsReadAsTheDefault) {
    auto store = PrefStore::OpenInMemory();
    EXPECT_EQ(store->GetInt("CountHint"), 0);
    EXPECT_EQ(store->GetInt("CountHint", 5), 5);
    EXPECT_EQ(store->GetFloat("TimeGame"), 0.0f);
    EXPECT_EQ(store->GetFloat("TimeGame", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("CachedLevelData"), "");
    EXPECT_EQ(store->GetString("CachedLevelData", "none"), "none");
    EXPECT_FALSE(store->HasKey("CountHint"));

    ASSERT_TRUE(store->SetInt("I", 7));
    ASSERT_TRUE(store->SetFloat("F", 1.5f));
    ASSERT_TRUE(store->SetString("S", "7"));
    EXPECT_EQ(store->GetFloat("I", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("I", "d"), "d");
    EXPECT_EQ(store->GetInt("F", -1), -1);
    EXPECT_EQ(store->GetString("F", "d"), "d");
    EXPECT_EQ(store->GetInt("S", -1), -1);
    EXPECT_EQ(store->GetFloat("S", -1.0f), -1.0f);

    // A write of another kind replaces the kind as well as the value.
    ASSERT_TRUE(store->SetString("I", "now text"));
    EXPECT_EQ(store->KindOf("I"), PrefStore::Kind::String);
    EXPECT_EQ(store->GetInt("I", -1), -1);
}

TEST(PrefStore, ValuesSurviveReopeningExactly) {
    TempFolder dir;
    // The length is given because the text holds a zero byte, at which a plain C string would end
    // after "nul".
    const std::string odd("nul\0inside, \xc3\xa9, |;:", 19);
    {
        auto store = PrefStore::Open(dir.path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->FilePath(), dir / "prefs.sqlite");
        // A new store is made without waiting for the disk, then kept in its durable mode.
        EXPECT_EQ(store->DurabilityMode(), 1);
        ASSERT_TRUE(store->SetInt("Min", std::numeric_limits<std::int32_t>::min()));
        ASSERT_TRUE(store->SetInt("Max", std::numeric_limits<std::int32_t>::max()));
        ASSERT_TRUE(store->SetFloat("Tenth", 0.1f));
        ASSERT_TRUE(store->SetFloat("Tiny", std::numeric_limits<float>::denorm_min()));
        // SQLite stores a NaN bound as a floating-point number as NULL, so this value needs care
        // in the store. The later read passes 1.0 as default, so a lost value would show.
        ASSERT_TRUE(store->SetFloat("NaN", std::numeric_limits<float>::quiet_NaN()));
        ASSERT_TRUE(store->SetFloat("Inf", -std::numeric_limits<float>::infinity()));
        ASSERT_TRUE(store->SetString("Odd", odd));
        ASSERT_TRUE(store->SetString("Empty", ""));
    }
    auto store = PrefStore::Open(dir.path());
    EXPECT_EQ(store->DurabilityMode(), 1);
    EXPECT_EQ(store->GetInt("Min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("Max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetFloat("Tenth"), 0.1f);
    EXPECT_EQ(store->GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isnan(store->GetFloat("NaN", 1.0f)));
    EXPECT_EQ(store->GetFloat("Inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetString("Odd"), odd);
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "default"), "");
    EXPECT_TRUE(BrokenFiles(dir.path()).empty());
}

// Keys go in as b, a, c and must come out sorted. Deleting reports whether there was something to
// delete, so the second call for the same key returns false.
TEST(PrefStore, ListsEveryKeyInOrderAndDeletes) {
    auto store = PrefStore::OpenInMemory();
    ASSERT_TRUE(store->SetString("b", "x"));
    ASSERT_TRUE(store->SetInt("a", 3));
    ASSERT_TRUE(store->SetFloat("c", 0.5f));
    const auto list = store->List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].key, "a");
    EXPECT_EQ(list[0].kind, PrefStore::Kind::Int);
    EXPECT_EQ(std::get<std::int32_t>(list[0].value), 3);
    EXPECT_EQ(list[1].kind, PrefStore::Kind::String);
    EXPECT_EQ(std::get<std::string>(list[1].value), "x");
    EXPECT_EQ(std::get<float>(list[2].value), 0.5f);

    EXPECT_TRUE(store->DeleteKey("b"));
    EXPECT_FALSE(store->DeleteKey("b"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->List().size(), 2u);
}

// The peer sees committed data only, so reading 151 right after the call shows that the write was
// not held back. WAL mode lets it read while the store stays open.
TEST(PrefStore, EachWriteIsCommittedWhenMadeInWalMode) {
    TempFolder dir;
    auto store = PrefStore::Open(dir.path());
    ASSERT_TRUE(store->SetInt("TotalStar", 150));
    Peer peer(store->FilePath());
    EXPECT_EQ(peer.Query("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(peer.Value("TotalStar"), "150");
    ASSERT_TRUE(store->SetInt("TotalStar", 151));
    EXPECT_EQ(peer.Value("TotalStar"), "151");
}

// One scope commits two writes together, the other is left without a commit and loses both. The
// changed key must return to 2 and the new key must be gone, in the store's own view too.
TEST(PrefStore, TransactionCommitsTogetherOrRollsBackWhenLeft) {
    TempFolder dir;
    auto store = PrefStore::Open(dir.path());
    ASSERT_TRUE(store->SetInt("Combo", 1));
    Peer peer(store->FilePath());
    {
        PrefStore::Transaction t(*store);
        ASSERT_TRUE(t.Active());
        ASSERT_TRUE(store->SetInt("Combo", 2));
        ASSERT_TRUE(store->SetString("CachedLevelData", "board"));
        EXPECT_EQ(store->GetInt("Combo"), 2);  // the writer sees its own writes
        EXPECT_EQ(peer.Value("Combo"), "1");   // nobody else does before the commit
        EXPECT_TRUE(t.Commit());
        // A transaction can be committed once; the second call reports false and leaves the result
        // alone.
        EXPECT_FALSE(t.Commit());
    }
    EXPECT_EQ(peer.Value("Combo"), "2");
    EXPECT_EQ(peer.Value("CachedLevelData"), "board");
    {
        PrefStore::Transaction t(*store);
        ASSERT_TRUE(store->SetInt("Combo", 3));
        ASSERT_TRUE(store->SetString("CachedLevelSelect", "tray"));
    }
    EXPECT_EQ(store->GetInt("Combo"), 2);
    EXPECT_FALSE(store->HasKey("CachedLevelSelect"));
    // After the scope the store is back to committing each write.
    ASSERT_TRUE(store->SetInt("Combo", 4));
    EXPECT_EQ(peer.Value("Combo"), "4");
}

// An inner commit hands its writes to the outer transaction and does not reach the file. An inner
// scope left without commit undoes its own writes: A goes from 9 back to the outer 1, and C
// vanishes.
TEST(PrefStore, NestedTransactionsCommitOnlyWithTheOutermost) {
    TempFolder dir;
    auto store = PrefStore::Open(dir.path());
    Peer peer(store->FilePath());
    {
        PrefStore::Transaction outer(*store);
        ASSERT_TRUE(store->SetInt("A", 1));
        {
            PrefStore::Transaction inner(*store);
            ASSERT_TRUE(inner.Active());
            ASSERT_TRUE(store->SetInt("B", 1));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(peer.Value("B"), "<none>");  // the inner commit made nothing durable
        {
            PrefStore::Transaction inner(*store);
            ASSERT_TRUE(store->SetInt("C", 1));
            ASSERT_TRUE(store->SetInt("A", 9));
        }  // left without commit: only its own writes are undone
        EXPECT_EQ(store->GetInt("A"), 1);
        EXPECT_FALSE(store->HasKey("C"));
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(peer.Value("A"), "1");
    EXPECT_EQ(peer.Value("B"), "1");
    EXPECT_EQ(peer.Value("C"), "<none>");
    {
        PrefStore::Transaction outer(*store);
        {
            PrefStore::Transaction inner(*store);
            ASSERT_TRUE(store->SetInt("D", 1));
            EXPECT_TRUE(inner.Commit());
        }
    }  // the outer one rolls back what the inner one released into it
    EXPECT_FALSE(store->HasKey("D"));
}

// A file in the store's place that is not a usable store: it is renamed with its companions, one
// error line names both paths, and a fresh store takes its place.
TEST(PrefStore, DamagedFileIsMovedAsideAndReplaced) {
    std::string truncated;
    {
        TempFolder source;
        {
            auto store = PrefStore::Open(source.path());
            // One transaction around the 300 writes makes them a single commit. The scope then
            // closes the store before its file is read, because SQLite moves the WAL content into
            // the main file when the last connection closes.
            PrefStore::Transaction t(*store);
            for (int i = 0; i < 300; ++i) store->SetString("PuzzleData" + std::to_string(i), std::string(100, 'x'));
            t.Commit();
        }
        truncated = ReadFile(source / "prefs.sqlite");
        // Half of more than three 4096-byte pages still contains the whole first page. The cut
        // file therefore begins like a real database, and the damage lies in what follows.
        ASSERT_GT(truncated.size(), 3 * 4096u);
        truncated.resize(truncated.size() / 2);
    }
    std::string foreign;
    {
        TempFolder source;
        sqlite3* db = nullptr;
        sqlite3_open((source / "other.db").c_str(), &db);
        // This is a sound SQLite file whose prefs table has other columns, so neither the file
        // header nor the table name is enough to recognise a store.
        sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('a', 1)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        foreign = ReadFile(source / "other.db");
    }
    const std::pair<const char*, std::string> cases[] = {
        {"garbage bytes", std::string("this is not a database at all, just some text\n") + std::string(5000, '\x7f')},
        {"truncated database", truncated},
        {"another program's database", foreign},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TempFolder dir;
        const auto file = dir / "prefs.sqlite";
        WriteFile(file, bytes);
        // A leftover WAL must leave together with its database. If it stayed under the old name,
        // it would lie beside the fresh store that takes the file's place.
        WriteFile(dir / "prefs.sqlite-wal", "stale wal");

        mw::LogCapture log;
        auto store = PrefStore::Open(dir.path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->List().empty());
        ASSERT_TRUE(store->SetInt("CurrentLevel", 2));

        // The file and its -wal, and the -shm when SQLite made one while looking.
        const auto broken = BrokenFiles(dir.path());
        ASSERT_GE(broken.size(), 2u);
        // The moved file must hold the original bytes, so that looking at it has changed nothing
        // and its content can still be examined.
        EXPECT_EQ(ReadFile(broken[0]), bytes);
        EXPECT_EQ(broken[0].filename().string().rfind("prefs.sqlite.broken-", 0), 0u);
        EXPECT_EQ(ReadFile(broken[0].string() + "-wal"), "stale wal");
        for (const auto& b : broken) {
            // What follows the first name must be a companion ending, which shows that the set was
            // moved under one common name and still belongs together.
            const std::string rest = b.string().substr(broken[0].string().size());
            EXPECT_TRUE(rest.empty() || rest == "-wal" || rest == "-shm") << b;
        }

        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, spdlog::level::err);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_TRUE(log.Contains(broken[0].string()));

        // The store is closed before the folder is opened again. The replacement must then be
        // accepted as sound, keep its value and cause no second move.
        store.reset();
        EXPECT_EQ(PrefStore::Open(dir.path())->GetInt("CurrentLevel"), 2);
        EXPECT_EQ(BrokenFiles(dir.path()).size(), broken.size());
    }
}

// A sound file with a row that breaks the table's rules (a kind of its own, written by hand): that
// row reads as absent and everything else stays where it is.
TEST(PrefStore, RowBreakingTheTableRulesReadsAsAbsentAndKeepsTheStore) {
    TempFolder dir;
    ASSERT_TRUE(PrefStore::Open(dir.path())->SetInt("CurrentLevel", 12));
    {
        Peer hand(dir / "prefs.sqlite");
        ASSERT_EQ(hand.Query("PRAGMA ignore_check_constraints = 1"), "<none>");
        ASSERT_EQ(hand.Query("INSERT INTO prefs VALUES ('Odd', 'other', 5)"), "<none>");
    }
    mw::LogCapture log;
    auto store = PrefStore::Open(dir.path());
    EXPECT_TRUE(BrokenFiles(dir.path()).empty());
    EXPECT_EQ(store->GetInt("CurrentLevel"), 12);
    EXPECT_FALSE(store->HasKey("Odd"));
    EXPECT_EQ(store->List().size(), 1u);
    EXPECT_TRUE(log.Contains("read as absent"));
}

// The second round writes its garbage over the fresh store made by the first. The texts begin with
// "garbage 0" and "garbage 1", so two files with different contents show that the second move did
// not replace the first.
TEST(PrefStore, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
    TempFolder dir;
    for (int i = 0; i < 2; ++i) {
        WriteFile(dir / "prefs.sqlite", "garbage " + std::to_string(i) + std::string(200, '!'));
        PrefStore::Open(dir.path());
    }
    const auto broken = BrokenFiles(dir.path());
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_NE(ReadFile(broken[0]), ReadFile(broken[1]));
}

// Another process holding the file is no sign of damage: moving a sound store aside for it would
// make the player's progress disappear at the next launch.
TEST(PrefStore, LockedStoreIsLeftInPlace) {
    TempFolder dir;
    ASSERT_TRUE(PrefStore::Open(dir.path())->SetInt("CurrentLevel", 12));
    {
        Peer holder(dir / "prefs.sqlite");
        // In this mode the connection keeps its lock after the update has finished, until it is
        // closed. The update itself is committed, which is why the last read finds 13 and not 12.
        ASSERT_EQ(holder.Query("PRAGMA locking_mode=EXCLUSIVE"), "exclusive");
        ASSERT_EQ(holder.Query("UPDATE prefs SET value = 13 WHERE key = 'CurrentLevel'"), "<none>");

        mw::LogCapture log;
        auto store = PrefStore::Open(dir.path());  // waits out the busy timeout, then gives up
        // The store works from memory meanwhile. It is declared after the holder and so closes
        // first, before the lock goes.
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(log.Contains((dir / "prefs.sqlite").string()));
        EXPECT_TRUE(BrokenFiles(dir.path()).empty());
    }
    auto store = PrefStore::Open(dir.path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("CurrentLevel"), 13);
}

// A store that cannot be written, in a writable folder or in one that cannot be written either (as on
// a read-only mount): its progress is read, writes are refused, and nothing is moved or changed.
TEST(PrefStore, StoreThatCannotBeWrittenIsOpenedReadOnlyAndLeftInPlace) {
    using std::filesystem::perms;
    // To a user who does not own them, both files are readable but not writable. The first folder
    // still lets that user create files beside the store, as SQLite may want to, and the second
    // does not.
    const struct {
        const char* name;
        perms folder, file;
    } cases[] = {
        {"read-only file", perms::all, perms::owner_read | perms::group_read | perms::others_read},
        {"read-only folder", perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                 perms::others_exec,
         perms::owner_read | perms::owner_write | perms::group_read | perms::others_read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        {
            auto store = PrefStore::Open(dir.path());
            ASSERT_TRUE(store->SetInt("CurrentLevel", 12));
            ASSERT_TRUE(store->SetInt("TotalStar", 778));
        }
        const auto file = dir / "prefs.sqlite";
        const std::string bytes = ReadFile(file);
        std::filesystem::permissions(file, c.file);
        std::filesystem::permissions(dir.path(), c.folder);

        // Problems are collected as text, because the check may run in a child process, where a
        // failed EXPECT would not reach this test's result.
        const std::string failures = mw::test::AsUnprivileged([&]() -> std::string {
            std::string f;
            mw::LogCapture log;
            auto store = PrefStore::Open(dir.path());
            // Read-only is a state of its own: the store is persistent, since its values come from
            // the file, but not writable. The fallback to memory would not be persistent.
            if (!store->IsPersistent() || store->IsWritable()) f += "not a read-only store; ";
            if (store->GetInt("CurrentLevel") != 12 || store->GetInt("TotalStar") != 778) f += "progress lost; ";
            if (store->SetInt("CurrentLevel", 1)) f += "a write was taken; ";
            if (store->GetInt("CurrentLevel") != 12) f += "a refused write changed the value; ";
            if (!log.Contains(file.string()) || !log.Contains("read-only")) f += "no clear log line; ";
            return f;
        });
        EXPECT_EQ(failures, "");
        // Access is given back before the folder is listed and the file is compared with the bytes
        // taken earlier.
        std::filesystem::permissions(dir.path(), perms::owner_all);
        EXPECT_TRUE(BrokenFiles(dir.path()).empty());
        EXPECT_EQ(ReadFile(file), bytes);
    }
}

// Another process holding the write lock: every write is taken at once and read back, kept in
// memory in order (a transaction's writes together, a transaction left uncommitted dropped), and
// reaches the file when the lock goes.
TEST(PrefStore, WritesDuringAnotherProcesssLockWaitInMemoryInOrder) {
    TempFolder dir;
    const auto file = dir / "prefs.sqlite";
    auto store = PrefStore::Open(dir.path());
    ASSERT_TRUE(store->SetInt("CurrentLevel", 1));
    ASSERT_TRUE(store->SetInt("Gone", 1));
    Peer reader(file);
    {
        Peer holder(file);
        // BEGIN IMMEDIATE takes the write lock without changing anything. In WAL mode others can
        // still read, so the reader can show that the file keeps its old values.
        ASSERT_EQ(holder.Query("BEGIN IMMEDIATE"), "<none>");
        mw::LogCapture log;
        EXPECT_TRUE(store->SetInt("CurrentLevel", 2));
        {
            PrefStore::Transaction t(*store);
            EXPECT_TRUE(store->SetInt("TotalStar", 10));
            {
                PrefStore::Transaction inner(*store);
                // This write belongs to an inner scope that is left without a commit, so it must
                // drop out of the waiting transaction while the writes around it stay.
                store->SetString("CachedLevelData", "dropped");
            }
            store->SetString("CachedLevelSelect", "1|2");
            EXPECT_TRUE(t.Commit());
        }
        {
            PrefStore::Transaction left(*store);
            store->SetInt("CountHint", 99);
        }
        EXPECT_TRUE(store->DeleteKey("Gone"));
        EXPECT_TRUE(store->SetInt("CurrentLevel", 3));

        EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
        EXPECT_EQ(store->GetInt("TotalStar"), 10);
        EXPECT_FALSE(store->HasKey("Gone"));
        EXPECT_FALSE(store->HasKey("CachedLevelData"));
        EXPECT_FALSE(store->HasKey("CountHint"));
        // The list combines the file with what is waiting: the new keys appear in order, and the
        // deleted one is missing although the file still has it.
        std::string keys;
        for (const auto& e : store->List()) keys += e.key + " ";
        EXPECT_EQ(keys, "CachedLevelSelect CurrentLevel TotalStar ");
        // Five operations wait: two writes of CurrentLevel, the two kept ones of the transaction
        // and the deletion. Writes to the same key are not merged, and the two dropped ones do not
        // count.
        EXPECT_EQ(store->PendingWrites(), 5u);
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(reader.Value("CurrentLevel"), "1");
        EXPECT_TRUE(log.Contains("locked"));
        EXPECT_EQ(holder.Query("COMMIT"), "<none>");
    }
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->PendingWrites(), 0u);
    // The later write has to be applied last: 2 and then 3 gives "3". In the other order the
    // player would fall back a level.
    EXPECT_EQ(reader.Value("CurrentLevel"), "3");
    EXPECT_EQ(reader.Value("TotalStar"), "10");
    EXPECT_EQ(reader.Value("CachedLevelSelect"), "1|2");
    EXPECT_EQ(reader.Value("Gone"), "<none>");
    EXPECT_EQ(reader.Value("CachedLevelData"), "<none>");
    EXPECT_EQ(reader.Value("CountHint"), "<none>");

    // Writes still waiting when the store is closed get a last try then.
    {
        Peer holder(file);
        ASSERT_EQ(holder.Query("BEGIN IMMEDIATE"), "<none>");
        EXPECT_TRUE(store->SetInt("CurrentLevel", 4));
        // The lock is gone but nothing has asked for a flush, so closing the store below is what
        // has to bring the 4 into the file.
        EXPECT_EQ(holder.Query("COMMIT"), "<none>");
    }
    store.reset();
    EXPECT_EQ(reader.Value("CurrentLevel"), "4");
}

// A path that is a plain file, or lies below one, cannot become a folder. The store then works
// from memory, has no file path and logs a single error, so the caller gets a usable object
// instead of a null pointer or an exception.
TEST(PrefStore, UnusableFolderFallsBackToMemoryAndSaysSo) {
    TempFolder dir;
    WriteFile(dir / "plain-file", "x");
    const std::filesystem::path folders[] = {dir / "plain-file", dir / "plain-file" / "below", ""};
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.string());
        mw::LogCapture log;
        auto store = PrefStore::Open(folder);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->FilePath().empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, spdlog::level::err);
        EXPECT_TRUE(log.Contains(folder.string()));
        EXPECT_TRUE(log.Contains("memory"));
        // The game goes on with a working store.
        ASSERT_TRUE(store->SetInt("CurrentLevel", 3));
        EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
    }
    // The file that stood in the way must keep its content, since it is not the store's to move or
    // replace.
    EXPECT_EQ(ReadFile(dir / "plain-file"), "x");
}

TEST(PrefStore, CreatesAMissingFolderWithItsParents) {
    TempFolder dir;
    const auto folder = dir / "a" / "b" / "c";
    auto store = PrefStore::Open(folder);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.sqlite"));
}

}  // namespace
