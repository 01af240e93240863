// The preference store on SQLite: opening with recovery from a damaged file, reads, committed writes
// and transaction scopes.
#include "platform/prefs/PrefStore.h"

#include "platform/core/Log.h"
#include "platform/prefs/DataFolder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>

namespace mw {

// One prepared statement, kept open for the life of the store.
struct PrefStore::Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

namespace {

constexpr int kOpenBusyTimeoutMs = 2000;
// The last try at closing, when the held writes would otherwise be lost.
constexpr int kCloseBusyTimeoutMs = 2000;

bool IsBusy(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsFull(int rc) { return (rc & 0xFF) == SQLITE_FULL; }

// A test seam: with MARLOWIN_STOP_AT_WRITE=N in the environment, the process is killed (SIGKILL, as
// a phone ends a game) just before its N-th write reaches SQLite: a statement that changes a row, or
// a commit. The tool that checks every such moment (tools/stop-at-every-write) sets it.
void CountWriteAndMaybeStop() {
    static const long stopAt = [] {
        const char* v = std::getenv("MARLOWIN_STOP_AT_WRITE");
        return v != nullptr ? std::strtol(v, nullptr, 10) : 0L;
    }();
    static long writes = 0;
    if (stopAt > 0 && ++writes == stopAt) std::raise(SIGKILL);
}

// Puts a statement back to its unbound, unstepped state however the caller leaves.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

const char* KindText(PrefStore::Kind kind) {
    switch (kind) {
        case PrefStore::Kind::Int: return "int";
        case PrefStore::Kind::Float: return "float";
        case PrefStore::Kind::String: return "string";
    }
    return "string";
}

std::optional<PrefStore::Kind> KindFromText(const unsigned char* text) {
    if (text == nullptr) return std::nullopt;
    const std::string_view t(reinterpret_cast<const char*>(text));
    if (t == "int") return PrefStore::Kind::Int;
    if (t == "float") return PrefStore::Kind::Float;
    if (t == "string") return PrefStore::Kind::String;
    return std::nullopt;
}

// Reads columns (kind, value) starting at `col` of the current row. Rows whose value does not fit
// their kind (only a hand edit of the file makes one) read as absent.
std::optional<std::pair<PrefStore::Kind, PrefStore::Value>> ReadRow(sqlite3_stmt* s, int col) {
    const auto kind = KindFromText(sqlite3_column_text(s, col));
    if (!kind) return std::nullopt;
    const int type = sqlite3_column_type(s, col + 1);
    switch (*kind) {
        case PrefStore::Kind::Int: {
            if (type != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(s, col + 1);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return std::pair{*kind, PrefStore::Value{static_cast<std::int32_t>(v)}};
        }
        case PrefStore::Kind::Float:
            // SQLite keeps a NaN as NULL.
            if (type == SQLITE_NULL)
                return std::pair{*kind, PrefStore::Value{std::numeric_limits<float>::quiet_NaN()}};
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
            return std::pair{*kind, PrefStore::Value{static_cast<float>(sqlite3_column_double(s, col + 1))}};
        case PrefStore::Kind::String: {
            if (type != SQLITE_TEXT && type != SQLITE_BLOB) return std::nullopt;
            const auto* p = static_cast<const char*>(sqlite3_column_blob(s, col + 1));
            const int n = sqlite3_column_bytes(s, col + 1);
            return std::pair{*kind, PrefStore::Value{std::string(p != nullptr ? p : "", static_cast<std::size_t>(n))}};
        }
    }
    return std::nullopt;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* msg = sqlite3_errmsg(db);
        if (msg != nullptr && text != msg) text += std::string(": ") + msg;
    }
    return text;
}

// Only a file that SQLite itself calls corrupt or not a database is moved aside. Anything else (a
// lock held by another process, a full disk, a file or mount that cannot be written, missing
// permissions) says nothing about the file, and moving a healthy store aside for it would make the
// player's progress vanish.
bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    return std::filesystem::path(p.string() + suffix);
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// A name beside `file` that neither the main file nor its -wal/-shm companions would collide with.
std::filesystem::path BrokenName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".broken-" + Timestamp();
    for (int n = 0;; ++n) {
        const std::filesystem::path candidate(n == 0 ? base : base + "-" + std::to_string(n));
        if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) && !Exists(WithSuffix(candidate, "-shm")))
            return candidate;
    }
}

