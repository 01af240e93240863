// Fuzzes the reading of the reminders' rows as a data folder may hold them (written by an older
// build, by hand, by a broken disk): rows of the channel and reminder tables whose values are of
// any SQLite type, NULL included, are read back, listed by `marlowin reminders list` and delivered
// by `reminders deliver` without a crash; every time read is one the clock holds, and a delivery
// removes exactly the reminders it showed.
//
// Input: one row a line. Its first byte picks the table (even: reminders, odd: channels); then the
// row's values, separated by tabs, each led by a byte that picks its type: integer, real, text,
// blob or NULL. Values missing at the end of a line are NULL.
#include "FuzzFolder.h"
#include "app/RemindersCommand.h"
#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::filesystem::path& Folder() { return mw::fuzz::Folder("reminders"); }

// The tables as an older or hand-made file may have them: the columns the store reads, with no rule
// on their values.
constexpr const char* kLooseSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS channels(id TEXT PRIMARY KEY, name TEXT, description TEXT, importance INTEGER,"
    " bypass_dnd INTEGER, show_badge INTEGER, lights INTEGER, vibration INTEGER, vibration_pattern TEXT,"
    " lock_screen_visibility INTEGER);"
    "CREATE TABLE IF NOT EXISTS reminders(id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT, importance INTEGER,"
    " title TEXT, body TEXT, fire_at INTEGER, small_icon TEXT, large_icon TEXT, style INTEGER, number INTEGER,"
    " auto_cancel INTEGER, grp TEXT, repeat_ms INTEGER, custom_timestamp INTEGER);";

void Bind(sqlite3_stmt* s, int column, std::string_view field) {
    if (field.empty()) {
        sqlite3_bind_null(s, column);
        return;
    }
    const unsigned char type = static_cast<unsigned char>(field[0]) % 5;
    const std::string v(field.substr(1));
    switch (type) {
        case 0: sqlite3_bind_int64(s, column, std::strtoll(v.c_str(), nullptr, 10)); break;
        case 1: sqlite3_bind_double(s, column, std::strtod(v.c_str(), nullptr)); break;
        case 2: sqlite3_bind_text(s, column, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); break;
        case 3: sqlite3_bind_blob(s, column, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(s, column); break;
    }
}

void Insert(sqlite3* db, std::string_view line) {
    if (line.empty()) return;
    const bool channel = static_cast<unsigned char>(line[0]) % 2 == 1;
    line.remove_prefix(1);
    const char* sql = channel ? "INSERT OR REPLACE INTO channels VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)"
                              : "INSERT OR REPLACE INTO reminders VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14)";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
    const int columns = sqlite3_bind_parameter_count(s);
    for (int c = 1; c <= columns; ++c) {
        const std::size_t tab = line.find('\t');
        Bind(s, c, line.substr(0, tab));
        line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    }
    sqlite3_step(s);  // a row SQLite refuses (an id that is no integer) is simply not there
    sqlite3_finalize(s);
}

// Shows every other reminder it is handed, by its id, and remembers which.
class Sender final : public mw::NotificationSender {
public:
    bool Show(const mw::PendingReminder& reminder, std::string& error) override {
        if (reminder.id % 2 != 0) {
            error = "refused";
            return false;
        }
        shown.insert(reminder.id);
        return true;
    }
    std::set<long long> shown;
};

constexpr long long kNow = 1780315200000LL;  // 2026-06-01 12:00:00 UTC

bool TimeHeld(mw::WallTime t) {
    const long long ms = mw::ToUnixMillis(t);
    return ms >= mw::kEarliestUnixMillis && ms <= mw::kLatestUnixMillis;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mw::Log::SetLevel("off");
    // The store waits for the disk at every change; in memory-backed /dev/shm that costs nothing.
    std::error_code ec;
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
        ::setenv("TMPDIR", "/dev/shm", 0);
    sqlite3* db = nullptr;
    const std::string file = (Folder() / mw::ReminderStore::kFileName).string();
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, kLooseSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = (Folder() / mw::ReminderStore::kFileName).string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "DELETE FROM reminders; DELETE FROM channels", nullptr, nullptr, nullptr);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        Insert(db, text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    sqlite3_close(db);

    const mw::WallClock clock = [] { return mw::FromUnixMillis(kNow); };
    std::ostringstream out, err;
    if (mw::RunRemindersCommand({"list", "--data-dir", Folder().string()}, out, err, nullptr, clock) != 0) std::abort();

    std::string error;
    const auto store = mw::ReminderStore::Open(Folder(), error);
    if (!store) std::abort();
    const std::vector<mw::PendingReminder> before = store->Pending();
    for (const mw::PendingReminder& r : before) {
        if (!TimeHeld(r.notification.fireTime)) std::abort();
        if (r.notification.customTimestamp && !TimeHeld(*r.notification.customTimestamp)) std::abort();
        (void)mw::LocalDateTimeText(r.notification.fireTime);
        (void)store->Channel(r.channelId);
    }
    Sender sender;
    const mw::DeliveryReport report = mw::DeliverDue(*store, sender, mw::FromUnixMillis(kNow));
    const std::vector<mw::PendingReminder> after = store->Pending();
    if (report.delivered != static_cast<int>(sender.shown.size()) ||
        after.size() != before.size() - sender.shown.size())
        std::abort();
    for (const mw::PendingReminder& r : after)
        if (sender.shown.count(r.id) != 0) std::abort();

    // The command's delivery through a sender of its own making.
    const mw::SenderFactory factory = [](const mw::ReminderSettings&, std::string&) {
        return std::unique_ptr<mw::NotificationSender>(new Sender());
    };
    (void)mw::RunRemindersCommand({"deliver", "--data-dir", Folder().string(), "--content", MARLOWIN_SOURCE_DIR "/content"},
                                  out, err, factory, clock);
    return 0;
}
