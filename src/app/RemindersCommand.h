// `marlowin reminders list | deliver [--data-dir DIR] [--content DIR]`: the pending reminders with
// their fire times, and the delivery of those that are due as desktop notifications (what the
// systemd user timer in units/ runs). Delivery needs the session bus; without one it says so and
// removes nothing.
#pragma once

#include "platform/services/LocalNotifications.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace mw {

struct ReminderSettings {
    std::string appName = "Marlowin";
    std::string icon = "CubeItem/MaterialCube/jigsaw.png";  // in the content folder
};
// The "notifications" object of a settings file's text; what is missing keeps its default.
ReminderSettings ParseReminderSettings(const std::string& text);

// Makes the sender of the delivery; null with the reason when none can be had.
using SenderFactory = std::function<std::unique_ptr<NotificationSender>(const ReminderSettings&, std::string& error)>;

// `args` are the words after "reminders". Exit codes: 0 done, 1 the store or the delivery failed
// (nothing is removed that was not shown), 2 a wrong command line. An empty factory is libnotify's,
// an empty clock the system's.
int RunRemindersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const SenderFactory& makeSender = nullptr, const WallClock& clock = nullptr);

}  // namespace mw
