// Fuzzes the automation driver's script reading: any text runs as a script against a scene with
// every command registered, and ends with an exit code of 0 or 2 and, for 2, an error naming a line.
// The commands that write files (dump, screenshot) keep their checks but write nothing here, and
// frame counts are parsed as the game parses them but run at most a few frames, so that a script
// of "frames 9999999" stays quick.
#include "app/Driver.h"
#include "app/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr long kFramesRun = 3;

void ReplaceFileAndTimeCommands(mw::Driver& driver) {
    driver.AddCommand("frames", 1, [](mw::Driver& d, const mw::Driver::Args& args) -> std::string {
        std::string error;
        const auto n = mw::ParseCount(args[0], 10'000'000, error);
        if (!n) return "frames: " + error;
        d.RunFrames(std::min(*n, kFramesRun));
        return {};
    });
    driver.AddCommand("wait", 1, [](mw::Driver& d, const mw::Driver::Args& args) -> std::string {
        std::string error;
        const auto seconds = mw::ParseSeconds(args[0], error);
        if (!seconds) return "wait: " + error;
        d.RunFrames(std::min(mw::FramesForSeconds(std::min(*seconds, 1e6)), kFramesRun));
        return {};
    });
    driver.AddCommand("remote-config-wait", 1, [](mw::Driver&, const mw::Driver::Args& args) -> std::string {
        std::string error;
        return mw::ParseSeconds(args[0], error) ? std::string() : "remote-config-wait: " + error;
    });
    driver.AddCommand("dump", 1, [](mw::Driver& d, const mw::Driver::Args&) -> std::string {
        (void)d.Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        return {};
    });
    driver.AddCommand("screenshot", 1, [](mw::Driver&, const mw::Driver::Args&) -> std::string { return {}; });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mw::Log::SetLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mw::Scene scene;
    mw::HeadlessBackend backend;
    backend.ReadScreen(scene.screen());
    mw::FrameLoop loop(scene, backend);
    std::unique_ptr<mw::Driver> driver = mw::BuildDriver(loop);
    ReplaceFileAndTimeCommands(*driver);

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const mw::ScriptResult result = mw::RunScript(*driver, in, "fuzz");
    if (result.exitCode != 0 && result.exitCode != 2) std::abort();
    if (result.exitCode == 2 && result.error.rfind("fuzz", 0) != 0) std::abort();
    if (result.exitCode == 0 && !result.error.empty()) std::abort();
    loop.Finish();
    return 0;
}
