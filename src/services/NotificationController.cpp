// NotificationController: the reminder channel, the five messages and the three reminders.
#include "services/NotificationController.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "text/Texts.h"

namespace mw {

void NotificationController::Awake() { ReadMessages(); }

void NotificationController::ReadMessages() {
    Texts& texts = Texts::Of(scene());
    notiMsg.clear();
    for (int i = 1; i <= kMessageCount; ++i) notiMsg.push_back(texts.Get("reminder.message." + std::to_string(i)));
}

void NotificationController::OnApplicationPause(bool paused) {
    // Resuming leaves the reminders as they are until the next pause, quit or start.
    if (paused) RegisterNotification();
}

void NotificationController::BehaviourStart() {
    if (!service) {
        Log::Warning("reminders: no notification service, no reminder will be scheduled");
        return;
    }
    NotificationChannel& c = androidNotificationChannel;
    c.id = NOTIFICATION_CHANNEL_ID;
    c.name = "Animal Notification Channel";
    c.description = "Generic Notification Channel";
    c.importance = 4;
    c.canBypassDnd = false;
    c.canShowBadge = false;
    c.enableLights = false;
    c.enableVibration = false;
    c.vibrationPattern.clear();
    c.lockScreenVisibility = 0;
    // One change on the disk, not one for each.
    service->Batch([this, &c] {
        CancelAllNotification();
        service->RegisterNotificationChannel(c);
    });
}

std::string NotificationController::RandomMessage() {
    if (notiMsg.empty()) return {};
    return notiMsg[static_cast<std::size_t>(random().Range(static_cast<int>(notiMsg.size())))];
}

void NotificationController::RegisterNotification() {
    if (!service) return;
    // One change: a kill in the middle leaves the reminders as they were, never one or two of three.
    // In the language the player sees now, which may have changed since the start.
    ReadMessages();
    Texts& texts = Texts::Of(scene());
    const std::string soon = texts.Get("reminder.title.soon"), miss = texts.Get("reminder.title.miss");
    service->Batch([this, &soon, &miss] {
        CancelAllNotification();
        ScheduleNotification(soon, RandomMessage(), Days(1));
        ScheduleNotification(soon, RandomMessage(), Days(2));
        ScheduleNotification(miss, RandomMessage(), Days(7));
    });
}

void NotificationController::CancelAllNotification() {
    if (service) service->CancelAllNotifications();
}

void NotificationController::ScheduleNotification(const std::string& title, const std::string& message,
                                                  std::chrono::seconds timeSpan) {
    ScheduleNotificationAndroid(title, message, timeSpan);
}

void NotificationController::ScheduleNotificationAndroid(const std::string& title, const std::string& message,
                                                         std::chrono::seconds timeSpan) {
    if (!service) return;
    Notification n;
    n.title = title;
    n.text = message;
    n.fireTime = clock() + timeSpan;
    service->SendNotification(n, NOTIFICATION_CHANNEL_ID);
}


}  // namespace mw
