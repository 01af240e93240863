// Desktop notifications through libnotify on the session bus: the sender `marlowin reminders
// deliver` shows due reminders with, with the game's name and icon.
#pragma once

#include "platform/services/LocalNotifications.h"

#include <memory>
#include <string>

namespace mw {

class LibnotifySender final : public NotificationSender {
public:
    // Null, with the reason, when there is no session bus to reach the notification server on.
    static std::unique_ptr<LibnotifySender> Open(const std::string& appName, std::string iconPath, std::string& error);
    ~LibnotifySender() override;
    LibnotifySender(const LibnotifySender&) = delete;
    LibnotifySender& operator=(const LibnotifySender&) = delete;

    bool Show(const PendingReminder& reminder, std::string& error) override;

private:
    explicit LibnotifySender(std::string iconPath) : icon_(std::move(iconPath)) {}
    std::string icon_;
};

}  // namespace mw
