// libnotify's notifications for the due reminders. The library (with the GLib stack under it) is
// opened when `reminders deliver` makes its sender, not linked: the game itself never starts it.
#include "platform/services/DesktopNotifier.h"

#include "platform/services/SharedLibrary.h"

#include <gio/gio.h>
#include <libnotify/notify.h>

#include <mutex>

namespace mw {
namespace {

// The calls this file makes, bound from libnotify and what it loads (GIO, GObject, GLib).
struct Notify {
    decltype(&g_bus_get_sync) busGetSync = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&notify_is_initted) isInitted = nullptr;
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) notificationNew = nullptr;
    decltype(&notify_notification_set_urgency) setUrgency = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    bool ready = false;
    std::string error;  // why it is not ready
};

const Notify& Library() {
    static Notify n;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string why;
        void* lib = OpenSharedLibrary({"libnotify.so.4"}, why);
        n.ready = lib != nullptr && BindSharedSymbol(lib, n.busGetSync, "g_bus_get_sync", why) &&
                  BindSharedSymbol(lib, n.objectUnref, "g_object_unref", why) &&
                  BindSharedSymbol(lib, n.errorFree, "g_error_free", why) &&
                  BindSharedSymbol(lib, n.isInitted, "notify_is_initted", why) &&
                  BindSharedSymbol(lib, n.init, "notify_init", why) &&
                  BindSharedSymbol(lib, n.uninit, "notify_uninit", why) &&
                  BindSharedSymbol(lib, n.notificationNew, "notify_notification_new", why) &&
                  BindSharedSymbol(lib, n.setUrgency, "notify_notification_set_urgency", why) &&
                  BindSharedSymbol(lib, n.show, "notify_notification_show", why);
        if (!n.ready) n.error = "the notification library libnotify is not available (" + why + ")";
    });
    return n;
}

// The phone's importance in the desktop's three urgencies: high is a normal notification (it pops
// up), max one that stays until dismissed.
NotifyUrgency UrgencyOf(int importance) {
    if (importance >= 5) return NOTIFY_URGENCY_CRITICAL;
    if (importance <= 2) return NOTIFY_URGENCY_LOW;
    return NOTIFY_URGENCY_NORMAL;
}

std::string TakeMessage(const Notify& api, GError* error, const char* fallback) {
    std::string text = error != nullptr && error->message != nullptr ? error->message : fallback;
    if (error != nullptr) api.errorFree(error);
    return text;
}

}  // namespace

std::unique_ptr<LibnotifySender> LibnotifySender::Open(const std::string& appName, std::string iconPath,
                                                       std::string& error) {
    const Notify& api = Library();
    if (!api.ready) {
        error = api.error;
        return nullptr;
    }
    GError* busError = nullptr;
    GDBusConnection* bus = api.busGetSync(G_BUS_TYPE_SESSION, nullptr, &busError);
    if (bus == nullptr) {
        error = "no desktop session bus (" + TakeMessage(api, busError, "unknown") + ")";
        return nullptr;
    }
    api.objectUnref(bus);
    if (!api.isInitted() && !api.init(appName.c_str())) {
        error = "the notification library could not start";
        return nullptr;
    }
    return std::unique_ptr<LibnotifySender>(new LibnotifySender(std::move(iconPath)));
}

LibnotifySender::~LibnotifySender() {
    // A sender exists only once the library was bound.
    const Notify& api = Library();
    if (api.isInitted()) api.uninit();
}

bool LibnotifySender::Show(const PendingReminder& reminder, std::string& error) {
    const Notify& api = Library();
    NotifyNotification* n = api.notificationNew(reminder.notification.title.c_str(),
                                                reminder.notification.text.c_str(),
                                                icon_.empty() ? nullptr : icon_.c_str());
    api.setUrgency(n, UrgencyOf(reminder.importance));
    GError* showError = nullptr;
    const bool shown = api.show(n, &showError) != FALSE;
    if (!shown) error = TakeMessage(api, showError, "the notification server did not take it");
    api.objectUnref(n);
    return shown;
}

}  // namespace mw
