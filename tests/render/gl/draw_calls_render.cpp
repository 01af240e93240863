// Draw calls of whole frames of the real game, offscreen: the play screen, the home screen over the
// board and a popup over play each cost a few draws, however many pictures and labels they show.
// The count does not depend on the machine.
#include "PlaySceneDraw.h"

#include "platform/sdl/SdlBackend.h"

#include <cstdio>
#include <memory>
#include <string>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

constexpr int kMostDrawsAScreen = 8;

class DrawCallsTest : public PlaySceneDrawTest {
protected:
    static std::unique_ptr<PlaySession> Returning(const SceneDataFolder& data) {
        return std::make_unique<PlaySession>(data.path(), [](PrefStore& prefs) {
            prefs.SetInt("CurrentLevel", 3);
            prefs.SetInt("Tutorial", 1);
            prefs.SetInt("RemoveAds", 1);
        });
    }
    // The draws of the frame as it stands, with its picture for a person.
    static int DrawsOf(PlaySession& s, const std::string& picture) {
        Draw(s, picture);
        return gl().stats().drawCalls;
    }
};

TEST_F(DrawCallsTest, EveryScreenIsAFewDraws) {
    SceneDataFolder data;
    auto s = Returning(data);
    ASSERT_EQ(s->Do("frames 40"), "");
    ASSERT_TRUE(PlaySession::HomeShown(s->Dump())) << "a returning player starts on the home screen";
    const int home = DrawsOf(*s, "draws_home.png");
    EXPECT_LE(home, kMostDrawsAScreen) << "the home screen";

    ASSERT_GE(s->LeaveHome(), 0);
    ASSERT_TRUE(s->WaitForPlay());
    ASSERT_EQ(s->Do("frames 60"), "");
    const int play = DrawsOf(*s, "draws_play.png");
    EXPECT_LE(play, kMostDrawsAScreen) << "the play screen";

    ASSERT_EQ(s->Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s->Do("frames 40"), "");
    ASSERT_TRUE(s->PopupShown("PopupSetting"));
    const int popup = DrawsOf(*s, "draws_settings.png");
    EXPECT_LE(popup, kMostDrawsAScreen) << "the settings popup over play";
    RecordProperty("draws", "home " + std::to_string(home) + ", play " + std::to_string(play) + ", settings " +
                                std::to_string(popup));
    std::printf("draws a frame: home %d, play %d, settings %d\n", home, play, popup);
}

// Multisampled or not, the frame shows the same: edges aside, the pixels agree, and the interface
// (drawn after the resolve, over the resolved depth) is where it was.
TEST_F(DrawCallsTest, AMultisampledFrameShowsWhatThePlainOneShows) {
    SceneDataFolder data;
    auto s = Returning(data);
    ASSERT_GE(s->LeaveHome(), 0);
    ASSERT_TRUE(s->WaitForPlay());
    ASSERT_EQ(s->Do("frames 60"), "");
    SdlBackendOptions options;
    options.vsync = false;
    options.antialiasing = SdlBackendOptions::Antialiasing::Off;
    std::string error;
    std::unique_ptr<SdlBackend> plainBackend = SdlBackend::Create(options, error);
    ASSERT_NE(plainBackend, nullptr) << error;
    options.antialiasing = SdlBackendOptions::Antialiasing::On;
    std::unique_ptr<SdlBackend> multiBackend = SdlBackend::Create(options, error);
    ASSERT_NE(multiBackend, nullptr) << error;
    auto frameOf = [&](SdlBackend& b, const std::string& picture) {
        b.MakeCurrent();
        b.renderer().Render(s->scene, MainCamera(*s));
        ImageRgba img;
        EXPECT_TRUE(b.renderer().ReadPixels(img));
        EXPECT_TRUE(b.renderer().Screenshot((PictureDir() / picture).string()));
        return img;
    };
    const ImageRgba plain = frameOf(*plainBackend, "antialiasing_off.png");
    const ImageRgba multi = frameOf(*multiBackend, "antialiasing_on.png");
    const int samples = multiBackend->renderer().samples();
    multiBackend.reset();
    plainBackend.reset();
    backend().MakeCurrent();
    if (samples < 2) GTEST_SKIP() << "this GL has no multisampling";
    ASSERT_EQ(plain.width, multi.width);
    ASSERT_EQ(plain.height, multi.height);
    int far = 0;
    double total = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            const float d = Distance(At(plain, static_cast<float>(x), static_cast<float>(y)),
                                     At(multi, static_cast<float>(x), static_cast<float>(y)));
            total += d;
            far += d > 0.3f ? 1 : 0;
        }
    const double pixels = static_cast<double>(plain.width) * plain.height;
    EXPECT_LT(total / pixels, 0.01) << "the frames differ beyond their edges";
    EXPECT_LT(static_cast<double>(far) / pixels, 0.01) << far << " pixels far apart";
}

}  // namespace
}  // namespace mw::testing
