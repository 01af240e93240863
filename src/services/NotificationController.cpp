// NotificationController: the reminder channel, the five messages and the three reminders.
#include "services/NotificationController.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace mw {

void NotificationController::Awake() {
    notiMsg = {
        "Have a nice day! Come and play Marlowin now!!",
        "More difficult levels for you to challenge. Try it now!!",
        "Long time no challenge will make your skills worse. Come and train yourself now!",
        "Don't forget to take a break after working! Relax now by Marlowin!",
        "More levels for you to challenge! Are you still the winner?",
    };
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
    service->Batch([this] {
        CancelAllNotification();
        ScheduleNotification("Hey You,", RandomMessage(), Days(1));
        ScheduleNotification("Hey You,", RandomMessage(), Days(2));
        ScheduleNotification("We miss you", RandomMessage(), Days(7));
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