// Moves the store and its companions. A -wal that stayed behind would be replayed into the fresh
// store, so it is removed when it cannot be moved; failing that, the move counts as failed.
bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& broken, std::string& why) {
    std::error_code ec;
    if (Exists(file)) {
        std::filesystem::rename(file, broken, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const auto from = WithSuffix(file, suffix);
        if (!Exists(from)) continue;
        std::filesystem::rename(from, WithSuffix(broken, suffix), ec);
        if (!ec) continue;
        std::filesystem::remove(from, ec);
        if (ec) {
            why = "cannot move or remove " + from.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

const char* KindName(PrefStore::Kind kind) { return KindText(kind); }

// Opens one database file and checks it; separate from PrefStore so that a half-checked connection
// never becomes a store.
class PrefStoreOpener {
public:
    struct Result {
        std::unique_ptr<PrefStore> store;
        int rc = SQLITE_OK;  // why it failed
        std::string reason;
        // The file holds a sound database of another program (or our table changed by hand).
        bool foreign = false;
    };

    enum class Mode {
        ReadWrite,  // a file that SQLite can open only for reading still becomes a read-only store
        ReadOnly,   // an existing file in a folder that cannot be written
        // The same where SQLite cannot set up its shared-memory companion beside the file (a WAL
        // database on a read-only mount): read as a file nobody changes while it is open.
        Immutable,
    };

    static Result Try(const std::filesystem::path& file, Mode mode = Mode::ReadWrite) {
        Result r;
        sqlite3* db = nullptr;
        const bool memory = file.empty();
        bool readOnly = mode != Mode::ReadWrite;
        const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                          (mode == Mode::Immutable ? SQLITE_OPEN_URI : 0) | SQLITE_OPEN_NOMUTEX;
        const std::string name = memory ? ":memory:" : mode == Mode::Immutable ? ImmutableUri(file) : file.string();
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        auto fail = [&](int code, std::string reason) {
            r.rc = code;
            r.reason = std::move(reason);
            if (db != nullptr) sqlite3_close_v2(db);
            return std::move(r);
        };
        if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
        sqlite3_extended_result_codes(db, 1);
        // Opening (at launch) may wait out a lock; writes during play may not.
        sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
        // Until the file has passed its check, closing must not fold the -wal into it: a file that is
        // moved aside keeps its companions as they were found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        if (!memory) {
            std::string reason;
            rc = CheckIntegrity(db, file, reason);
            if (rc != SQLITE_OK) return fail(rc, std::move(reason));
            readOnly = sqlite3_db_readonly(db, "main") == 1;
            // A sound database of some other program (or our table changed by hand) is refused before
            // anything is written to it, so that it is moved aside exactly as it was.
            std::string tables;
            rc = FirstRow(db, "SELECT count(*) FROM sqlite_master", tables);
            if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
            if (tables != "0") {
                sqlite3_stmt* probe = nullptr;
                rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &probe, nullptr);
                sqlite3_finalize(probe);
                if (rc != SQLITE_OK) {
                    r.foreign = true;
                    return fail(rc, "not a preference store: " + ErrorText(db, rc));
                }
            } else if (readOnly) {
                // An empty file that cannot be written: nothing to read, and no table can be made.
                r.store.reset(new PrefStore(db, file, true));
                r.store->readOnly_ = true;
                return r;
            }
            if (readOnly) return Finish(db, file, true, r);

            rc = TurnToWal(db, file, tables == "0", reason);
            if (rc != SQLITE_OK) return fail(rc, std::move(reason));
        }
        rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS prefs ("
                          " key TEXT PRIMARY KEY NOT NULL,"
                          " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
                          " value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
        return Finish(db, memory ? std::filesystem::path{} : file, false, r);
    }

private:
    // The store holds a few dozen short rows, so the full check costs next to nothing at launch and
    // also catches what quick_check skips. SQLITE_OK when the file passes, else the code with the
    // reason in `reason`.
    static int CheckIntegrity(sqlite3* db, const std::filesystem::path& file, std::string& reason) {
        std::vector<std::string> problems;
        const int rc = AllRows(db, "PRAGMA integrity_check", problems);
        if (rc != SQLITE_OK) {
            reason = ErrorText(db, rc);
            return rc;
        }
        // A row whose kind breaks the table's rule (a hand edit) reads as absent; it is no reason
        // to move every other value of the player's aside.
        std::size_t badRows = 0;
        for (const std::string& p : problems) {
            if (p == "ok") continue;
            if (p.rfind("CHECK constraint failed in prefs", 0) == 0 || p.rfind("NULL value in prefs.", 0) == 0) {
                ++badRows;
                continue;
            }
            reason = "integrity check: " + p;
            return SQLITE_CORRUPT;
        }
        if (badRows > 0)
            Log::Warningf("Preference store {}: {} row(s) break the table's rules and read as absent", file.string(),
                          badRows);
        return SQLITE_OK;
    }

    // A new store (no table yet, `fresh`) is turned to WAL without waiting for the disk: until the
    // table exists there is nothing in it to lose, and a file left half made by a power cut fails
    // its check and is started afresh. The durable setting follows at once.
    static int TurnToWal(sqlite3* db, const std::filesystem::path& file, bool fresh, std::string& reason) {
        int rc = SQLITE_OK;
        if (fresh) {
            rc = sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                reason = ErrorText(db, rc);
                return rc;
            }
        }
        std::string mode;
        rc = FirstRow(db, "PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) {
            reason = ErrorText(db, rc);
            return rc;
        }
        if (mode != "wal") Log::Warning("Preference store " + file.string() + " runs in journal mode " + mode);
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) reason = ErrorText(db, rc);
        return rc;
    }

    static std::string ImmutableUri(const std::filesystem::path& file) {
        std::string uri = "file:";
        for (const char c : file.string()) {
            if (c == '?' || c == '#' || c == '%') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                uri += hex;
            } else {
                uri += c;
            }
        }
        return uri + "?immutable=1";
    }

    static Result Finish(sqlite3* db, const std::filesystem::path& file, bool readOnly, Result& r) {
        std::unique_ptr<PrefStore> store(new PrefStore(db, file, !file.empty()));
        store->readOnly_ = readOnly;
        if (!store->Prepare()) {
            // A database of some other program, or a table of ours changed by hand.
            const int code = sqlite3_errcode(db);
            r.rc = code == SQLITE_OK ? SQLITE_ERROR : code;
            r.reason = "not a preference store: " + ErrorText(db, code);
            r.foreign = true;
            store.reset();  // closes db
            return std::move(r);
        }
        // A read-only connection cannot fold the -wal into the file anyway.
        if (!readOnly) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(db, static_cast<int>(PrefStore::kWriteBusyTimeout.count()));
        r.store = std::move(store);
        return std::move(r);
    }

    // Steps `sql` and returns the first column of every row in `out`.
    static int AllRows(sqlite3* db, const char* sql, std::vector<std::string>& out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            out.emplace_back(t != nullptr ? reinterpret_cast<const char*>(t) : "");
            rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Steps `sql` and returns the first column of its first row in `out`.
    static int FirstRow(sqlite3* db, const char* sql, std::string& out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(s);
            return rc;
        }
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            out = t != nullptr ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
        return rc;
    }
};

