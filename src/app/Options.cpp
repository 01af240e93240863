// Parsing the program's options.
#include "app/Options.h"

#include <array>
#include <charconv>
#include <string_view>

namespace mw {
namespace {

// Turns the program's words into an Options value, or into one error sentence for the first word
// that does not fit. Each word is split into a name and an optional inline value; flags are
// settled at once, and other names must be in a list of valued options before their value is
// fetched and checked by a branch of its own. The small parsers above the main function accept a
// text only when all of it is used, and they leave their targets alone on failure where defaults
// matter. Conflicts between options are checked last, when all words are known.
constexpr int kMaxScreenSide = 16384;
// At 1/60 s a frame this is about 19 days of game time; the bound also fits a 32-bit long.
constexpr long kMaxFrames = 100'000'000;

// True only when the entire text is one number that fits T, so "12px", " 5" and "+5" fail, as does
// "-1" for an unsigned T. A signed T lets negative numbers through, so callers check the range
// themselves. After false, `value` may already hold the leading digits and must not be used.
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// "540x960" splits at index 3 into 540 and 960. Only the first x splits, so "540x960x2" fails on
// the rest, "960x2". Both sizes are written only after all checks pass, so a refused text leaves
// the previous size in place.
bool ParseWindow(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0;
    int h = 0;
    if (!ParseWhole(text.substr(0, x), w) || !ParseWhole(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
    width = w;
    height = h;
    return true;
}

// Reads exactly four numbers, each from 0 to kMaxScreenSide, and copies them out only when all
// four are good.
bool ParseInsets(std::string_view text, int (&insets)[4]) {
    int values[4];
    for (int i = 0; i < 4; ++i) {
        // The fourth piece is everything that is left, so a fifth number is caught: in "1,2,3,4,5"
        // the last piece is "4,5", which is not a whole number. With too few commas the search
        // fails and the text is refused.
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return false;
        if (!ParseWhole(text.substr(0, comma), values[i]) || values[i] < 0 || values[i] > kMaxScreenSide) return false;
        text = i < 3 ? text.substr(comma + 1) : std::string_view();
    }
    for (int i = 0; i < 4; ++i) insets[i] = values[i];
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage: marlowin [options]\n"
           "       marlowin prefs list | get KEY | set KEY KIND VALUE | delete KEY [--data-dir DIR]\n"
           "       marlowin reminders list | deliver [--data-dir DIR] [--content DIR]\n"
           "       marlowin levelgen MODE ... --out DIR [--seed N]   (marlowin levelgen help)\n"
           "options:\n"
           "  --headless          run without a window, sound or drawing\n"
           "  --data-dir DIR      the player's data folder (created when missing)\n"
           "  --content DIR       the game's content folder\n"
           "  --seed N            seed of the random source (a whole number)\n"
           "  --script FILE       run the automation script FILE, each frame 1/60 s\n"
           "  --frames N          run N frames of 1/60 s as fast as possible, then quit\n"
           "  --window WxH        the screen size in pixels (default 540x960)\n"
           "  --fullscreen        fill the screen with the window\n"
           "  --safe-area L,T,R,B pixels kept free at each edge, to try a phone's notch\n"
           "  --log-level L       debug, info, warn, error or off\n"
           "  --antialiasing A    auto (multisampling unless the GL is a software renderer), on or off\n"
           "  --help              show this text\n"
           "exit codes: 0 done, 1 the data or content folder is unusable, 2 a wrong command line or script\n";
}

namespace {

bool IsFlag(const std::string& name) {
    return name == "--headless" || name == "--fullscreen" || name == "--help" || name == "-h";
}

bool IsValuedOption(const std::string& name) {
    static constexpr std::array<std::string_view, 9> kValued = {"--data-dir", "--content",   "--seed",
                                                                "--script",   "--frames",    "--window",
                                                                "--safe-area", "--log-level", "--antialiasing"};
    bool known = false;
    for (std::string_view k : kValued) known = known || k == name;
    return known;
}

bool SetFlag(const std::string& name, const std::optional<std::string>& inlineValue, Options& options,
             std::string& error) {
    if (inlineValue) {
        error = "option " + name + " takes no value";
        return false;
    }
    if (name == "--headless") options.headless = true;
    else if (name == "--fullscreen") options.fullscreen = true;
    else options.help = true;
    return true;
}

// The options whose value is a number or a size: --seed, --frames, --window, --safe-area.
bool SetNumbers(const std::string& name, const std::string& value, Options& options, std::string& error) {
    if (name == "--seed") {
        std::uint64_t seed = 0;
        if (!ParseWhole(value, seed)) {
            error = "--seed wants a whole number from 0 to 18446744073709551615, not '" + value + "'";
            return false;
        }
        options.seed = seed;
    } else if (name == "--frames") {
        long frames = 0;
        if (!ParseWhole(value, frames) || frames < 0 || frames > kMaxFrames) {
            error = "--frames wants a whole number from 0 to " + std::to_string(kMaxFrames) + ", not '" + value + "'";
            return false;
        }
        options.frames = frames;
    } else if (name == "--window") {
        if (!ParseWindow(value, options.width, options.height)) {
            error = "--window wants WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxScreenSide) +
                    " (such as 540x960), not '" + value + "'";
            return false;
        }
    } else if (!ParseInsets(value, options.safeArea)) {  // --safe-area
        error = "--safe-area wants LEFT,TOP,RIGHT,BOTTOM in whole pixels (such as 0,80,0,40), not '" + value + "'";
        return false;
    }
    return true;
}

bool SetValued(const std::string& name, const std::string& value, Options& options, std::string& error) {
    if (name == "--data-dir" || name == "--content" || name == "--script") {
        if (value.empty()) {
            error = "option " + name + " needs a value";
            return false;
        }
        if (name == "--data-dir") options.dataDir = value;
        else if (name == "--content") options.contentDir = value;
        else options.script = value;
    } else if (name == "--seed" || name == "--frames" || name == "--window" || name == "--safe-area") {
        return SetNumbers(name, value, options, error);
    } else if (name == "--antialiasing") {
        if (value != "auto" && value != "on" && value != "off") {
            error = "--antialiasing wants auto, on or off, not '" + value + "'";
            return false;
        }
        options.antialiasing = value;
    } else {  // --log-level
        static constexpr std::array<std::string_view, 5> kLevels = {"debug", "info", "warn", "error", "off"};
        bool ok = false;
        for (std::string_view l : kLevels) ok = ok || l == value;
        if (!ok) {
            error = "--log-level wants debug, info, warn, error or off, not '" + value + "'";
            return false;
        }
        options.logLevel = value;
    }
    return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        if (IsFlag(name)) {
            if (!SetFlag(name, inlineValue, options, error)) return false;
            continue;
        }
        if (!IsValuedOption(name)) {
            error = name.rfind("-", 0) == 0 ? "unknown option " + name : "unexpected word '" + name + "'";
            return false;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = "option " + name + " needs a value";
            return false;
        }
        if (!SetValued(name, value, options, error)) return false;
    }
    if (!options.script.empty() && options.frames) {
        error = "--frames and --script do not go together: the script says how many frames run";
        return false;
    }
    return true;
}

}  // namespace mw
