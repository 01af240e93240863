// The automation driver: a script of one command a line drives a scene frame by frame, each frame
// exactly 1/60 s, so that a script means the same on every machine and in every backend. Commands
// and dump keys are registered by name; the game's subsystems add their own (taps, buttons, levels,
// the tray) next to the standard ones. Keep command names and dump keys stable: add, don't rename.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class FrameLoop;
class Scene;

class Driver {
public:
    using Args = std::vector<std::string>;
    // Returns an empty string on success, otherwise the error (the runner adds file and line).
    using Command = std::function<std::string(Driver&, const Args&)>;
    using DumpProducer = std::function<nlohmann::json(Scene&)>;

    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr int kAnyArgCount = -1;

    explicit Driver(FrameLoop& loop);

    // Adds or replaces `name`; unless argCount is kAnyArgCount, exactly that many words must follow.
    void AddCommand(const std::string& name, int argCount, Command handler);
    // Adds or replaces a key of the dump. The standard keys (frame, time, prefs) cannot be replaced.
    void AddDumpKey(const std::string& key, DumpProducer producer);

    // One script line. Blank lines and lines whose first non-blank character is '#' do nothing.
    // Empty on success, otherwise the error.
    std::string Execute(std::string_view line);

    // For commands: `count` frames of kFrameSeconds; stops early when the run ends.
    void RunFrames(long count);
    // One frame of kFrameSeconds, `inject` feeding the input first (a key down, a pointer press).
    void StepFrame(const std::function<void(Scene&)>& inject = {});
    // OnApplicationQuit (once); the run is over.
    void Quit();
    bool finished() const;

    // The state as JSON: frame, time, prefs and every registered key.
    nlohmann::json Dump() const;

    Scene& scene() const;
    FrameLoop& loop() const { return loop_; }

private:
    struct Entry {
        int argCount;
        Command handler;
    };
    FrameLoop& loop_;
    std::map<std::string, Entry, std::less<>> commands_;
    std::map<std::string, DumpProducer> dumpKeys_;
};

// Number parsing for commands; nullopt with the reason in `error` when the word is not one.
// A count is a whole number 0 ... max; seconds are a finite number >= 0.
std::optional<long> ParseCount(std::string_view word, long max, std::string& error);
std::optional<double> ParseSeconds(std::string_view word, std::string& error);
// Frames that `seconds` of game time take: ceil(seconds * 60), without rounding 0.1 s up to 7 frames.
long FramesForSeconds(double seconds);
// The key names the input knows ("a" ... "z", "0" ... "9", "space", "f1" ... "f12", ...).
bool IsKeyName(std::string_view name);

struct ScriptResult {
    // 0 when the script ran to its end or quit; 2 for a script error.
    int exitCode = 0;
    // "FILE:LINE: what went wrong", or "FILE: ..." when no line is to blame.
    std::string error;
    int line = 0;
};

// Runs the script read from `in`; `scriptName` names it in errors. Stops at the first error, at a
// `quit`, or when the game ends the run.
ScriptResult RunScript(Driver& driver, std::istream& in, const std::string& scriptName);
// Opens `path` and runs it; a missing or unreadable file is a script error.
ScriptResult RunScriptFile(Driver& driver, const std::string& path);

// The commands and dump keys that every run has: frames, wait, key, pause, resume, focus, quit, dump.
void AddStandardCommands(Driver& driver);

// The driver for a scene with everything registered.
std::unique_ptr<Driver> BuildDriver(FrameLoop& loop);

}  // namespace mw