PrefStore::PrefStore(sqlite3* db, std::filesystem::path file, bool persistent)
    : db_(db), file_(std::move(file)), persistent_(persistent) {}

PrefStore::~PrefStore() {
    if (!held_.empty() && db_ != nullptr) {
        sqlite3_busy_timeout(db_, kCloseBusyTimeoutMs);
        if (!Flush())
            Log::Errorf("Preference store {} {}: {} write(s) could not be saved", file_.string(),
                        heldFor_ == Waiting::Space ? "found no room on the disk" : "stayed locked by another process",
                        PendingWrites());
    }
    get_.reset();
    set_.reset();
    delete_.reset();
    list_.reset();
    if (db_ != nullptr) sqlite3_close_v2(db_);
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    auto r = PrefStoreOpener::Try({});
    if (r.store) return std::move(r.store);
    // Only an exhausted allocator gets here; a store without a database answers every read with
    // its default and refuses every write, which is still better than no store.
    Log::Error("Cannot create a preference store in memory: " + r.reason);
    return std::unique_ptr<PrefStore>(new PrefStore(nullptr, {}, false));
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& folder) {
    const char* const kMemoryOnly = "; progress is kept in memory and will be lost when the game ends";
    const char* const kReadOnly = "; opened it read-only: the stored progress can be read, nothing new is kept";
    try {
        std::string error;
        if (!PrepareDataFolder(folder, error)) {
            // A folder that cannot be written (a read-only mount, say) may still hold the player's
            // progress: it is read, and left exactly as it is.
            const std::filesystem::path file = folder.empty() ? folder : folder / kFileName;
            if (!file.empty() && Exists(file)) {
                auto r = PrefStoreOpener::Try(file, PrefStoreOpener::Mode::ReadOnly);
                if (!r.store && !IsDamage(r.rc) && !r.foreign)
                    r = PrefStoreOpener::Try(file, PrefStoreOpener::Mode::Immutable);
                if (r.store) {
                    Log::Error("Preference store " + file.string() + " cannot be written (" + error + ")" + kReadOnly);
                    return std::move(r.store);
                }
                Log::Error("Cannot read the preference store " + file.string() + " (" + r.reason + "), and " + error +
                           kMemoryOnly);
                return OpenInMemory();
            }
            Log::Error("Preference store unavailable: " + error + kMemoryOnly);
            return OpenInMemory();
        }
        const std::filesystem::path file = folder / kFileName;
        auto r = PrefStoreOpener::Try(file);
        if (r.store) {
            if (r.store->readOnly_) Log::Error("Preference store " + file.string() + " cannot be written" + kReadOnly);
            return std::move(r.store);
        }
        if (!IsDamage(r.rc) && !r.foreign) {
            Log::Error("Cannot open the preference store " + file.string() + " (" + r.reason + ")" + kMemoryOnly);
            return OpenInMemory();
        }
        const std::filesystem::path broken = BrokenName(file);
        std::string why;
        if (!MoveAside(file, broken, why)) {
            Log::Error("Preference store " + file.string() + " is damaged (" + r.reason + ") and cannot be moved to " +
                       broken.string() + " (" + why + ")" + kMemoryOnly);
            return OpenInMemory();
        }
        Log::Error("Preference store " + file.string() + " is damaged (" + r.reason + "); moved it to " +
                   broken.string() + " and started a fresh one");
        r = PrefStoreOpener::Try(file);
        if (r.store) {
            r.store->movedAside_ = broken;
            return std::move(r.store);
        }
        Log::Error("Cannot create a fresh preference store " + file.string() + " (" + r.reason + ")" + kMemoryOnly);
        return OpenInMemory();
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot open the preference store: ") + e.what() + kMemoryOnly);
        return OpenInMemory();
    }
}

