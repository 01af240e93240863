// The automation driver's command and dump keys of the remote configuration and the reminders:
// `remoteConfig` (the source's kind, never its address; the last fetch's status, failure reason,
// fetch time and throttle end; the interval applied to the ads gateway and the one stored) and
// `reminders` (the pending reminders with their fire times).
#pragma once

#include <nlohmann/json.hpp>

namespace mw {

class Driver;
class Scene;

// The command `remote-config-wait SECONDS` and the dump keys.
void AddServicesCommands(Driver& driver);
// Null when the scene has no remote configuration loader.
nlohmann::json DumpRemoteConfig(Scene& scene);
// Null when the scene keeps no reminders.
nlohmann::json DumpReminders(Scene& scene);

}  // namespace mw
