// The automation driver: command table, dump, script runner and the standard commands.
#include "app/Driver.h"

#include "app/AdsDriver.h"
#include "app/BoardDriver.h"
#include "app/ChallengeDriver.h"
#include "app/FrameLoop.h"
#include "platform/core/Backend.h"
#include "app/PlayDriver.h"
#include "app/PrefsCommand.h"
#include "app/PuzzleDriver.h"
#include "app/ServicesDriver.h"
#include "app/ShopDriver.h"
#include "platform/core/Scene.h"

#include <array>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace mw {
namespace {

// The keys Dump fills in itself. AddDumpKey refuses them, because registered producers run
// afterwards and would overwrite the standard values.
constexpr std::array<std::string_view, 4> kStandardDumpKeys = {"frame", "time", "screen", "prefs"};

// One scripted frames command may run at most this many frames (46 hours of game time): beyond
// that it is a typo, and a typo should not hang a test run for days.
constexpr long kMaxFrames = 10'000'000;

// Splits at runs of spaces and tabs. There is no quoting, so one argument, a file path for
// instance, cannot contain a space.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

std::string Plural(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// Writes next to the target and renames, so that a reader never sees half a dump.
std::string WriteFile(const std::string& path, const std::string& text) {
    // The temporary file sits in the target's own folder, which keeps the rename within one file
    // system.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + path + ": " + std::strerror(errno);
        out << text;
        // Closing flushes the buffered text, so a full disk may show only now. Left to the
        // destructor, that failure would go unnoticed and a short file would be renamed into
        // place.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return "cannot write " + path;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return "cannot write " + path + ": " + ec.message();
    }
    return {};
}

}  // namespace

// Only a reference to the loop is kept, so the loop must outlive the driver.
Driver::Driver(FrameLoop& loop) : loop_(loop) {}

Scene& Driver::scene() const { return loop_.scene(); }
bool Driver::finished() const { return loop_.finished(); }

// Registering a name again replaces the earlier command without notice.
void Driver::AddCommand(const std::string& name, int argCount, Command handler) {
    commands_[name] = Entry{argCount, std::move(handler)};
}

void Driver::AddDumpKey(const std::string& key, DumpProducer producer) {
    for (std::string_view k : kStandardDumpKeys)
        if (k == key) throw std::invalid_argument("the dump key '" + key + "' is a standard one");
    dumpKeys_[key] = std::move(producer);
}

// Runs one script line and returns an empty string on success or the error text. Blank lines and
// lines whose first word starts with # count as success. The handler gets the arguments without
// the command name.
std::string Driver::Execute(std::string_view line) {
    // A script with Windows line ends keeps its carriage return after getline; it would otherwise
    // stick to the last word and spoil the argument.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words.front().front() == '#') return {};
    const auto it = commands_.find(words.front());
    if (it == commands_.end()) return "unknown command '" + words.front() + "'";
    const int given = static_cast<int>(words.size()) - 1;
    const Entry& entry = it->second;
    // This check is what lets handlers index args without testing the size. A command registered
    // with kAnyArgCount has to look at the size itself.
    if (entry.argCount != kAnyArgCount && given != entry.argCount)
        return "'" + words.front() + "' takes " + Plural(entry.argCount, "argument") + ", got " + std::to_string(given);
    words.erase(words.begin());
    return entry.handler(*this, words);
}

// The finished flag is tested before each step, so a loop that ends midway leaves the rest of the
// count unrun.
void Driver::RunFrames(long count) {
    for (long i = 0; i < count && !loop_.finished(); ++i) loop_.Step(kFrameSeconds);
}

void Driver::StepFrame(const std::function<void(Scene&)>& inject) { loop_.Step(kFrameSeconds, inject); }

void Driver::Quit() { loop_.Finish(); }

