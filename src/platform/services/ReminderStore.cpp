// The desktop reminders: SQLite tables of channels and pending notifications, and their delivery.
#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"

#include <sqlite3.h>

#include <charconv>
#include <sstream>

namespace mw {
namespace {

// IF NOT EXISTS lets the schema run again over a file that was only partly set up. AUTOINCREMENT
// keeps a deleted id from being reused, so a stale id passed to Remove cannot hit a newer
// reminder. Only repeat_ms and custom_timestamp may be NULL, which stands for an absent optional.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS channels("
    " id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL, importance INTEGER NOT NULL,"
    " bypass_dnd INTEGER NOT NULL, show_badge INTEGER NOT NULL, lights INTEGER NOT NULL,"
    " vibration INTEGER NOT NULL, vibration_pattern TEXT NOT NULL, lock_screen_visibility INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS reminders("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, importance INTEGER NOT NULL,"
    " title TEXT NOT NULL, body TEXT NOT NULL, fire_at INTEGER NOT NULL, small_icon TEXT NOT NULL,"
    " large_icon TEXT NOT NULL, style INTEGER NOT NULL, number INTEGER NOT NULL, auto_cancel INTEGER NOT NULL,"
    " grp TEXT NOT NULL, repeat_ms INTEGER, custom_timestamp INTEGER);";

// A prepared statement freed at scope end.
class Statement {
public:
    // A failed prepare leaves stmt_ null. Step then answers SQLITE_ERROR, so callers handle a bad
    // statement and a failed run in one place.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the text, so a temporary such as PatternText's result may be gone before Step.
    Statement& Text(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int i, long long v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& Null(int i) {
        sqlite3_bind_null(stmt_, i);
        return *this;
    }
    int Step() { return stmt_ != nullptr ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // The text is copied because SQLite's pointer lasts only until the next step or the finalize;
    // NULL reads as an empty string.
    std::string ColumnText(int i) const {
        const unsigned char* t = sqlite3_column_text(stmt_, i);
        return t != nullptr ? reinterpret_cast<const char*>(t) : "";
    }
    long long ColumnInt(int i) const { return sqlite3_column_int64(stmt_, i); }
    bool ColumnIsNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// {0, 250, 500} becomes "0,250,500" and an empty pattern an empty string; Channel splits the text
// at the commas again.
std::string PatternText(const std::vector<long long>& pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) out += (i ? "," : "") + std::to_string(pattern[i]);
    return out;
}

}  // namespace

// Null means failure, with the reason in `error`. A second attempt is made only after a damaged
// file was moved aside, and `error` then still holds the first attempt's text, so callers must
// test the pointer.
std::unique_ptr<ReminderStore> ReminderStore::Open(const std::filesystem::path& dataDir, std::string& error) {
    const std::filesystem::path path = dataDir / kFileName;
    const std::string file = path.string();
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            error = "cannot open " + file + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
            // SQLite may hand out a handle even when opening fails. It is closed here, after its
            // message has been read; closing null does nothing.
            sqlite3_close(db);
            return nullptr;
        }
        // The store owns the connection from here on, so the later returns close it through the
        // destructor.
        std::unique_ptr<ReminderStore> store(new ReminderStore(db));
        // A statement that meets another connection's lock retries for up to 2000 ms before it
        // fails as busy.
        sqlite3_busy_timeout(db, 2000);
        // The whole of a change reaches the file before its commit returns. A store already set up is
        // only read here, so that opening never waits behind another process's writes.
        // A new file (no table yet) is set up without waiting for the disk: there is nothing in it
        // to lose, and one left half made is moved aside and started afresh below.
        if (store->IsSetUp() ? store->Exec("PRAGMA synchronous=FULL")
                             : (store->Exec(store->IsEmpty() ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL") &&
                                store->Exec("PRAGMA journal_mode=WAL") && store->Exec(kSchema) &&
                                store->Exec("PRAGMA synchronous=FULL")))
            return store;
        // Code and message belong to the connection, so both are read before the reset closes it.
        const int code = sqlite3_errcode(db);
        error = "cannot use " + file + ": " + sqlite3_errmsg(db);
        store.reset();
        // Only a file that is not a database or is corrupt gets replaced. A busy or full disk is
        // no proof of damage, and the file stays where it is.
        if (attempt > 0 || (code != SQLITE_NOTADB && code != SQLITE_CORRUPT)) return nullptr;
        // A damaged file would end every reminder for good: it is moved aside (kept, never deleted)
        // and a fresh one started.
        std::filesystem::path aside = path;
        aside += ".damaged-" + std::to_string(ToUnixMillis(std::chrono::system_clock::now()));
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(file + suffix, ec);
        if (ec) return nullptr;
        Log::Warning("reminders: " + error + "; moved aside to " + aside.filename().string() + ", starting afresh");
    }
    return nullptr;
}

ReminderStore::~ReminderStore() { sqlite3_close(db_); }

bool ReminderStore::IsSetUp() const {
    Statement mode(db_, "PRAGMA journal_mode");
    if (mode.Step() != SQLITE_ROW || mode.ColumnText(0) != "wal") return false;
    Statement tables(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('channels', 'reminders')");
    return tables.Step() == SQLITE_ROW && tables.ColumnInt(0) == 2;
}

// A failed read counts as not empty, so Open turns off disk syncing only for a file it has seen to
// hold nothing.
bool ReminderStore::IsEmpty() const {
    Statement tables(db_, "SELECT count(*) FROM sqlite_master");
    return tables.Step() == SQLITE_ROW && tables.ColumnInt(0) == 0;
}

// SQLite answers 0 for OFF, 1 for NORMAL and 2 for FULL; -1 means the query failed. The setting
// belongs to the connection, not the file, which is why Open sets it each time.
int ReminderStore::DurabilityMode() const {
    Statement mode(db_, "PRAGMA synchronous");
    return mode.Step() == SQLITE_ROW ? mode.ColumnInt(0) : -1;
}

bool ReminderStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Log::Warning(std::string("reminders: ") + (message != nullptr ? message : "database error"));
    sqlite3_free(message);
    // Callers inside a batch may ignore the result, as CancelAllNotifications does, so the failure
    // is remembered for Batch to act on.
    if (batchDepth_ > 0) batchFailed_ = true;
    return false;
}

// Makes the changes in one transaction, all or none. A nested call joins the outer transaction,
// since SQLite cannot begin a second one, and its failures undo the outer batch too.
void ReminderStore::Batch(const std::function<void()>& changes) {
    if (batchDepth_ > 0) {
        changes();
        return;
    }
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens before
    // `changes` runs. If the lock is not obtained, `changes` is never called.
    if (!Exec("BEGIN IMMEDIATE")) {
        Log::Warning("reminders: the change is not made");
        return;
    }
    batchDepth_ = 1;
    batchFailed_ = false;
    try {
        changes();
    } catch (...) {
        // The depth is cleared before the rollback so that the next Batch after an exception
        // begins its own transaction instead of joining one that has ended.
        batchDepth_ = 0;
        Exec("ROLLBACK");
        throw;
    }
    batchDepth_ = 0;
    // After a recorded failure the commit is not even tried. A commit that fails can leave the
    // transaction open, and the rollback ends it so that a later BEGIN can succeed.
    if (batchFailed_ || !Exec("COMMIT")) {
        Exec("ROLLBACK");
        Log::Warning("reminders: a change failed, the pending reminders are as they were");
    }
}

void ReminderStore::CancelAllNotifications() { Exec("DELETE FROM reminders"); }

// The id is the primary key, so registering it again replaces the old settings. Reminders already
// stored keep the importance they were given when sent.
void ReminderStore::RegisterNotificationChannel(const NotificationChannel& c) {
    Statement s(db_,
                "INSERT OR REPLACE INTO channels(id, name, description, importance, bypass_dnd, show_badge, lights,"
                " vibration, vibration_pattern, lock_screen_visibility) VALUES(?,?,?,?,?,?,?,?,?,?)");
    s.Text(1, c.id).Text(2, c.name).Text(3, c.description).Int(4, c.importance).Int(5, c.canBypassDnd);
    s.Int(6, c.canShowBadge).Int(7, c.enableLights).Int(8, c.enableVibration);
    s.Text(9, PatternText(c.vibrationPattern)).Int(10, c.lockScreenVisibility);
    if (s.Step() != SQLITE_DONE) {
        Log::Warning(std::string("reminders: cannot register the channel: ") + sqlite3_errmsg(db_));
        if (batchDepth_ > 0) batchFailed_ = true;
    }
}

// Returns the new row's id, the one Remove takes, or -1. An unknown channel does not mark a batch
// as failed, so its other changes are still committed; a failed insert does.
long long ReminderStore::SendNotification(const Notification& n, const std::string& channelId) {
    const std::optional<NotificationChannel> channel = Channel(channelId);
    if (!channel) {
        // As on a phone: a notification on a channel nobody registered is dropped.
        Log::Warning("reminders: no channel " + channelId + ", the notification is dropped");
        return -1;
    }
    Statement s(db_,
                "INSERT INTO reminders(channel, importance, title, body, fire_at, small_icon, large_icon, style,"
                " number, auto_cancel, grp, repeat_ms, custom_timestamp) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    s.Text(1, channelId).Int(2, channel->importance).Text(3, n.title).Text(4, n.text);
    s.Int(5, ToUnixMillis(n.fireTime)).Text(6, n.smallIcon).Text(7, n.largeIcon).Int(8, n.style);
    s.Int(9, n.number).Int(10, n.shouldAutoCancel).Text(11, n.group);
    // An absent interval is stored as NULL rather than 0, so Pending can tell it from an interval
    // of zero.
    if (n.repeatInterval) s.Int(12, n.repeatInterval->count()); else s.Null(12);
    if (n.customTimestamp) s.Int(13, ToUnixMillis(*n.customTimestamp)); else s.Null(13);
    if (s.Step() != SQLITE_DONE) {
        Log::Warning(std::string("reminders: cannot keep the notification: ") + sqlite3_errmsg(db_));
        if (batchDepth_ > 0) batchFailed_ = true;
        return -1;
    }
    return sqlite3_last_insert_rowid(db_);
}

std::optional<NotificationChannel> ReminderStore::Channel(const std::string& id) const {
    Statement s(db_,
                "SELECT name, description, importance, bypass_dnd, show_badge, lights, vibration,"
                " vibration_pattern, lock_screen_visibility FROM channels WHERE id = ?");
    s.Text(1, id);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    NotificationChannel c;
    c.id = id;
    c.name = s.ColumnText(0);
    c.description = s.ColumnText(1);
    c.importance = static_cast<int>(s.ColumnInt(2));
    c.canBypassDnd = s.ColumnInt(3) != 0;
    c.canShowBadge = s.ColumnInt(4) != 0;
    c.enableLights = s.ColumnInt(5) != 0;
    c.enableVibration = s.ColumnInt(6) != 0;
    std::stringstream pattern(s.ColumnText(7));
    // Parts that do not start with a number are skipped: "0,x,500" gives {0, 500}. An empty column
    // gives no parts.
    for (std::string part; std::getline(pattern, part, ',');)
        if (long long v = 0; std::from_chars(part.data(), part.data() + part.size(), v).ec == std::errc())
            c.vibrationPattern.push_back(v);
    c.lockScreenVisibility = static_cast<int>(s.ColumnInt(8));
    return c;
}

// Earliest first, and equal times in the order they were added. The rows are copied out, so the
// caller can delete reminders while walking the list.
std::vector<PendingReminder> ReminderStore::Pending() const {
    std::vector<PendingReminder> out;
    Statement s(db_,
                "SELECT id, channel, importance, title, body, fire_at, small_icon, large_icon, style, number,"
                " auto_cancel, grp, repeat_ms, custom_timestamp FROM reminders ORDER BY fire_at, id");
    while (s.Step() == SQLITE_ROW) {
        PendingReminder r;
        r.id = s.ColumnInt(0);
        r.channelId = s.ColumnText(1);
        r.importance = static_cast<int>(s.ColumnInt(2));
        Notification& n = r.notification;
        n.title = s.ColumnText(3);
        n.text = s.ColumnText(4);
        n.fireTime = FromUnixMillis(s.ColumnInt(5));
        n.smallIcon = s.ColumnText(6);
        n.largeIcon = s.ColumnText(7);
        n.style = static_cast<int>(s.ColumnInt(8));
        n.number = static_cast<int>(s.ColumnInt(9));
        n.shouldAutoCancel = s.ColumnInt(10) != 0;
        n.group = s.ColumnText(11);
        if (!s.ColumnIsNull(12)) n.repeatInterval = std::chrono::milliseconds(s.ColumnInt(12));
        if (!s.ColumnIsNull(13)) n.customTimestamp = FromUnixMillis(s.ColumnInt(13));
        out.push_back(std::move(r));
    }
    return out;
}

bool ReminderStore::Remove(long long id) {
    Statement s(db_, "DELETE FROM reminders WHERE id = ?");
    s.Int(1, id);
    // Deleting an id that does not exist also ends in SQLITE_DONE; the change count tells the two
    // apart.
    return s.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

// Reminders due at 10, 20, 30 and 40 with now at 30: if the second cannot be shown, delivered is 1
// and kept is 3, as nothing is tried after a failure. One due exactly at now is delivered.
DeliveryReport DeliverDue(ReminderStore& store, NotificationSender& sender, WallTime now) {
    DeliveryReport report;
    const std::vector<PendingReminder> pending = store.Pending();
    for (const PendingReminder& r : pending) {
        if (r.notification.fireTime > now || !report.error.empty()) {
            ++report.kept;
            continue;
        }
        std::string error;
        if (!sender.Show(r, error)) {
            // The text must not be empty, because a non-empty report.error is what stops further
            // deliveries above.
            report.error = error.empty() ? "the notification could not be shown" : error;
            ++report.kept;
            continue;
        }
        // Shown first, removed after: a kill in between shows it again next time, never loses it.
        ++report.delivered;
        // A reminder shown but not removed counts as both delivered and kept, so the two can add
        // up to more than the pending number.
        if (!store.Remove(r.id)) ++report.kept;
    }
    return report;
}

}  // namespace mw
