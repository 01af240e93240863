// SDL haptics on a machine without a haptic device: vibrations are skipped and that is said once.
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/Haptics.h"

#include <gtest/gtest.h>

namespace mw::test {
namespace {

TEST(SdlHaptics, WithoutADeviceVibrationsAreSkippedAndLoggedOnce) {
    Scene scene;
    Haptics& haptics = scene.System<HapticsSystem>().haptics();
    auto* sdl = dynamic_cast<SdlHaptics*>(&haptics);
    ASSERT_NE(sdl, nullptr) << "the scene's haptics are SDL's unless another is set";
    LogCapture log;
    for (const int ms : {10, 20, 10}) sdl->Vibrate(ms);
    if (sdl->hasDevice()) GTEST_SKIP() << "this machine has a haptic device";
    EXPECT_EQ(log.Count("vibrations are skipped"), 1);
}

}  // namespace
}  // namespace mw::test
