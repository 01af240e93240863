// The local notification service: notification channels, notifications sent for a time on a
// channel, and cancelling all of them. The desktop service keeps the pending reminders in
// reminders.sqlite in the data folder, where `marlowin reminders deliver` finds those that are due
// and shows them as desktop notifications.
#pragma once

#include "platform/services/WallClock.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace mw {

// Importance and lock-screen visibility use the phone service's numbers: importance 0 none ...
// 3 default, 4 high, 5 max; visibility -1 secret, 0 private, 1 public.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<long long> vibrationPattern;
    int lockScreenVisibility = 0;
};

struct Notification {
    std::string title;
    std::string text;
    WallTime fireTime{};
    std::string smallIcon;
    std::string largeIcon;
    int style = 0;
    int number = 0;
    bool shouldAutoCancel = false;
    std::string group;
    std::optional<std::chrono::milliseconds> repeatInterval;
    std::optional<WallTime> customTimestamp;
};

class LocalNotificationService {
public:
    virtual ~LocalNotificationService() = default;
    virtual void CancelAllNotifications() = 0;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // The new notification's id, or -1 when it was not kept.
    virtual long long SendNotification(const Notification& notification, const std::string& channelId) = 0;
    // Runs `changes` as one: all of them are kept, or (when the process dies meanwhile, or a change
    // fails) none. A service without such a thing simply runs them.
    virtual void Batch(const std::function<void()>& changes) { changes(); }
};

// A reminder as it waits in the store.
struct PendingReminder {
    long long id = 0;
    std::string channelId;
    int importance = 3;  // of its channel when it was sent
    Notification notification;
};

// The desktop service. A store belongs to the thread that opened it.
class ReminderStore final : public LocalNotificationService {
public:
    static constexpr const char* kFileName = "reminders.sqlite";

    // Opens (creating when needed) `dataDir`/reminders.sqlite; null with the reason in `error`.
    static std::unique_ptr<ReminderStore> Open(const std::filesystem::path& dataDir, std::string& error);
    ~ReminderStore() override;
    ReminderStore(const ReminderStore&) = delete;
    ReminderStore& operator=(const ReminderStore&) = delete;

    void CancelAllNotifications() override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    long long SendNotification(const Notification& notification, const std::string& channelId) override;
    void Batch(const std::function<void()>& changes) override;

    // Pending reminders, soonest first.
    std::vector<PendingReminder> Pending() const;
    std::optional<NotificationChannel> Channel(const std::string& id) const;
    bool Remove(long long id);
    // SQLite's synchronous level of the connection (2: full, every change on the disk at its commit).
    int DurabilityMode() const;

private:
    explicit ReminderStore(sqlite3* db) : db_(db) {}
    bool Exec(const char* sql);
    // WAL and both tables already there.
    bool IsSetUp() const;
    // No table at all: a new file.
    bool IsEmpty() const;
    sqlite3* db_ = nullptr;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
};

// What shows a reminder to the player.
class NotificationSender {
public:
    virtual ~NotificationSender() = default;
    // False with the reason when it was not shown.
    virtual bool Show(const PendingReminder& reminder, std::string& error) = 0;
};

struct DeliveryReport {
    int delivered = 0;
    int kept = 0;  // pending afterwards
    std::string error;  // the first failure; delivery stops there
};

// Shows every reminder due at `now`, soonest first, and removes each one once shown. A reminder the
// sender cannot show stays, and so do all after it.
DeliveryReport DeliverDue(ReminderStore& store, NotificationSender& sender, WallTime now);

}  // namespace mw