bool PrefStore::Prepare() {
    auto prepare = [&](std::unique_ptr<Statement>& out, const char* sql) {
        out = std::make_unique<Statement>();
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out->stmt, nullptr) == SQLITE_OK;
    };
    return prepare(get_, "SELECT kind, value FROM prefs WHERE key = ?1") &&
           prepare(set_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)") &&
           prepare(delete_, "DELETE FROM prefs WHERE key = ?1") &&
           prepare(list_, "SELECT key, kind, value FROM prefs ORDER BY key");
}

void PrefStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
    if (db_ != nullptr) sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
}

namespace {

std::optional<std::pair<PrefStore::Kind, PrefStore::Value>> Lookup(sqlite3* db, sqlite3_stmt* get,
                                                                   std::string_view key) {
    if (get == nullptr) return std::nullopt;
    StatementUse use(get);
    sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW) return ReadRow(get, 0);
    if (rc != SQLITE_DONE) Log::Error("Preference read of " + std::string(key) + " failed: " + ErrorText(db, rc));
    return std::nullopt;
}

}  // namespace

const PrefStore::HeldWrite* PrefStore::Held(std::string_view key) const {
    for (auto w = collecting_.rbegin(); w != collecting_.rend(); ++w)
        if (w->key == key) return &*w;
    for (auto g = held_.rbegin(); g != held_.rend(); ++g)
        for (auto w = g->rbegin(); w != g->rend(); ++w)
            if (w->key == key) return &*w;
    return nullptr;
}

