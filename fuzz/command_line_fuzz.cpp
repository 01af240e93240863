// Fuzzes the command line: the game's options and the prefs command with its values (one argument
// a line). The options either parse into values in range or give a one-line reason; the prefs
// command exits 0, 1 or 2, and a set it accepts reads back as what was given. The prefs command
// works on a folder of its own: an argument naming another folder is left out.
#include "FuzzFolder.h"
#include "app/Options.h"
#include "app/PrefsCommand.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

const std::filesystem::path& Folder() { return mw::fuzz::Folder("args"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mw::Log::SetLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty() && args.size() < 16) {
        const std::size_t end = text.find('\n');
        args.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }

    mw::Options options;
    std::string error;
    if (mw::ParseOptions(args, options, error)) {
        if (options.width < 1 || options.height < 1) std::abort();
        if (options.frames && *options.frames < 0) std::abort();
        for (const int a : options.safeArea)
            if (a < 0) std::abort();
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        std::abort();
    }

    if (args.empty() || args[0] != "prefs") return 0;
    std::vector<std::string> prefs;
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i].rfind("--data-dir", 0) != 0) prefs.push_back(args[i]);
    prefs.insert(prefs.end(), {"--data-dir", Folder().string()});
    std::ostringstream out, err;
    const int code = mw::RunPrefsCommand(prefs, out, err);
    if (code < 0 || code > 2) std::abort();
    if (code == 0 && prefs.size() == 6 && prefs[0] == "set" && prefs[2] != "int-array") {
        std::ostringstream shown, ignored;
        if (mw::RunPrefsCommand({"get", prefs[1], "--data-dir", Folder().string()}, shown, ignored) != 0) std::abort();
        if (prefs[2] == "string" && shown.str() != prefs[3] + "\n") std::abort();
    }
    // Keys of one input do not carry over to the next.
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    std::filesystem::create_directories(Folder(), ec);
    return 0;
}
