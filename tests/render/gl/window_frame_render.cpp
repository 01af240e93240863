// A plain frame that fills the window is drawn straight into it: the picture shown is the one the
// renderer draws into its own frame (the interface's fading layer included), and a screenshot
// after it is shown draws the scene again.
#include "PlaySceneDraw.h"

#include "platform/sdl/SdlBackend.h"
#include "screens/SettingController.h"
#include "platform/ui/CanvasGroup.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

class WindowFrameTest : public PlaySceneDrawTest {
protected:
    // The window's pixels, rows top first, as ReadPixels gives them (the offscreen window keeps its
    // one buffer after it is shown; a double-buffered one has nothing to read then).
    static bool WindowPixels(ImageRgba& out) {
        GLint doubleBuffered = 0;
        glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
        if (doubleBuffered) return false;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(backend().window(), &w, &h);
        std::vector<std::uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        out.width = w;
        out.height = h;
        out.pixels.resize(rows.size());
        const size_t stride = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(rows.data() + static_cast<size_t>(h - 1 - y) * stride, stride,
                        out.pixels.data() + static_cast<size_t>(y) * stride);
        for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
        return true;
    }
    // Pixels in which two frames differ by more than `levels` of 255 in a channel.
    static int Differing(const ImageRgba& a, const ImageRgba& b, int levels) {
        int n = 0;
        for (size_t i = 0; i < a.pixels.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > levels) {
                    ++n;
                    break;
                }
        return n;
    }
};

TEST_F(WindowFrameTest, TheWindowShowsTheFrameTheRendererDrawsAndAScreenshotDrawsItAgain) {
    SdlBackend& b = backend();
    SDL_SetWindowSize(b.window(), 540, 960);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(b.window(), &w, &h);
    if (w != 540 || h != 960) GTEST_SKIP() << "this video driver does not give the window its size";
    SceneDataFolder data;
    PlaySession s(data.path(), [](PrefStore& p) {
        p.SetInt("CurrentLevel", 215);
        p.SetInt("Tutorial", 1);
    });
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("frames 30"), "");
    // The play screen, then the settings popup half way through its fade-out (drawn through the
    // interface's fading layer).
    const auto shownAndDrawn = [&](const std::string& picture) {
        b.ReadScreen(s.scene.screen());
        b.Present(s.scene);
        EXPECT_TRUE(gl().FrameInWindow());
        ImageRgba none;
        EXPECT_FALSE(gl().ReadPixels(none)) << "the renderer's own frame holds nothing of this one";
        ImageRgba window;
        const bool readable = WindowPixels(window);
        const std::filesystem::path file = PictureDir() / picture;
        std::filesystem::remove(file);
        EXPECT_TRUE(b.Screenshot(file.string()));
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_FALSE(gl().FrameInWindow());
        ImageRgba drawn;
        EXPECT_TRUE(gl().ReadPixels(drawn));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        if (!readable) return;
        ASSERT_EQ(window.width, drawn.width);
        ASSERT_EQ(window.height, drawn.height);
        // The window's rows are kept the other way up, so a pixel on an edge between two cubes may
        // fall to the other cube; nothing else differs.
        const int pixels = window.width * window.height;
        EXPECT_LT(Differing(window, drawn, 1), pixels / 200) << picture;
        EXPECT_LT(Differing(window, drawn, 40), pixels / 5000) << picture;
    };
    shownAndDrawn("window_play.png");
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    ASSERT_EQ(s.Do("button OnButtonBack"), "");
    ASSERT_EQ(s.Do("frames 9"), "");
    const float alpha = SettingController::Instance->CanvasGroup->alpha;
    ASSERT_GT(alpha, 0.1f);
    ASSERT_LT(alpha, 0.9f);
    shownAndDrawn("window_settings_fading.png");
}

}  // namespace
}  // namespace mw::testing
