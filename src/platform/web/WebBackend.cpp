// The page's canvas, its WebGL 2 context and its events.
#include "platform/web/WebBackend.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace mw {
namespace {

// The page's safe area as CSS pixels kept free at the left, top, right and bottom: the shell page
// holds an element padded by env(safe-area-inset-*), which the browser fills in for notched screens.
// clang-format off
EM_JS(void, ReadSafeAreaInsets, (double* out), {
    var probe = document.getElementById('safe-area');
    var s = probe ? getComputedStyle(probe) : null;
    var names = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'];
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = s ? (parseFloat(s[names[i]]) || 0) : 0;
});
// Where the canvas's top left is in the window's CSS pixels (events report client coordinates).
EM_JS(void, ReadCanvasOrigin, (const char* selector, double* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
});
// The page's budget for the canvas: the largest device pixel ratio it is drawn at, and the most
// pixels it may have (Module.pixelBudget = {maxRatio, maxPixels}; 0 or missing: no limit).
EM_JS(void, ReadPixelBudget, (double* out), {
    var b = Module.pixelBudget || {};
    HEAPF64[out >> 3] = Number(b.maxRatio) || 0;
    HEAPF64[(out >> 3) + 1] = Number(b.maxPixels) || 0;
});
// After a lost context comes back: the context's extensions are turned on again (they are lost with
// it), and the page hears of both (Module.onContextLost / onContextRestored, for its test).
EM_JS(void, ReenableExtensions, (int handle), {
    var context = GL.contexts[handle];
    if (!context) return;
    context.initExtensionsDone = false;
    GL.initExtensions(context);
});
EM_JS(void, TellPageContext, (int lost), {
    var hook = lost ? Module.onContextLost : Module.onContextRestored;
    if (hook) hook();
});
// clang-format on

// The key names the input knows, from a KeyboardEvent's key: "a", "space", "escape", "left", "f1".
std::string KeyName(const std::string& key) {
    if (key == " ") return "space";
    if (key == "Enter") return "return";
    std::string name = key.rfind("Arrow", 0) == 0 ? key.substr(5) : key;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

WebBackend* Self(void* data) { return static_cast<WebBackend*>(data); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    WebBackend::PointerKind kind = WebBackend::PointerKind::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = WebBackend::PointerKind::Down;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND) kind = WebBackend::PointerKind::Up;
    else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) kind = WebBackend::PointerKind::Cancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        Self(data)->Pointer(kind, t.identifier, true, static_cast<double>(t.clientX), static_cast<double>(t.clientY));
    }
    // Handled here: no scrolling, zooming, or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    WebBackend::PointerKind kind = WebBackend::PointerKind::Move;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) kind = WebBackend::PointerKind::Down;
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP) kind = WebBackend::PointerKind::Up;
    Self(data)->Pointer(kind, 0, false, static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    if (e->repeat && type == EMSCRIPTEN_EVENT_KEYDOWN) return EM_FALSE;
    Self(data)->Key(e->key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // The browser's own keys (reload, developer tools) keep working.
    return EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
    // In notches as the desktop counts them: y > 0 away from the user, x > 0 to the right. A page
    // reports pixels (about 100 a notch), lines (3 a notch) or pages.
    double perNotch = 100;
    if (e->deltaMode == DOM_DELTA_LINE) perNotch = 3;
    else if (e->deltaMode == DOM_DELTA_PAGE) perNotch = 1;
    Self(data)->Wheel(e->deltaX / perNotch, -e->deltaY / perNotch);
    return EM_TRUE;  // the page itself does not scroll
}

EM_BOOL OnContextLost(int, const void*, void* data) {
    Self(data)->ContextLost();
    return EM_TRUE;  // prevented: the browser may give the context back
}

EM_BOOL OnContextRestored(int, const void*, void* data) {
    Self(data)->ContextRestored();
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    Self(data)->Hidden(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    Self(data)->Focus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

// Sets (or, with on false, removes) the page's event handlers for the backend `self`.
void Listen(const char* canvas, void* self, bool on) {
    const auto touch = on ? OnTouch : nullptr;
    const auto mouse = on ? OnMouse : nullptr;
    const auto key = on ? OnKey : nullptr;
    const auto focus = on ? OnFocus : nullptr;
    emscripten_set_touchstart_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_mousedown_callback(canvas, self, EM_TRUE, mouse);
    emscripten_set_wheel_callback(canvas, self, EM_FALSE, on ? OnWheel : nullptr);
    emscripten_set_webglcontextlost_callback(canvas, self, EM_FALSE, on ? OnContextLost : nullptr);
    emscripten_set_webglcontextrestored_callback(canvas, self, EM_FALSE, on ? OnContextRestored : nullptr);
    // Moves and the release are followed on the whole page, so that a drag may leave the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, key);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, on ? OnVisibility : nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, focus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, focus);
}

}  // namespace

// clang-format off
// The name of the GPU (or software renderer) behind WebGL where the browser tells it, else WebGL's
// own renderer string; at most `size` bytes with the terminating zero.
EM_JS(void, WebGlRendererName, (char* out, int size), {
    var name = "";
    try {
        var info = GLctx.getExtension("WEBGL_debug_renderer_info");
        if (info) name = String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) || "");
        if (!name) name = String(GLctx.getParameter(GLctx.RENDERER) || "");
    } catch (e) {
    }
    stringToUTF8(name, out, size);
});
// clang-format on

