// NotificationController: brings a lapsed player back with local reminders. At scene start every
// pending reminder is cancelled and the channel registered; when the application is paused or quits,
// three reminders are scheduled one, two and seven days ahead (the last three replaced as one
// change), each with a message drawn at random. Resuming does nothing.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/services/LocalNotifications.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace mw {

class NotificationController : public Behaviour {
public:
    static constexpr const char* NOTIFICATION_CHANNEL_ID = "animal_notification_channel";
    using Days = std::chrono::duration<long long, std::ratio<86400>>;

    // The reminders' messages ("reminder.message.1" ... in the player's language), read when the
    // object wakes and again before each scheduling.
    static constexpr int kMessageCount = 5;
    std::vector<std::string> notiMsg;
    NotificationChannel androidNotificationChannel;
    // Set by the scene; null: reminders are off (logged once at start).
    std::unique_ptr<LocalNotificationService> service;
    // The device's clock; the scene sets the system's, tests their own.
    WallClock clock = SystemWallClock();

    void Awake() override;
    void Start() override { BehaviourStart(); }
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { RegisterNotification(); }

    void BehaviourStart();
    std::string RandomMessage();
    void RegisterNotification();
    void CancelAllNotification();
    void ScheduleNotification(const std::string& title, const std::string& message, std::chrono::seconds timeSpan);
    void ScheduleNotificationAndroid(const std::string& title, const std::string& message,
                                     std::chrono::seconds timeSpan);

private:
    void ReadMessages();
};

}  // namespace mw