nlohmann::json Driver::Dump() const {
    Scene& s = scene();
    nlohmann::json j = nlohmann::json::object();
    j["frame"] = s.time().frameCount;
    j["time"] = s.time().time;
    const Screen& screen = s.screen();
    j["screen"] = {{"width", screen.width},
                   {"height", screen.height},
                   {"safeArea", {screen.safeArea.x, screen.safeArea.y, screen.safeArea.z, screen.safeArea.w}}};
    j["prefs"] = s.prefs() ? PrefsToJson(*s.prefs()) : nlohmann::json(nullptr);
    for (const auto& [key, producer] : dumpKeys_) j[key] = producer(s);
    return j;
}

// Reads a whole number from 0 to max. The error is written only on failure, and callers rely on it
// staying untouched otherwise.
std::optional<long> ParseCount(std::string_view word, long max, std::string& error) {
    long value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Too large means either past the range of long or past max. The second holds only if the
    // whole word was read, so with a max of 100 "500" is too large but "500x" is not a number.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && end == word.data() + word.size() && value > max)) {
        error = "'" + std::string(word) + "' is more than " + std::to_string(max);
        return std::nullopt;
    }
    if (ec != std::errc() || end != word.data() + word.size() || value < 0) {
        error = "'" + std::string(word) + "' is not a whole number >= 0";
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseSeconds(std::string_view word, std::string& error) {
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also reads "inf" and "nan", hence the test for a finite value. The end test turns
    // down trailing text such as "2s".
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || value < 0) {
        error = "'" + std::string(word) + "' is not a number of seconds >= 0";
        return std::nullopt;
    }
    return value;
}

// Rounds up, so a wait is not cut short: 0.01 s is 0.6 of a frame and gives 1. For 4.15 s the
// small subtraction brings the product just under 249, and the result is 249 where plain rounding
// up would give 250. Zero stays 0.
long FramesForSeconds(double seconds) {
    // 4.15 * 60 is 249.00000000000003 in doubles; a millionth of a frame is rounding, not time.
    return static_cast<long>(std::ceil(seconds * 60.0 - 1e-6));
}

bool IsKeyName(std::string_view name) {
    static constexpr std::array<std::string_view, 9> kNamed = {
        "space", "escape", "return", "left", "right", "up", "down", "backspace", "tab"};
    if (name.size() == 1) return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    for (std::string_view k : kNamed)
        if (k == name) return true;
    // The function keys f1 to f12. A leading zero is refused so that each key has one spelling:
    // "f5" passes, "f05" and "f13" do not. The letter f alone was settled by the one-character
    // case.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        return ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 12 && name[1] != '0';
    }
    return false;
}

