// libnotify's notifications for the due reminders.
#include "platform/services/DesktopNotifier.h"

#include <gio/gio.h>
#include <libnotify/notify.h>

namespace mw {
namespace {

// The phone's importance in the desktop's three urgencies: high is a normal notification (it pops
// up), max one that stays until dismissed.
NotifyUrgency UrgencyOf(int importance) {
    if (importance >= 5) return NOTIFY_URGENCY_CRITICAL;
    if (importance <= 2) return NOTIFY_URGENCY_LOW;
    return NOTIFY_URGENCY_NORMAL;
}

std::string TakeMessage(GError* error, const char* fallback) {
    std::string text = error != nullptr && error->message != nullptr ? error->message : fallback;
    if (error != nullptr) g_error_free(error);
    return text;
}

}  // namespace

std::unique_ptr<LibnotifySender> LibnotifySender::Open(const std::string& appName, std::string iconPath,
                                                       std::string& error) {
    GError* busError = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &busError);
    if (bus == nullptr) {
        error = "no desktop session bus (" + TakeMessage(busError, "unknown") + ")";
        return nullptr;
    }
    g_object_unref(bus);
    if (!notify_is_initted() && !notify_init(appName.c_str())) {
        error = "the notification library could not start";
        return nullptr;
    }
    return std::unique_ptr<LibnotifySender>(new LibnotifySender(std::move(iconPath)));
}

LibnotifySender::~LibnotifySender() {
    if (notify_is_initted()) notify_uninit();
}

bool LibnotifySender::Show(const PendingReminder& reminder, std::string& error) {
    NotifyNotification* n = notify_notification_new(reminder.notification.title.c_str(),
                                                     reminder.notification.text.c_str(),
                                                     icon_.empty() ? nullptr : icon_.c_str());
    notify_notification_set_urgency(n, UrgencyOf(reminder.importance));
    GError* showError = nullptr;
    const bool shown = notify_notification_show(n, &showError) != FALSE;
    if (!shown) error = TakeMessage(showError, "the notification server did not take it");
    g_object_unref(n);
    return shown;
}

}  // namespace mw
