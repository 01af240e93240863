// The `marlowin reminders` command.
#include "app/RemindersCommand.h"

#include "app/ContentFolder.h"
#include "platform/assets/Assets.h"
#include "platform/prefs/DataFolder.h"
#include "platform/services/DesktopNotifier.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>

namespace mw {
namespace {

constexpr const char* kUsage = "usage: reminders list | deliver [--data-dir DIR] [--content DIR]\n";

}  // namespace

// Parsing runs with exceptions off: malformed text comes back as a discarded value and yields the
// defaults, as does a root or a "notifications" that is not an object.
ReminderSettings ParseReminderSettings(const std::string& text) {
    ReminderSettings s;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return s;
    auto n = root.find("notifications");
    if (n == root.end() || !n->is_object()) return s;
    // An empty name is ignored in favour of the default, whereas an empty icon below is accepted
    // and means that no icon is looked up.
    if (auto it = n->find("appName"); it != n->end() && it->is_string() && !it->get<std::string>().empty())
        s.appName = it->get<std::string>();
    if (auto it = n->find("icon"); it != n->end() && it->is_string()) s.icon = it->get<std::string>();
    return s;
}

namespace {

struct RemindersLine {
    std::string verb;
    std::string dataDir;
    std::string contentDir = DefaultContentDir();
};

// The verb and the folders; the exit code when the line is wrong.
std::optional<int> ReadRemindersLine(const std::vector<std::string>& args, std::ostream& err, RemindersLine& line) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string* target = a == "--data-dir" ? &line.dataDir : a == "--content" ? &line.contentDir : nullptr;
        if (target != nullptr) {
            if (i + 1 >= args.size()) {
                err << "marlowin: " << a << " needs a folder\n" << kUsage;
                return 2;
            }
            *target = args[++i];
        } else if (a.rfind("--data-dir=", 0) == 0) {
            line.dataDir = a.substr(11);
        } else if (a.rfind("--content=", 0) == 0) {
            line.contentDir = a.substr(10);
        } else if (line.verb.empty() && (a == "list" || a == "deliver")) {
            line.verb = a;
        } else {
            err << "marlowin: reminders: unexpected '" << a << "'\n" << kUsage;
            return 2;
        }
    }
    if (line.verb.empty()) {
        err << kUsage;
        return 2;
    }
    return std::nullopt;
}

int ListReminders(ReminderStore& store, WallTime now, std::ostream& out) {
    const std::vector<PendingReminder> pending = store.Pending();
    if (pending.empty()) out << "no reminders pending\n";
    for (const PendingReminder& r : pending)
        out << LocalDateTimeText(r.notification.fireTime) << (r.notification.fireTime <= now ? " (due)" : "") << "  "
            << r.notification.title << "  " << r.notification.text << "\n";
    return 0;
}

// The notifications' settings from the content's settings.json, the icon made a path the
// notification server can read (it reads the icon from its path), or none where it is missing.
ReminderSettings NotificationSettings(const std::string& contentDir) {
    const AssetData settingsFile = Assets(contentDir).LoadBytes("settings.json");
    ReminderSettings settings = settingsFile ? ParseReminderSettings(settingsFile.bytes) : ReminderSettings{};
    if (!settings.icon.empty()) {
        std::error_code ec;
        const std::filesystem::path icon = std::filesystem::absolute(std::filesystem::path(contentDir) / settings.icon, ec);
        settings.icon = !ec && std::filesystem::exists(icon, ec) ? icon.string() : std::string();
    }
    return settings;
}

int DeliverReminders(ReminderStore& store, WallTime now, const std::string& contentDir, const SenderFactory& makeSender,
                     std::ostream& out, std::ostream& err) {
    int due = 0;
    for (const PendingReminder& r : store.Pending()) due += r.notification.fireTime <= now ? 1 : 0;
    if (due == 0) {
        out << "reminders: none due\n";
        return 0;
    }
    const ReminderSettings settings = NotificationSettings(contentDir);
    std::string error;
    std::unique_ptr<NotificationSender> sender =
        makeSender ? makeSender(settings, error) : LibnotifySender::Open(settings.appName, settings.icon, error);
    if (!sender) {
        err << "marlowin: reminders: cannot deliver: " << error << "; " << due << " due, nothing removed\n";
        return 1;
    }
    const DeliveryReport report = DeliverDue(store, *sender, now);
    out << "reminders: delivered " << report.delivered << ", " << report.kept << " pending\n";
    if (!report.error.empty()) {
        err << "marlowin: reminders: " << report.error << "; the rest are kept\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunRemindersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const SenderFactory& makeSender, const WallClock& clock) {
    RemindersLine line;
    if (const std::optional<int> code = ReadRemindersLine(args, err, line)) return *code;
    std::string error;
    std::filesystem::path folder = line.dataDir;
    if (folder.empty()) {
        folder = DefaultDataFolder(&error);
        if (folder.empty()) {
            err << "marlowin: " << error << " (choose one with --data-dir)\n";
            return 1;
        }
    }
    std::error_code ec;
    if (!std::filesystem::exists(folder / ReminderStore::kFileName, ec)) {
        out << "no reminders pending\n";
        return 0;
    }
    std::unique_ptr<ReminderStore> store = ReminderStore::Open(folder, error);
    if (!store) {
        err << "marlowin: " << error << "\n";
        return 1;
    }
    const WallTime now = clock ? clock() : std::chrono::system_clock::now();
    if (line.verb == "list") return ListReminders(*store, now, out);
    return DeliverReminders(*store, now, line.contentDir, makeSender, out, err);
}

}  // namespace mw