std::optional<std::pair<PrefStore::Kind, PrefStore::Value>> PrefStore::Read(std::string_view key) const {
    if (const HeldWrite* w = Held(key)) {
        if (!w->kind) return std::nullopt;
        return std::pair{*w->kind, w->value};
    }
    return Lookup(db_, get_ ? get_->stmt : nullptr, key);
}

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto row = Read(key);
    if (!row || row->first != Kind::Int) return defaultValue;
    return std::get<std::int32_t>(row->second);
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto row = Read(key);
    if (!row || row->first != Kind::Float) return defaultValue;
    return std::get<float>(row->second);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto row = Read(key);
    if (!row || row->first != Kind::String) return std::string(defaultValue);
    return std::move(std::get<std::string>(row->second));
}

bool PrefStore::HasKey(std::string_view key) const { return KindOf(key).has_value(); }

std::optional<PrefStore::Kind> PrefStore::KindOf(std::string_view key) const {
    const auto row = Read(key);
    if (!row) return std::nullopt;
    return row->first;
}

bool PrefStore::SetInt(std::string_view key, std::int32_t value) { return Write(key, Kind::Int, value); }
bool PrefStore::SetFloat(std::string_view key, float value) { return Write(key, Kind::Float, value); }
bool PrefStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Kind::String, std::string(value));
}

bool PrefStore::Write(std::string_view key, Kind kind, const Value& value) {
    if (!set_ || readOnly_) {
        Log::Error("Preference write of " + std::string(key) + " failed: " +
                   (readOnly_ ? "the store is read-only" : "the store has no database"));
        return false;
    }
    return Put({std::string(key), kind, value}, "write");
}

bool PrefStore::Put(HeldWrite w, const char* what) {
    if (collectingOn_) {
        collecting_.push_back(std::move(w));
        return true;
    }
    // Behind the writes already waiting, never before them.
    if (!held_.empty() && transactionDepth_ == 0) {
        held_.push_back({std::move(w)});
        return true;
    }
    const int rc = Step(w);
    if (rc == SQLITE_DONE) {
        if (transactionDepth_ > 0) journal_.push_back(std::move(w));
        return true;
    }
    if ((IsBusy(rc) || IsFull(rc)) && transactionDepth_ == 0) {
        Hold({std::move(w)}, IsFull(rc) ? Waiting::Space : Waiting::Lock);
        return true;
    }
    if (IsFull(rc)) {
        Spill();
        collecting_.push_back(std::move(w));
        return true;
    }
    Log::Error(std::string("Preference ") + what + " of " + w.key + " failed: " + ErrorText(db_, rc));
    return false;
}

int PrefStore::Step(const HeldWrite& w) {
    sqlite3_stmt* s = w.kind ? set_->stmt : delete_->stmt;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_STATIC);
    if (w.kind) {
        sqlite3_bind_text(s, 2, KindText(*w.kind), -1, SQLITE_STATIC);
        switch (*w.kind) {
            case Kind::Int: sqlite3_bind_int(s, 3, std::get<std::int32_t>(w.value)); break;
            case Kind::Float: sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(w.value))); break;
            case Kind::String: {
                const auto& text = std::get<std::string>(w.value);
                sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
        }
    }
    CountWriteAndMaybeStop();
    return sqlite3_step(s);
}