std::unique_ptr<WebBackend> WebBackend::Create(const std::string& canvas, std::string& error,
                                               SdlBackendOptions::Antialiasing antialiasing) {
    std::unique_ptr<WebBackend> b(new WebBackend());
    b->canvas_ = canvas;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    // The renderer draws into its own (multisampled, where chosen) buffer and copies it to the canvas.
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.enableExtensionsByDefault = EM_TRUE;
    b->context_ = emscripten_webgl_create_context(canvas.c_str(), &attrs);
    if (b->context_ <= 0) {
        error = "this browser cannot make a WebGL 2 context on " + canvas;
        return nullptr;
    }
    emscripten_webgl_make_context_current(b->context_);
    Log::Info(std::string("web backend: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    char renderer[256] = {};
    WebGlRendererName(renderer, sizeof renderer);
    SdlBackendOptions choice;
    choice.antialiasing = antialiasing;
    const int samples = SdlBackend::ChosenSamples(choice, renderer);
    Log::Info(std::string("web backend: drawn by ") + renderer + "; antialiasing: " +
              (samples > 1 ? std::to_string(samples) + "x multisampling" : std::string("off")));
    b->samples_ = samples;
    b->renderer_ = std::make_unique<GlRenderer>(true, samples);
    if (!b->renderer_->ok()) {
        error = "the browser's WebGL 2 cannot run the game's shaders (see the log)";
        return nullptr;
    }

    Listen(b->canvas_.c_str(), b.get(), true);
    return b;
}

WebBackend::~WebBackend() {
    Listen(canvas_.c_str(), this, false);
    if (context_ > 0) emscripten_webgl_make_context_current(context_);
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

glm::vec2 WebBackend::CssToInput(double clientX, double clientY) const {
    const double x = clientX - originX_, y = clientY - originY_;
    const double sx = static_cast<double>(width_) / cssWidth_, sy = static_cast<double>(height_) / cssHeight_;
    return {static_cast<float>(x * sx), static_cast<float>(static_cast<double>(height_) - y * sy)};
}

glm::vec2 WebBackend::InputToCss(glm::vec2 input) const {
    const double sx = cssWidth_ / static_cast<double>(width_), sy = cssHeight_ / static_cast<double>(height_);
    return {static_cast<float>(originX_ + input.x * sx),
            static_cast<float>(originY_ + (static_cast<double>(height_) - input.y) * sy)};
}

void WebBackend::Pointer(PointerKind kind, long long id, bool touch, double clientX, double clientY) {
    if (scripted_) return;
    const glm::vec2 p = CssToInput(clientX, clientY);
    if (touch) {
        // The first finger down is the pointer until it lifts; other fingers are ignored.
        if (kind == PointerKind::Down) {
            if (finger_ >= 0 || mouseHeld_) return;
            finger_ = id;
            events_.push_back({Event::PointerDown, p, {}});
        } else if (id == finger_) {
            if (kind == PointerKind::Move) {
                events_.push_back({Event::PointerMove, p, {}});
            } else {
                finger_ = -1;
                events_.push_back({Event::PointerUp, p, {}});
            }
        }
        return;
    }
    if (finger_ >= 0) return;
    switch (kind) {
        case PointerKind::Down:
            mouseHeld_ = true;
            events_.push_back({Event::PointerDown, p, {}});
            break;
        case PointerKind::Move:
            events_.push_back({Event::PointerMove, p, {}});
            break;
        case PointerKind::Up:
        case PointerKind::Cancel:
            if (!mouseHeld_) break;
            mouseHeld_ = false;
            events_.push_back({Event::PointerUp, p, {}});
            break;
    }
}

void WebBackend::Wheel(double notchesX, double notchesY) {
    if (scripted_) return;
    Event e{Event::Scroll, {static_cast<float>(notchesX), static_cast<float>(notchesY)}, {}};
    events_.push_back(e);
}

void WebBackend::ContextLost() {
    if (lost_) return;
    lost_ = true;
    ++contextLosses_;
    Log::Info("web backend: the WebGL context was lost; the game goes on undrawn until it is back");
    TellPageContext(1);
}

void WebBackend::ContextRestored() { restored_ = true; }

// Every GL object died with the old context: the renderer (its shaders, buffers, textures, fonts
// and frame buffers) is made again from the content files, and draws the next frame whole.
void WebBackend::RemakeRenderer() {
    restored_ = false;
    lost_ = false;
    emscripten_webgl_make_context_current(context_);
    ReenableExtensions(context_);
    renderer_.reset();
    while (glGetError() != GL_NO_ERROR) {
    }
    renderer_ = std::make_unique<GlRenderer>(true, samples_);
    if (!renderer_->ok()) Log::Error("web backend: the renderer cannot be made again on the restored WebGL context");
    ++contextRestores_;
    Log::Info("web backend: the WebGL context is back; every GL object was made again");
    TellPageContext(0);
}

void WebBackend::Key(const std::string& key, bool down) {
    if (scripted_ || key.empty()) return;
    events_.push_back({down ? Event::KeyDown : Event::KeyUp, {}, KeyName(key)});
}

// Pause and focus reach the scene at once, between frames: a hidden tab gets no more frames, and
// the game must be able to save before the page may be closed.
void WebBackend::Hidden(bool hidden) {
    if (scripted_ || scene_ == nullptr || hidden == paused_) return;
    paused_ = hidden;
    if (hidden) {
        finger_ = -1;
        mouseHeld_ = false;
    }
    scene_->SendApplicationPause(hidden);
    if (afterApplicationEvent_) afterApplicationEvent_();
}

void WebBackend::Focus(bool focused) {
    if (scripted_ || scene_ == nullptr) return;
    if (!focused) {
        finger_ = -1;
        mouseHeld_ = false;
    }
    scene_->SendApplicationFocus(focused);
    if (afterApplicationEvent_) afterApplicationEvent_();
}

void WebBackend::PollEvents(Scene& scene) {
    scene_ = &scene;
    Input& input = scene.input();
    ++polls_;
    for (const Event& e : events_) {
        switch (e.type) {
            case Event::PointerDown:
                input.PointerDown(e.point);
                pressFrame_ = polls_;
                break;
            case Event::PointerMove: input.PointerMove(e.point); break;
            case Event::PointerUp:
                input.PointerUp(e.point);
                releaseFrame_ = polls_;
                break;
            case Event::Scroll: input.Scroll(e.point); break;
            case Event::KeyDown: input.KeyDown(e.key); break;
            case Event::KeyUp: input.KeyUp(e.key); break;
        }
    }
    events_.clear();
}

void WebBackend::ReadScreen(Screen& screen) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    double origin[2] = {0, 0};
    ReadCanvasOrigin(canvas_.c_str(), origin);
    originX_ = origin[0];
    originY_ = origin[1];
    cssWidth_ = std::max(cssW, 1.0);
    cssHeight_ = std::max(cssH, 1.0);
    double budget[2] = {0, 0};
    ReadPixelBudget(budget);
    const double ratio = DrawnPixelRatio(emscripten_get_device_pixel_ratio(), cssWidth_, cssHeight_, budget[0], budget[1]);
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
        width_ = w;
        height_ = h;
    }
    screen.SetSize(w, h);
    double inset[4] = {0, 0, 0, 0};  // left, top, right, bottom in CSS pixels
    ReadSafeAreaInsets(inset);
    const auto px = [ratio](double css) { return static_cast<float>(css * ratio); };
    screen.safeArea = SdlBackend::SafeAreaOf(w, h, {px(inset[0]), px(inset[1]), px(inset[2]), px(inset[3])});
    // A CSS pixel is a phone's density-independent pixel, 1/160 inch.
    screen.dpi = static_cast<float>(160.0 * ratio);
}

void WebBackend::Present(Scene& scene) {
    if (restored_) RemakeRenderer();
    if (lost_ || emscripten_is_webgl_context_lost(context_)) return;
    emscripten_webgl_make_context_current(context_);
    Camera* camera = Camera::main(scene);
    if (!camera) LogUnsupportedOnce("drawing without a main camera");
    renderer_->Draw(scene, camera, width_, height_);
}

double DrawnPixelRatio(double deviceRatio, double cssWidth, double cssHeight, double maxRatio, double maxPixels) {
    double ratio = std::max(deviceRatio, 0.25);
    if (maxRatio > 0) ratio = std::min(ratio, maxRatio);
    const double area = std::max(cssWidth, 1.0) * std::max(cssHeight, 1.0);
    if (maxPixels > 0 && area * ratio * ratio > maxPixels) ratio = std::max(std::sqrt(maxPixels / area), 0.25);
    return ratio;
}

double WebBackend::Now() { return emscripten_get_now() / 1000.0; }

void WebBackend::WaitUntil(double) { LogUnsupportedOnce("waiting (the browser paces the frames)"); }

bool WebBackend::Screenshot(const std::string& path) { return !lost_ && renderer_->Screenshot(path); }

}  // namespace mw
