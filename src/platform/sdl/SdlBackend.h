// The window backend: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3.0 where that is
// what there is), mouse and touch as the one pointer, keys, the application events, and the GL
// renderer drawing each frame. With SDL_VIDEODRIVER=offscreen the same code runs without a display
// on Mesa's software renderer, for render tests and screenshots.
#pragma once

#include "platform/core/Backend.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

namespace mw {

class GlRenderer;
class Input;

struct SdlBackendOptions {
    int width = 540;   // window size in points; the drawable may be larger on high-DPI screens
    int height = 960;
    bool fullscreen = false;
    // Pixels kept free at the left, top, right and bottom, to try a notch on a desktop.
    glm::vec4 safeAreaInset{0, 0, 0, 0};
    std::string title = "Marlowin";
    bool vsync = true;
    // Smoothing of the world's edges. Auto multisamples where the GL runs on a graphics chip and
    // leaves it off on a software renderer (Mesa's llvmpipe and the like), where the multisampled
    // frame costs several times the plain one; On and Off force either way.
    enum class Antialiasing { Auto, On, Off };
    Antialiasing antialiasing = Antialiasing::Auto;
    // The choice named by `--antialiasing` ("on", "off"; anything else is Auto).
    static Antialiasing AntialiasingNamed(std::string_view name) {
        return name == "on" ? Antialiasing::On : name == "off" ? Antialiasing::Off : Antialiasing::Auto;
    }
    // The multisampling asked for when it is on (the GL may have less).
    int samples = 4;
};

class SdlBackend final : public Backend {
public:
    // Null, with a reason in `error`, when there is no video device or no GL context can be made.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options, std::string& error);
    // Whether the GL_RENDERER string names a renderer that runs on the processor.
    static bool IsSoftwareRenderer(std::string_view glRenderer);
    // The samples a frame is drawn with: `options.samples` or none, as `options.antialiasing` says.
    static int ChosenSamples(const SdlBackendOptions& options, std::string_view glRenderer);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* name() const override { return "sdl"; }
    void PollEvents(Scene& scene) override;
    void ReadScreen(Screen& screen) override;
    // Draws and shows the frame whatever it looks like.
    void Present(Scene& scene) override;
    bool PresentIfChanged(Scene& scene) override;
    // Frames shown so far.
    long presents() const { return presents_; }
    double Now() override;
    void WaitUntil(double seconds) override;
    // The last frame shown; a frame that went straight into the window is drawn again from the
    // scene last presented (which must still be there).
    bool Screenshot(const std::string& path) override;

    // A scripted run takes its input from the script alone: the mouse, touch and keys of the
    // window, and its pause and focus changes, are dropped; closing the window still quits.
    void SetScripted(bool scripted) override { scripted_ = scripted; }
    bool Dormant() const override { return paused_ && !scripted_; }
    void WaitForEvent(double maxSeconds) override;

    // One SDL event as PollEvents handles it (tests push synthetic ones through this).
    void HandleEvent(Scene& scene, const SDL_Event& event);

    GlRenderer& renderer() { return *renderer_; }
    // "OpenGL 3.3 core" or "OpenGL ES 3.0", and the GL's own renderer string.
    const std::string& contextDescription() const { return contextDescription_; }
    SDL_Window* window() const { return window_; }

    // The safe area of a drawable of w x h pixels with `inset` (left, top, right, bottom) kept
    // free: x, y, width, height from the bottom left, never outside the drawable.
    static glm::vec4 SafeAreaOf(int w, int h, const glm::vec4& inset);

    // Makes this backend's GL context the current one (there may be several in tests).
    void MakeCurrent();

    // Drawable pixels per window point.
    float PixelScaleX() const;
    float PixelScaleY() const;

private:
    SdlBackend() = default;
    // Window points to the play area's pixels (origin at its bottom left).
    glm::vec2 PointerPixels(int x, int y) const;
    glm::vec2 ToPlayArea(glm::vec2 drawable) const;
    bool InPlayArea(glm::vec2 p) const;
    void DrawableSize(int& w, int& h) const;
    // The parts of HandleEvent: the application's pause (sent once per change), the window's
    // events, and the mouse's and the fingers' (the first finger down is the pointer).
    void SetPaused(Scene& scene, bool paused);
    void HandleWindowEvent(Scene& scene, const SDL_WindowEvent& e);
    void HandleMouseEvent(Input& input, const SDL_Event& e);
    void HandleFingerEvent(Input& input, const SDL_TouchFingerEvent& e);

    SdlBackendOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    Scene* shown_ = nullptr;  // the scene of the last Present
    std::string contextDescription_;
    bool paused_ = false;
    bool scripted_ = false;
    static bool IsCloseRequest(const SDL_Event& e);
    bool pointerHeld_ = false;
    long long touchFinger_ = -1;  // the finger that is the pointer, -1 for none
    Uint64 start_ = 0;
    bool ownsSdl_ = false;
    long presents_ = 0;
};

}  // namespace mw