namespace {

// No script line is this long: a file that is no script (zeros, a binary with no line feed) is
// refused here instead of being read into memory whole.
constexpr std::size_t kMaxScriptLine = 64 * 1024;

enum class LineRead { Line, End, TooLong };

// One line without its line feed, at most kMaxScriptLine characters.
LineRead ReadScriptLine(std::istream& in, std::string& line) {
    line.clear();
    std::istream::sentry ok(in, true);
    if (!ok) return LineRead::End;
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        if (line.size() >= kMaxScriptLine) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

ScriptResult RunScript(Driver& driver, std::istream& in, const std::string& scriptName) {
    ScriptResult result;
    std::string line;
    int number = 0;
    for (LineRead read; !driver.finished() && (read = ReadScriptLine(in, line)) != LineRead::End;) {
        ++number;
        if (read == LineRead::TooLong) {
            result.exitCode = 2;
            result.line = number;
            result.error = scriptName + ":" + std::to_string(number) + ": the line is longer than " +
                           std::to_string(kMaxScriptLine / 1024) + " KB; no script line is";
            return result;
        }
        std::string error = driver.Execute(line);
        if (!error.empty()) {
            result.exitCode = 2;
            result.line = number;
            result.error = scriptName + ":" + std::to_string(number) + ": " + error;
            return result;
        }
    }
    if (in.bad()) {
        result.exitCode = 2;
        result.line = number + 1;
        result.error = scriptName + ":" + std::to_string(number + 1) + ": the script could not be read further";
    }
    return result;
}

ScriptResult RunScriptFile(Driver& driver, const std::string& path) {
    std::error_code ec;
    // On some platforms a directory opens as a stream and fails only when read, so it is caught
    // first. The overload with an error code does not throw for a missing path, which then gets
    // its message from the open below.
    if (std::filesystem::is_directory(path, ec)) return {2, path + ": cannot read the script: it is a directory", 0};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {2, path + ": cannot read the script: " + std::strerror(errno), 0};
    return RunScript(driver, in, path);
}

void AddStandardCommands(Driver& driver) {
    driver.AddCommand("frames", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        std::string error;
        const auto n = ParseCount(args[0], kMaxFrames, error);
        if (!n) return "frames: " + error;
        d.RunFrames(*n);
        return {};
    });
    driver.AddCommand("wait", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        std::string error;
        const auto seconds = ParseSeconds(args[0], error);
        if (!seconds) return "wait: " + error;
        // Compared as a double before the conversion, because turning a double too large for long
        // into one is undefined. The limit is the frame limit over 60, or 166666 whole seconds in
        // the message.
        if (*seconds * 60.0 > static_cast<double>(kMaxFrames))
            return "wait: '" + args[0] + "' is more than " + std::to_string(kMaxFrames / 60) + " seconds";
        d.RunFrames(FramesForSeconds(*seconds));
        return {};
    });
    // Down in one frame, up in the next, as a quick press is.
    driver.AddCommand("key", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        const std::string& name = args[0];
        if (!IsKeyName(name)) return "key: unknown key '" + name + "'";
        // One key command advances the game by two frames, which a script that counts frames has
        // to include.
        d.StepFrame([&name](Scene& s) { s.input().KeyDown(name); });
        d.StepFrame([&name](Scene& s) { s.input().KeyUp(name); });
        return {};
    });
    // Application events arrive between frames, as the backend would deliver them.
    driver.AddCommand("pause", 0, [](Driver& d, const Driver::Args&) -> std::string {
        d.scene().SendApplicationPause(true);
        return {};
    });
    driver.AddCommand("resume", 0, [](Driver& d, const Driver::Args&) -> std::string {
        d.scene().SendApplicationPause(false);
        return {};
    });
    driver.AddCommand("focus", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        if (args[0] != "0" && args[0] != "1") return "focus: '" + args[0] + "' is neither 0 nor 1";
        d.scene().SendApplicationFocus(args[0] == "1");
        return {};
    });
    driver.AddCommand("quit", 0, [](Driver& d, const Driver::Args&) -> std::string {
        // Only marks the loop as finished; this handler returns normally and RunScript then stops
        // before the next line.
        d.Quit();
        return {};
    });
    // A picture of the screen as the last frame drew it (window or offscreen backends).
    driver.AddCommand("screenshot", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        if (d.loop().backend().Screenshot(args[0])) return {};
        return "screenshot: cannot write " + args[0] +
               " (a headless run draws nothing; use the window or SDL_VIDEODRIVER=offscreen)";
    });
    driver.AddCommand("dump", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        // The replace handler swaps invalid UTF-8, which a stored string may contain, for a
        // replacement character. With the default handler such a string would make the dump throw.
        const std::string error =
            WriteFile(args[0], d.Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
        return error.empty() ? std::string() : "dump: " + error;
    });
}

// Standard commands go in first. Since a repeated name replaces the earlier entry, a subsystem
// that reused one would take it over.
std::unique_ptr<Driver> BuildDriver(FrameLoop& loop) {
    auto driver = std::make_unique<Driver>(loop);
    AddStandardCommands(*driver);
    // The game's own, one call per subsystem.
    AddBoardCommands(*driver);
    AddPlayCommands(*driver);
    AddAdsCommands(*driver);
    AddServicesCommands(*driver);
    AddPuzzleCommands(*driver);
    AddShopCommands(*driver);
    AddChallengeCommands(*driver);
    return driver;
}

}  // namespace mw
