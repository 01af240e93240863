/*
 * Passes a picture request to the hook the program set, and returns the hook's own result.
 */
#include "screens/ScreenshotSink.h"

#include "platform/core/Log.h"

namespace mw {

bool ScreenshotSink::Capture(const std::string& path) {
    if (!capture) {
        if (!warned_) Log::Warning("Screenshots are not available in this program; skipped");
        warned_ = true;
        return false;
    }
    return capture(path);
}

}  // namespace mw
