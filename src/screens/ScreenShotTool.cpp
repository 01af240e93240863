/*
 * Saves a numbered picture when space goes down. Take checks the header, makes the folder and
 * hands the full path to the scene's ScreenshotSink; a failure at any of these steps logs a
 * warning and leaves the count alone.
 */
#include "screens/ScreenShotTool.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "screens/ScreenshotSink.h"

#include <system_error>

namespace mw {

std::filesystem::path ScreenShotTool::Folder() {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    // An unreadable current directory gives a relative path instead of an exception.
    if (ec) here = ".";
    return here / "ScreenShot";
}

bool ScreenShotTool::IsSafeHeader(const std::string& header) {
    // Two dots are refused anywhere, so "a..b" fails too.
    return header.find('/') == std::string::npos && header.find('\\') == std::string::npos &&
           header.find("..") == std::string::npos && header.find('\0') == std::string::npos;
}

void ScreenShotTool::ScreenShot() {
    if (!input().GetKeyDown("space")) return;
    if (Take()) ++count;
}

bool ScreenShotTool::Take() {
    if (!IsSafeHeader(header)) {
        Log::Warning("ScreenShot: the header \"" + header + "\" would leave the screenshot folder; nothing written");
        return false;
    }
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Warning("ScreenShot: cannot make " + folder.string() + ": " + ec.message());
        return false;
    }
    // Header "shot" with count 3 gives shot3.png.
    const std::string path = (folder / (header + std::to_string(count) + ".png")).string();
    if (!scene().System<ScreenshotSink>().Capture(path)) {
        Log::Warning("ScreenShot: " + path + " was not written");
        return false;
    }
    Log::Info("ScreenShot: " + path);
    return true;
}

}  // namespace mw
