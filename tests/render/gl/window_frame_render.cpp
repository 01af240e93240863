// A plain frame is drawn straight into the window (into its column between bands in a wide one): the
// picture shown is the one the renderer draws into its own frame (the interface's fading layer
// included), and a screenshot after it is shown draws the scene again.
#include "PlaySceneDraw.h"

#include "platform/sdl/SdlBackend.h"
#include "screens/SettingController.h"
#include "platform/ui/CanvasGroup.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

class WindowFrameTest : public PlaySceneDrawTest {
protected:
    // The pixels of the window's play area, rows top first, as ReadPixels gives them (the offscreen
    // window keeps its one buffer after it is shown; a double-buffered one has nothing to read then).
    static bool WindowPixels(ImageRgba& out) {
        GLint doubleBuffered = 0;
        glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
        if (doubleBuffered) return false;
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(backend().window(), &dw, &dh);
        const PlayArea area = PlayAreaIn(dw, dh);
        const int w = area.width, h = area.height;
        std::vector<std::uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(area.x, area.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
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
    // Shows the session's scene in the window, takes a screenshot (the scene drawn again) and
    // compares the two. In a column between bands the frame's pixels pair up for their derivatives
    // (text and shape edges, a picture's mipmap level) one pixel apart from the frame buffer's
    // pairs, so there edges may differ a little more.
    static void ShownAndDrawn(PlaySession& s, const std::string& picture) {
        SdlBackend& b = backend();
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
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(b.window(), &dw, &dh);
        const bool column = PlayAreaIn(dw, dh).width != dw;
        // The window's rows are kept the other way up, so a pixel on an edge between two cubes may
        // fall to the other cube; nothing else differs.
        const int pixels = window.width * window.height;
        EXPECT_LT(Differing(window, drawn, 1), column ? pixels / 10 : pixels / 200) << picture;
        EXPECT_LT(Differing(window, drawn, 40), column ? pixels / 200 : pixels / 5000) << picture;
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

// A 9:16 window is all play area; a wider one shows the play area as a column between bands.
class WindowFrameSizes : public WindowFrameTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        WindowFrameTest::SetUp();
        if (IsSkipped()) return;
        const auto [width, height] = GetParam();
        SDL_SetWindowSize(backend().window(), width, height);
        SDL_GL_GetDrawableSize(backend().window(), &w, &h);
        if (w != width || h != height) GTEST_SKIP() << "this video driver does not give the window its size";
    }
    std::string Size() const { return std::to_string(w) + "x" + std::to_string(h); }
    // A returning player on `level` in a window of this size (`seenLevels`: the level list's first
    // visit is behind them); kept to the end of the test.
    PlaySession* Returning(int level, bool seenLevels = false) {
        session = std::make_unique<PlaySession>(
            data.path(),
            [level, seenLevels](PrefStore& p) {
                p.SetInt("CurrentLevel", level);
                p.SetInt("Tutorial", 1);
                if (seenLevels) p.SetInt("FirstTimeLevel", 1);
            },
            std::pair{w, h});
        return session.get();
    }
    int w = 0, h = 0;
    SceneDataFolder data;
    std::unique_ptr<PlaySession> session;  // goes before its folder
};

// The play screen, then the settings popup half way through its fade-out (drawn through the
// interface's fading layer), then the bands beside a column.
TEST_P(WindowFrameSizes, TheWindowShowsTheFrameTheRendererDrawsAndAScreenshotDrawsItAgain) {
    PlaySession& s = *Returning(215);
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("frames 30"), "");
    ShownAndDrawn(s, "window_play_" + Size() + ".png");
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    ASSERT_EQ(s.Do("button OnButtonBack"), "");
    ASSERT_EQ(s.Do("frames 9"), "");
    const float alpha = SettingController::Instance->CanvasGroup->alpha;
    ASSERT_GT(alpha, 0.1f);
    ASSERT_LT(alpha, 0.9f);
    ShownAndDrawn(s, "window_settings_fading_" + Size() + ".png");
    if (PlayAreaIn(w, h).width == w) return;
    // The bands: the background's colour, darker, on either side.
    std::uint8_t band[4] = {}, inside[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(20, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, band);
    glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    const glm::vec4 expected = Camera::main(s.scene)->backgroundColor * 0.55f;
    EXPECT_NEAR(band[2], expected.b * 255, 3) << "the band's shade";
    EXPECT_NE(std::vector<int>(band, band + 3), std::vector<int>(inside, inside + 3));
}

// The level selection's pages are cut by their view (a scissor): in the column it is the column's.
TEST_P(WindowFrameSizes, AMaskedListIsCutWhereTheRendererCutsIt) {
    PlaySession& s = *Returning(12, true);
    ASSERT_EQ(s.Do("frames 60"), "");
    ASSERT_EQ(s.Do("button OnButtonLevels"), "");
    ASSERT_EQ(s.Do("frames 40"), "");
    ASSERT_TRUE(s.PopupShown("PopupLevel"));
    ShownAndDrawn(s, "window_levels_" + Size() + ".png");
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowFrameSizes, ::testing::Values(std::pair{540, 960}, std::pair{540, 480}));
}  // namespace
}  // namespace mw::testing
