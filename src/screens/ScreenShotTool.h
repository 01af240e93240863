// ScreenShotTool: a developer's key. Space writes the screen to ScreenShot/<header><count>.png under
// the current directory and counts up, for store pictures and bug reports.
#pragma once

#include "platform/core/Behaviour.h"

#include <filesystem>
#include <string>

namespace mw {

class ScreenShotTool : public Behaviour {
public:
    int count = 0;
    std::string header;

    void Update() override { ScreenShot(); }

    // The per-frame key check. `count` moves on only when a picture was written, so a failed press
    // leaves no gap in the numbers.
    void ScreenShot();

    // The folder the pictures go to, under the process's current directory.
    static std::filesystem::path Folder();
    // A header that would name a file outside the folder (a separator, "..") is refused.
    static bool IsSafeHeader(const std::string& header);

private:
    bool Take();
};

}  // namespace mw
