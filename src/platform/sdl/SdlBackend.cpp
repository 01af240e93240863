// SDL window, GL context and events.
#include "platform/sdl/SdlBackend.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/services/SdlSubsystems.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>

namespace mw {
namespace {

// Lower-case key names as the input expects them ("a", "space", "escape", "left", "f1", ...). SDL's
// own names are these words capitalised, so lower-casing them gives the names for every key.
std::string KeyName(SDL_Keycode key) {
    // A phone's back button is the game's Escape.
    if (key == SDLK_AC_BACK) return "escape";
    // A key SDL has no name for gives an empty string, which is passed on as it is.
    std::string name = SDL_GetKeyName(key);
    // tolower is undefined for negative values, and the bytes of a non-ASCII name can be negative
    // as plain char, hence the cast.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// SDL reads these attributes when the context is created, so each try sets all three again;
// otherwise the ES try would still ask for the core profile.
bool TryContext(SDL_Window* window, bool es, SDL_GLContext& context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->options_ = options;
    // Touch is the pointer; SDL's mouse events made from touches would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "1");
    // Under the process's SDL lock: the scene is being built on another thread meanwhile.
    if (StartSdlSubsystems(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video (") + SDL_GetError() + "); run with --headless to play without a window";
        return nullptr;
    }
    b->ownsSdl_ = true;
    b->start_ = SDL_GetPerformanceCounter();

    // The renderer draws into its own multisampled buffer, so the window needs none.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!b->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); run with --headless to play without a window";
        return nullptr;
    }
    bool es = false;
    if (!TryContext(b->window_, false, b->context_)) {
        const std::string desktopError = SDL_GetError();
        es = true;
        if (!TryContext(b->window_, true, b->context_)) {
            error = "cannot create an OpenGL 3.3 or OpenGL ES 3.0 context (" + desktopError + "; " + SDL_GetError() +
                    "); run with --headless to play without drawing";
            return nullptr;
        }
    }
    SDL_GL_MakeCurrent(b->window_, b->context_);
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        b->LogUnsupportedOnce("vertical sync");
    b->contextDescription_ = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " on " +
                             reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("sdl backend: " + b->contextDescription_ + " (" + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ")");

    const int samples = ChosenSamples(options, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    Log::Info(samples > 1 ? "antialiasing: " + std::to_string(samples) + "x multisampling"
                          : std::string("antialiasing: off (the interface's shapes and text smooth their own edges)"));
    b->renderer_ = std::make_unique<GlRenderer>(es, samples);
    if (!b->renderer_->ok()) {
        error = "the OpenGL context cannot run the game's shaders (see the log); run with --headless to play without drawing";
        return nullptr;
    }
    b->renderer_->SetDrawIntoWindow(true);
    // The window keeps the frame it was last given: an unchanged one need not be drawn again.
    b->renderer_->SetSkipUnchanged(true);
    return b;
}

// A case-sensitive search for part of the name, since drivers add details to it: "llvmpipe (LLVM,
// 256 bits)" matches. A name not listed counts as a graphics chip.
bool SdlBackend::IsSoftwareRenderer(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

// With samples = 4, Auto gives 0 on "llvmpipe" and 4 on a name not in the list above; On gives 4
// on both, as it returns before the name is looked at.
int SdlBackend::ChosenSamples(const SdlBackendOptions& options, std::string_view glRenderer) {
    switch (options.antialiasing) {
        case SdlBackendOptions::Antialiasing::On: return options.samples;
        case SdlBackendOptions::Antialiasing::Off: return 0;
        case SdlBackendOptions::Antialiasing::Auto: break;
    }
    return IsSoftwareRenderer(glRenderer) ? 0 : options.samples;
}

// Does nothing before a context exists, and skips the switch when the context is already current.
void SdlBackend::MakeCurrent() {
    if (context_ && SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

SdlBackend::~SdlBackend() {
    // GL objects go while their context is current.
    if (renderer_) MakeCurrent();
    // Taken down in the reverse order of Create: the renderer, its context, the window, then SDL's
    // subsystems. Each step is tested because Create may have stopped halfway.
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsSdl_) StopSdlSubsystems(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

// A window 540 points wide with a drawable of 1080 pixels gives 2. A window of no width gives 1
// rather than a division by zero.
float SdlBackend::PixelScaleX() const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    DrawableSize(dw, dh);
    return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

float SdlBackend::PixelScaleY() const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    DrawableSize(dw, dh);
    return wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
}

// SDL counts y down from the top, the game up from the bottom. At 2 pixels a point in a drawable
// 1920 high, y = 100 becomes 1920 - 200 = 1720, before the play area's corner is taken off.
glm::vec2 SdlBackend::PointerPixels(int x, int y) const {
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    return ToPlayArea({static_cast<float>(x) * PixelScaleX(), static_cast<float>(dh) - static_cast<float>(y) * PixelScaleY()});
}

// With the play area's corner at (200, 0), the drawable's point (300, 50) becomes (100, 50).
// Points on a band beside it come out negative or beyond its size, which is what InPlayArea tests.
// The area is worked out anew on each call, so a resized window needs no update here.
glm::vec2 SdlBackend::ToPlayArea(glm::vec2 drawable) const {
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    const PlayArea area = PlayAreaIn(dw, dh);
    return drawable - glm::vec2(static_cast<float>(area.x), static_cast<float>(area.y));
}

// Takes a point already passed through ToPlayArea. The far edges count as inside.
bool SdlBackend::InPlayArea(glm::vec2 p) const {
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    const PlayArea area = PlayAreaIn(dw, dh);
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(area.width) && p.y <= static_cast<float>(area.height);
}

// A request to end the program: the only window event a scripted run takes from the window.
bool SdlBackend::IsCloseRequest(const SDL_Event& e) {
    // Closing the last window can bring both its close event and SDL_QUIT, so one click may ask
    // the scene to quit twice.
    return e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING ||
           (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
}

void SdlBackend::PollEvents(Scene& scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(scene, e);
}

void SdlBackend::SetPaused(Scene& scene, bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    scene.SendApplicationPause(paused);
}

void SdlBackend::HandleWindowEvent(Scene& scene, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetPaused(scene, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: SetPaused(scene, false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: scene.SendApplicationFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointerHeld_ = false;
            touchFinger_ = -1;
            scene.SendApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_CLOSE: scene.RequestQuit(); break;
        default: break;
    }
}

void SdlBackend::HandleMouseEvent(Input& input, const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // A press on a band beside the game is nobody's.
            if (!InPlayArea(PointerPixels(e.button.x, e.button.y))) break;
            pointerHeld_ = true;
            input.PointerDown(PointerPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.Scroll({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || touchFinger_ >= 0) break;
            input.PointerMove(PointerPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointerHeld_) break;
            pointerHeld_ = false;
            input.PointerUp(PointerPixels(e.button.x, e.button.y));
            break;
        default: break;
    }
}

void SdlBackend::HandleFingerEvent(Input& input, const SDL_TouchFingerEvent& e) {
    // The first finger down is the pointer until it lifts; others are ignored.
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    const glm::vec2 p = ToPlayArea({e.x * static_cast<float>(dw), (1.0f - e.y) * static_cast<float>(dh)});
    const long long finger = static_cast<long long>(e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        if (touchFinger_ >= 0 || pointerHeld_ || !InPlayArea(p)) return;
        touchFinger_ = finger;
        input.PointerDown(p);
    } else if (finger == touchFinger_) {
        if (e.type == SDL_FINGERMOTION) {
            input.PointerMove(p);
        } else {
            touchFinger_ = -1;
            input.PointerUp(p);
        }
    }
}

void SdlBackend::HandleEvent(Scene& scene, const SDL_Event& e) {
    Input& input = scene.input();
    // The window may have lost what it showed: the next frame is drawn whatever it looks like.
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: renderer_->RedrawNext(); break;
            default: break;
        }
    }
    if (scripted_ && !IsCloseRequest(e)) return;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: scene.RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(scene, true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(scene, false); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(scene, e.window); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP: HandleMouseEvent(input, e); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFingerEvent(input, e.tfinger); break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) input.KeyDown(KeyName(e.key.keysym.sym));
            break;
        case SDL_KEYUP: input.KeyUp(KeyName(e.key.keysym.sym)); break;
        default: break;
    }
}

void SdlBackend::ReadScreen(Screen& screen) {
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    const PlayArea area = PlayAreaIn(dw, dh);
    // The screen is the play area, not the whole drawable, so its size agrees with the pointer
    // positions from ToPlayArea.
    const int w = area.width, h = area.height;
    screen.SetSize(w, h);
    screen.safeArea = SafeAreaInColumn(area, dw, dh, options_.safeAreaInset);
    // SDL_GetWindowDisplayIndex is negative on failure, and the first display is asked then. If
    // the density is unknown or zero, `screen.dpi` keeps the value it had.
    float ddpi = 0;
    if (SDL_GetDisplayDPI(std::max(SDL_GetWindowDisplayIndex(window_), 0), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        screen.dpi = ddpi;
}

glm::vec4 SdlBackend::SafeAreaOf(int w, int h, const glm::vec4& inset) { return SafeAreaInside(w, h, inset); }

void SdlBackend::Present(Scene& scene) {
    renderer_->RedrawNext();
    PresentIfChanged(scene);
}

bool SdlBackend::PresentIfChanged(Scene& scene) {
    MakeCurrent();
    int w = 0, h = 0;
    DrawableSize(w, h);
    Camera* camera = Camera::main(scene);
    if (!camera) LogUnsupportedOnce("drawing without a main camera");
    // A new scene is drawn whatever the last one showed.
    if (shown_ != &scene) renderer_->RedrawNext();
    if (!renderer_->Draw(scene, camera, w, h)) return false;
    shown_ = &scene;
    SDL_GL_SwapWindow(window_);
    ++presents_;
    return true;
}

// Seconds since Create. The counters are subtracted as integers first, so no precision is lost to
// a large starting value.
double SdlBackend::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The wait is cut to whole milliseconds: 0.0005 becomes 0 and returns at once, as does a negative
// time.
void SdlBackend::WaitForEvent(double maxSeconds) {
    // The event stays queued for the next PollEvents.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max(0.0, maxSeconds) * 1000));
}

void SdlBackend::WaitUntil(double seconds) {
    while (true) {
        // Measured anew each round, since SDL_Delay may sleep longer than asked. With 0.010 left
        // it sleeps 9 ms, then gives up its time slice with SDL_Delay(0) until the rest has
        // passed. A time already past returns at once.
        const double left = seconds - Now();
        if (left <= 0) return;
        // Sleep most of the way, then let the last millisecond pass by polling.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        else SDL_Delay(0);
    }
}

bool SdlBackend::Screenshot(const std::string& path) {
    // A frame drawn straight into the window cannot be read back once shown: the scene is drawn
    // again, as it stands, into the renderer's own frame.
    if (renderer_->FrameInWindow() && shown_) {
        // Another backend's context may be current, and the redraw has to go to this one.
        MakeCurrent();
        if (Camera* camera = Camera::main(*shown_)) renderer_->Render(*shown_, *camera);
    }
    // With no redraw, because the frame was not in the window, nothing was presented yet or the
    // scene has no main camera, the renderer is asked for whatever frame it has.
    return renderer_->Screenshot(path);
}

}  // namespace mw
