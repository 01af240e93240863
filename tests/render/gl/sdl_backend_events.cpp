// The window backend's events as the game sees them: mouse and touch as the one pointer in pixels
// from the bottom left, keys by lower-case name, minimise and focus as application events, the
// close button as a quit request, and the screen's safe area.
#include "GlFixture.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/core/SceneObject.h"

#include <cstdio>
#include <cstdlib>

namespace mw::testing {
namespace {

struct AppEvents : Behaviour {
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};

class SdlBackendEventsTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        events = scene.CreateObject("Watcher")->AddComponent<AppEvents>();
        scene.FlushNewBehaviours();
        backend().ReadScreen(scene.screen());
    }
    void Send(const SDL_Event& e) { backend().HandleEvent(scene, e); }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    Scene scene;
    AppEvents* events = nullptr;
};

TEST_F(SdlBackendEventsTest, MouseIsThePointerInPixelsFromTheBottomLeft) {
    const float sx = backend().PixelScaleX(), sy = backend().PixelScaleY();
    const float h = static_cast<float>(scene.screen().height);
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    EXPECT_TRUE(scene.input().GetMouseButtonDown(0));
    EXPECT_EQ(scene.input().mousePosition(), glm::vec2(100 * sx, h - 200 * sy));
    Send(Mouse(SDL_MOUSEMOTION, 110, 190));
    EXPECT_EQ(scene.input().mousePosition(), glm::vec2(110 * sx, h - 190 * sy));
    Send(Mouse(SDL_MOUSEBUTTONUP, 110, 190));
    EXPECT_TRUE(scene.input().GetMouseButtonUp(0));
    EXPECT_FALSE(scene.input().GetMouseButton(0));

    // A right click is no press; mouse events SDL made from touches do not count twice.
    scene.input().EndFrame();
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    right.button.button = SDL_BUTTON_RIGHT;
    Send(right);
    SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Send(synthetic);
    EXPECT_FALSE(scene.input().GetMouseButtonDown(0));
}

