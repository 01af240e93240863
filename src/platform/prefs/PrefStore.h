// The player's preference store: int, float and string values under text keys, kept in one SQLite
// file (prefs.sqlite) in the data folder. Every write is committed when it is made; writes that
// belong together go in a Transaction. A write the file cannot take now (locked by another process,
// or a full disk) is kept in memory and retried (see Flush). Opening never fails: a file that SQLite finds corrupt or not a
// database is moved aside and a fresh store started; a file that cannot be written (or sits in a
// folder that cannot be) is opened read-only and left as it is (IsWritable() says so); and a folder
// without a usable store falls back to a store in memory (IsPersistent() says which).
// A store belongs to one thread (the game's main thread): its prepared statements are shared state.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mw {

class PrefStore {
public:
    enum class Kind { Int, Float, String };
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Entry {
        std::string key;
        Kind kind;
        Value value;
    };

    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens (creating when needed) `folder`/prefs.sqlite. Never throws; see the file comment.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& folder);
    // A store that lasts as long as the object: tests, and the fallback of Open.
    static std::unique_ptr<PrefStore> OpenInMemory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // False when the values live only in memory and are gone when the program ends.
    bool IsPersistent() const { return persistent_; }
    // SQLite's synchronous level of the connection (1, normal: a commit is safe from a crash of the
    // game, and the log reaches the disk at each checkpoint); -1 for a store without a database.
    int DurabilityMode() const;
    // False for a store opened read-only: every write is refused (with a log line).
    bool IsWritable() const { return db_ != nullptr && !readOnly_; }
    // The database file; empty for a store in memory.
    const std::filesystem::path& FilePath() const { return file_; }
    // Where the damaged file that this store replaced when it opened was moved; empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return movedAside_; }

    // Reads give `defaultValue` when the key is absent or holds another kind.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // False, with a log line, when SQLite refused the write; the previous value then stays.
    // A write replaces whatever the key held, whatever its kind.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    std::optional<Kind> KindOf(std::string_view key) const;
    // For the developer command; the game itself never deletes a key. False when the key was absent
    // or the delete failed.
    bool DeleteKey(std::string_view key);
    // Every stored key in key order.
    std::vector<Entry> List() const;

    // How long a write waits for another connection's lock before it is kept back (see Flush). Short
    // by default, so that a lock held by another process never stalls a frame for long.
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    static constexpr std::chrono::milliseconds kWriteBusyTimeout{10};

    // Writes that found the file locked by another process are kept in memory, in the order they
    // were made, each transaction's writes together, and every read sees them. Flush() commits them
    // (each group in one transaction); until it succeeds every later write joins the queue behind
    // them. The game calls Flush() every so often and tells the player while writes are waiting; the
    // store tries a last time, waiting longer, when it is closed.
    std::size_t PendingWrites() const;
    // What the waiting writes wait for: the lock of another process, or room on a full disk (a
    // write or commit that failed for lack of space is kept and retried the same way).
    enum class Waiting { Nothing, Lock, Space };
    Waiting WaitingFor() const { return PendingWrites() > 0 ? heldFor_ : Waiting::Nothing; }
    // True when nothing is left waiting. Never called inside a Transaction (it returns false there).
    bool Flush();

    // Groups writes so that they reach the file together or not at all. The outermost scope opens the
    // SQLite transaction (BEGIN IMMEDIATE) and only its Commit() makes the writes durable; an inner
    // scope is a savepoint, so an inner scope left without Commit() undoes only its own writes.
    // Scopes must nest lexically, and the store must outlive them.
    class Transaction {
    public:
        explicit Transaction(PrefStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // True when the scope's writes were committed (or, for an inner scope, released into the
        // outer one). After a failed commit the writes have been rolled back.
        bool Commit();
        // False when the transaction could not be begun; writes then commit one by one.
        bool Active() const { return active_; }

    private:
        PrefStore& store_;
        int depth_ = 0;
        bool active_ = false;
        // The file was locked when the outermost scope began: the writes collect in memory, and
        // this scope's begin at `mark_` of that collection.
        bool inMemory_ = false;
        std::size_t mark_ = 0;
    };

private:
    struct Statement;
    // A write kept in memory; no kind means a delete.
    struct HeldWrite {
        std::string key;
        std::optional<Kind> kind;
        Value value;
    };
    using HeldGroup = std::vector<HeldWrite>;
    PrefStore(sqlite3* db, std::filesystem::path file, bool persistent);

    bool Prepare();
    bool Write(std::string_view key, Kind kind, const Value& value);
    // A write or a delete (`what`, for the log) to the file, or kept behind the waiting ones, or kept
    // for room; false when SQLite refused it for another reason.
    bool Put(HeldWrite w, const char* what);
    // One write or delete straight to the file; the SQLite result code.
    int Step(const HeldWrite& w);
    void Hold(HeldGroup group, Waiting why);
    // The disk filled up inside a transaction: what it wrote so far is taken back out of SQLite and
    // kept in memory with the rest of its writes, to be held together at its commit.
    void Spill();
    // The newest write held for `key`, or null.
    const HeldWrite* Held(std::string_view key) const;
    std::optional<std::pair<Kind, Value>> Read(std::string_view key) const;
    // Runs `sql` with no result rows; logs and returns false on failure.
    bool Exec(const char* sql, std::string_view what);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    bool persistent_ = false;
    bool readOnly_ = false;
    int transactionDepth_ = 0;
    std::vector<HeldGroup> held_;  // waiting for the lock, oldest first
    HeldGroup collecting_;         // the writes of an outermost transaction begun while locked
    bool collectingOn_ = false;
    HeldGroup journal_;    // the writes of the open SQLite transaction, in case it must be spilled
    bool spilled_ = false; // the open transaction moved to memory (Spill) before its scopes ended
    Waiting heldFor_ = Waiting::Nothing;
    std::unique_ptr<Statement> get_, set_, delete_, list_;

    friend class PrefStoreOpener;
};

const char* KindName(PrefStore::Kind kind);

}  // namespace mw