void PrefStore::Hold(HeldGroup group, Waiting why) {
    if (group.empty()) return;
    if (held_.empty() || heldFor_ != why)
        Log::Warning("Preference store " + file_.string() +
                     (why == Waiting::Space ? ": the disk is full; keeping the changes in memory until there is room"
                                            : " is locked by another process; keeping the changes in memory until it is free"));
    heldFor_ = why;
    held_.push_back(std::move(group));
}

void PrefStore::Spill() {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!collectingOn_) {
        collecting_ = std::move(journal_);
        collectingOn_ = true;
    }
    journal_.clear();
    spilled_ = true;
    heldFor_ = Waiting::Space;
    Log::Warning("Preference store " + file_.string() +
                 ": the disk is full; keeping the changes in memory until there is room");
}

std::size_t PrefStore::PendingWrites() const {
    std::size_t n = collecting_.size();
    for (const auto& g : held_) n += g.size();
    return n;
}

bool PrefStore::Flush() {
    if (held_.empty()) return true;
    if (transactionDepth_ > 0 || collectingOn_ || db_ == nullptr) return false;
    while (!held_.empty()) {
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (IsBusy(rc)) {
            heldFor_ = Waiting::Lock;
            return false;
        }
        bool ok = rc == SQLITE_OK;
        for (const HeldWrite& w : held_.front()) {
            if (!ok) break;
            rc = Step(w);
            ok = rc == SQLITE_DONE;
        }
        if (ok) {
            CountWriteAndMaybeStop();
            rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            ok = rc == SQLITE_OK;
        }
        if (!ok) {
            const std::string why = ErrorText(db_, rc);
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            if (IsBusy(rc) || IsFull(rc)) {
                heldFor_ = IsFull(rc) ? Waiting::Space : Waiting::Lock;
                return false;
            }
            // Anything but the lock would fail the same way on every try.
            Log::Errorf("Preference store {}: dropping {} kept write(s) that SQLite refused: {}", file_.string(),
                        held_.front().size(), why);
        }
        held_.erase(held_.begin());
    }
    Log::Info("Preference store " + file_.string() +
              (heldFor_ == Waiting::Space ? ": there is room on the disk again; the kept changes are saved"
                                          : " is free again; the kept changes are saved"));
    heldFor_ = Waiting::Nothing;
    return true;
}

bool PrefStore::DeleteKey(std::string_view key) {
    if (!delete_ || readOnly_) return false;
    if (!HasKey(key)) return false;
    return Put({std::string(key), std::nullopt, {}}, "delete");
}

std::vector<PrefStore::Entry> PrefStore::List() const {
    std::vector<Entry> entries;
    if (!list_) return entries;
    sqlite3_stmt* s = list_->stmt;
    StatementUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(s, 0));
        std::string key(k != nullptr ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        if (auto row = ReadRow(s, 1)) entries.push_back({std::move(key), row->first, std::move(row->second)});
    }
    if (rc != SQLITE_DONE) Log::Error("Listing the preferences failed: " + ErrorText(db_, rc));
    if (held_.empty() && collecting_.empty()) return entries;

    // The held writes over what the file holds, in key order as the file gives it.
    std::map<std::string, std::pair<Kind, Value>, std::less<>> merged;
    for (auto& e : entries) merged.emplace(std::move(e.key), std::pair{e.kind, std::move(e.value)});
    auto apply = [&](const HeldWrite& w) {
        if (w.kind)
            merged.insert_or_assign(w.key, std::pair{*w.kind, w.value});
        else
            merged.erase(w.key);
    };
    for (const auto& g : held_)
        for (const auto& w : g) apply(w);
    for (const auto& w : collecting_) apply(w);
    entries.clear();
    for (auto& [key, row] : merged) entries.push_back({key, row.first, std::move(row.second)});
    return entries;
}