TEST_F(SdlBackendEventsTest, FirstFingerIsThePointerOthersAreIgnored) {
    const glm::vec2 size(scene.screen().width, scene.screen().height);
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    EXPECT_TRUE(scene.input().GetMouseButtonDown(0));
    EXPECT_EQ(scene.input().mousePosition(), glm::vec2(0.5f, 0.75f) * size);
    Send(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    Send(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    EXPECT_EQ(scene.input().mousePosition(), glm::vec2(0.5f, 0.75f) * size);
    Send(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    EXPECT_TRUE(scene.input().GetMouseButton(0));
    Send(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    EXPECT_EQ(scene.input().mousePosition(), glm::vec2(0.25f, 0.5f) * size);
    Send(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    EXPECT_FALSE(scene.input().GetMouseButton(0));
}

TEST_F(SdlBackendEventsTest, KeysByLowerCaseNameWithoutRepeats) {
    const std::pair<SDL_Keycode, const char*> keys[] = {
        {SDLK_SPACE, "space"}, {SDLK_a, "a"},       {SDLK_7, "7"},         {SDLK_ESCAPE, "escape"},
        {SDLK_RETURN, "return"}, {SDLK_LEFT, "left"}, {SDLK_BACKSPACE, "backspace"}, {SDLK_F5, "f5"},
    };
    for (const auto& [code, name] : keys) {
        Send(Key(SDL_KEYDOWN, code));
        EXPECT_TRUE(scene.input().GetKeyDown(name)) << name;
        scene.input().EndFrame();
        Send(Key(SDL_KEYDOWN, code, true));
        EXPECT_FALSE(scene.input().GetKeyDown(name)) << name << " repeated";
        Send(Key(SDL_KEYUP, code));
        EXPECT_TRUE(scene.input().GetKeyUp(name)) << name;
        scene.input().EndFrame();
    }
}

TEST_F(SdlBackendEventsTest, WindowEventsBecomeApplicationEvents) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));  // once is enough
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    Send(Window(SDL_WINDOWEVENT_RESTORED));  // not paused: nothing to resume
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(scene.input().GetMouseButton(0));  // the release will never come
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(events->seen, (std::vector<std::string>{"pause", "resume", "blur", "focus"}));
    EXPECT_FALSE(scene.quitRequested());
    Send(Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(scene.quitRequested());
}

// Minimised or hidden, the window is dormant: the frame loop draws nothing and waits for events.
TEST_F(SdlBackendEventsTest, AMinimisedOrHiddenWindowIsDormantUntilItComesBack) {
    EXPECT_FALSE(backend().Dormant());
    for (const auto& [away, back] : {std::pair{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                     std::pair{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
        Send(Window(static_cast<Uint8>(away)));
        EXPECT_TRUE(backend().Dormant());
        Send(Window(static_cast<Uint8>(back)));
        EXPECT_FALSE(backend().Dormant());
    }
    EXPECT_EQ(events->seen, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
}

// A scripted run in a window: the script is the only input, so a stray mouse, key or focus change
// in the window cannot change what it plays; closing the window still ends it.
TEST_F(SdlBackendEventsTest, AScriptedRunIgnoresTheDevicesButNotTheCloseButton) {
    backend().SetScripted(true);
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(scene.input().GetMouseButton(0));
    EXPECT_FALSE(scene.input().GetKey("space"));
    EXPECT_TRUE(events->seen.empty());
    EXPECT_FALSE(scene.quitRequested());
    Send(Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(scene.quitRequested());
    backend().SetScripted(false);
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    EXPECT_TRUE(scene.input().GetMouseButton(0)) << "an unscripted run takes the mouse again";
}

TEST_F(SdlBackendEventsTest, ScreenIsTheDrawableWithTheSafeAreaInset) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(backend().window(), &w, &h);
    EXPECT_EQ(scene.screen().width, w);
    EXPECT_EQ(scene.screen().height, h);
    EXPECT_EQ(scene.screen().safeArea, glm::vec4(0, 0, w, h));

    // A notch: left, top, right, bottom kept free; too large an inset leaves an empty area.
    EXPECT_EQ(SdlBackend::SafeAreaOf(540, 960, {10, 60, 20, 30}), glm::vec4(10, 30, 510, 870));
    EXPECT_EQ(SdlBackend::SafeAreaOf(540, 960, {600, 0, 50, 1000}), glm::vec4(540, 960, 0, 0));
}

// A window wider than 9:16 shows the game in a centred portrait column: the scene's screen is the
// column, pointer positions are the column's pixels, a press on a band reaches nothing, and the
// bands are drawn in a darker shade of the background.
TEST_F(SdlBackendEventsTest, AWideWindowShowsTheGameInAPortraitColumnWithBands) {
    SDL_SetWindowSize(backend().window(), 800, 600);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(backend().window(), &w, &h);
    if (w != 800 || h != 600) GTEST_SKIP() << "this video driver does not resize its window";
    backend().ReadScreen(scene.screen());
    EXPECT_EQ(scene.screen().width, 337);
    EXPECT_EQ(scene.screen().height, 600);
    EXPECT_EQ(PlayAreaIn(540, 960).width, 540) << "a 9:16 window keeps every pixel";
    EXPECT_EQ(PlayAreaIn(540, 1170).width, 540) << "a taller one too";

    Send(Mouse(SDL_MOUSEBUTTONDOWN, 40, 300));  // on the left band
    EXPECT_FALSE(scene.input().GetMouseButtonDown(0));
    Send(Mouse(SDL_MOUSEBUTTONUP, 40, 300));
    EXPECT_FALSE(scene.input().GetMouseButtonUp(0));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 400, 100));
    EXPECT_TRUE(scene.input().GetMouseButtonDown(0));
    EXPECT_EQ(scene.input().mousePosition(), glm::vec2(400 - 231, 500));

    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0.8f, 0.8f, 1.0f, 1.0f};
    scene.FlushNewBehaviours();
    backend().Present(scene);
    std::uint8_t band[4] = {}, inside[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(40, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, band);
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    EXPECT_NEAR(band[2], 0.55 * 255, 3) << "the band's shade";
    EXPECT_GT(inside[2], band[2] + 60) << "the game's background inside the column";
}

}  // namespace
}  // namespace mw::testing

namespace mw::testing {
namespace {

// Where no GL context can be made (SDL's dummy video has none), creating the backend fails with
// a message that points to the headless mode. Run in a fresh process: SDL's video must not have
// been started with another driver.
TEST(SdlBackendWithoutGlTest, SaysToRunHeadless) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            std::string error;
            const auto backend = SdlBackend::Create(SdlBackendOptions{}, error);
            std::fprintf(stderr, "%s\n", error.c_str());
            std::_Exit(backend ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "run with --headless");
}

// Multisampling where the GL is a graphics chip, none on a software renderer, unless forced.
TEST(SdlBackendAntialiasing, IsChosenByTheRendererUnlessForced) {
    using AA = SdlBackendOptions::Antialiasing;
    struct Case {
        AA mode;
        const char* renderer;
        int samples;
    };
    const Case cases[] = {
        {AA::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
        {AA::Auto, "softpipe", 0},
        {AA::Auto, "Google SwiftShader", 0},
        // What headless chromium's WebGL names as its real renderer.
        {AA::Auto, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", 0},
        {AA::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
        {AA::Auto, "Adreno (TM) 640", 4},
        {AA::On, "llvmpipe (LLVM 15.0.6, 256 bits)", 4},
        {AA::Off, "Adreno (TM) 640", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        SdlBackendOptions options;
        options.antialiasing = c.mode;
        EXPECT_EQ(SdlBackend::ChosenSamples(options, c.renderer), c.samples);
    }
    // The command line's names for the choice.
    EXPECT_EQ(SdlBackendOptions::AntialiasingNamed("on"), AA::On);
    EXPECT_EQ(SdlBackendOptions::AntialiasingNamed("off"), AA::Off);
    EXPECT_EQ(SdlBackendOptions::AntialiasingNamed("auto"), AA::Auto);
    EXPECT_EQ(SdlBackendOptions::AntialiasingNamed(""), AA::Auto);
}

}  // namespace
}  // namespace mw::testing
