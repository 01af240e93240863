// Where the scene's screenshots go: the program points `capture` at its backend's screenshot hook
// (a test at a recorder). Reached through scene.System<ScreenshotSink>().
#pragma once

#include "platform/core/Scene.h"

#include <functional>
#include <string>

namespace mw {

class ScreenshotSink final : public SceneSystem {
public:
    explicit ScreenshotSink(Scene&) {}

    // Writes the last shown frame to `path` as a PNG; false where that is impossible.
    std::function<bool(const std::string& path)> capture;

    // False, logged once, while nothing is set to take the picture.
    bool Capture(const std::string& path);

private:
    bool warned_ = false;
};

}  // namespace mw
