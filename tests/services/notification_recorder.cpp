// A desktop notification server for the delivery test: it owns the notification service's name on
// the session bus and appends each notification it gets to a file, one line each:
// app|icon|summary|body|urgency. It writes FILE.ready once it owns the name and ends by itself
// after fifteen seconds.
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// Parses the interface description, asks the session bus for the name and then lets one main loop
// drive the callbacks. The object is registered when the bus connects, before the name is owned,
// so a client that finds the name can call it at once. Each Notify call becomes a line in the
// file. The loop ends on the timer or when the name is lost.
constexpr const char* kInterface = R"(<node><interface name='org.freedesktop.Notifications'>
<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/></method>
<method name='CloseNotification'><arg type='u' direction='in'/></method>
<method name='GetCapabilities'><arg type='as' direction='out'/></method>
<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>
<arg type='s' direction='out'/><arg type='s' direction='out'/></method>
</interface></node>)";

// Shared by the callbacks and set in main before the name is requested; they run on the main
// loop's thread, so no lock is needed.
std::string outFile;
GMainLoop* loop = nullptr;
guint32 lastId = 0;
GDBusNodeInfo* node = nullptr;

// Each branch answers the invocation once; without an answer the caller would wait until its call
// timed out.
void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
            GDBusMethodInvocation* invocation, gpointer) {
    const std::string name = method;
    if (name == "Notify") {
        const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        guint32 replaces = 0;
        GVariantIter* actions = nullptr;
        GVariant* hints = nullptr;
        gint32 timeout = 0;
        // The &s strings point into params and must not be freed; the iterator and the hints
        // belong to this function, which releases them below.
        g_variant_get(params, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                      &timeout);
        // Keeps 1 when the hint is absent or is not a byte.
        guchar urgency = 1;
        g_variant_lookup(hints, "urgency", "y", &urgency);
        // Opened and closed for each call, so the line can be read by the time the sender has its
        // reply.
        if (FILE* f = std::fopen(outFile.c_str(), "a")) {
            std::fprintf(f, "%s|%s|%s|%s|%d\n", app, icon, summary, body, urgency);
            std::fclose(f);
        }
        g_variant_iter_free(actions);
        g_variant_unref(hints);
        // Counted up before use, so the first id is 1; zero is not a valid notification id.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++lastId));
    } else if (name == "GetCapabilities") {
        // The ^as format reads up to the null entry, which must stay last.
        const gchar* caps[] = {"body", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "recorder", "test", "1", "1.2"));
    } else {
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

const GDBusInterfaceVTable kVTable = {OnCall, nullptr, nullptr, {nullptr}};

void OnBus(GDBusConnection* bus, const gchar*, gpointer) {
    g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &kVTable, nullptr,
                                      nullptr, nullptr);
}

void OnName(GDBusConnection*, const gchar*, gpointer) {
    if (FILE* f = std::fopen((outFile + ".ready").c_str(), "w")) std::fclose(f);
}

// Also called when there is no bus connection or the name has another owner, so the program then
// ends without waiting for the timer.
void OnLost(GDBusConnection*, const gchar*, gpointer) { g_main_loop_quit(loop); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    outFile = argv[1];
    node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    loop = g_main_loop_new(nullptr, FALSE);
    g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE, OnBus, OnName,
                   OnLost, nullptr, nullptr);
    g_timeout_add_seconds(15, [](gpointer) -> gboolean {
        g_main_loop_quit(loop);
        return G_SOURCE_REMOVE;
    }, nullptr);
    g_main_loop_run(loop);
    return 0;
}