bool PrefStore::Exec(const char* sql, std::string_view what) {
    if (db_ == nullptr) return false;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Error("Preference " + std::string(what) + " failed: " + ErrorText(db_, rc));
    return false;
}

PrefStore::Transaction::Transaction(PrefStore& store) : store_(store), depth_(store.transactionDepth_ + 1) {
    if (store_.collectingOn_) {
        inMemory_ = true;
    } else if (depth_ == 1) {
        // Behind writes already waiting for the lock, or when the lock is taken now, the scope's
        // writes collect in memory and are held together at its commit.
        int rc = SQLITE_OK;
        if (store_.held_.empty() && store_.db_ != nullptr) {
            rc = sqlite3_exec(store_.db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) active_ = true;
        }
        if (!active_ && store_.db_ != nullptr && !store_.readOnly_ && (!store_.held_.empty() || IsBusy(rc))) {
            inMemory_ = true;
            store_.collectingOn_ = true;
        } else if (!active_) {
            Log::Error("Preference transaction begin failed: " + ErrorText(store_.db_, rc));
        }
    } else {
        active_ = store_.Exec(("SAVEPOINT mw_sp" + std::to_string(depth_)).c_str(), "transaction begin");
    }
    if (inMemory_) {
        active_ = true;
        mark_ = store_.collecting_.size();
    } else if (active_) {
        if (depth_ == 1) store_.journal_.clear();
        mark_ = store_.journal_.size();
    }
    if (active_) store_.transactionDepth_ = depth_;
}

PrefStore::Transaction::~Transaction() {
    if (!active_) return;
    store_.transactionDepth_ = depth_ - 1;
    if (inMemory_ || store_.spilled_) {
        store_.collecting_.resize(std::min(mark_, store_.collecting_.size()));
        if (depth_ == 1) store_.collectingOn_ = store_.spilled_ = false;
        return;
    }
    store_.journal_.resize(std::min(mark_, store_.journal_.size()));
    // SQLite may already have rolled everything back after an I/O error.
    if (sqlite3_get_autocommit(store_.db_)) return;
    if (depth_ == 1) {
        store_.Exec("ROLLBACK", "transaction rollback");
    } else {
        const std::string name = "mw_sp" + std::to_string(depth_);
        store_.Exec(("ROLLBACK TO " + name).c_str(), "transaction rollback");
        store_.Exec(("RELEASE " + name).c_str(), "transaction rollback");
    }
}

bool PrefStore::Transaction::Commit() {
    if (!active_) return false;
    active_ = false;
    store_.transactionDepth_ = depth_ - 1;
    if (inMemory_ || store_.spilled_) {
        if (depth_ == 1) {
            const Waiting why = store_.spilled_ ? Waiting::Space : Waiting::Lock;
            store_.collectingOn_ = store_.spilled_ = false;
            store_.Hold(std::move(store_.collecting_), why);
            store_.collecting_.clear();
        }
        return true;
    }
    if (sqlite3_get_autocommit(store_.db_)) {
        Log::Error("Preference transaction was rolled back by SQLite before its commit");
        store_.journal_.clear();
        return false;
    }
    if (depth_ > 1) return store_.Exec(("RELEASE mw_sp" + std::to_string(depth_)).c_str(), "transaction commit");
    CountWriteAndMaybeStop();
    const int rc = sqlite3_exec(store_.db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        store_.journal_.clear();
        return true;
    }
    if (!sqlite3_get_autocommit(store_.db_)) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (IsFull(rc)) {
        // Kept with the other waiting writes, all of this transaction's together: saved once there is room.
        store_.Hold(std::move(store_.journal_), Waiting::Space);
        store_.journal_.clear();
        return true;
    }
    Log::Error("Preference transaction commit failed: " + ErrorText(store_.db_, rc));
    store_.journal_.clear();
    return false;
}

int PrefStore::DurabilityMode() const {
    if (db_ == nullptr) return -1;
    sqlite3_stmt* s = nullptr;
    int mode = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA synchronous", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        mode = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return mode;
}

}  // namespace mw
