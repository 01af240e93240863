// The browser backend: the page's canvas with a WebGL 2 context (OpenGL ES 3.0, drawn by the same GL
// renderer as the window backend), sized to the canvas's place on the page times the device pixel
// ratio (within the page's pixel budget); touch and mouse as the one pointer; the wheel; keys; a lost
// context given back; the page's safe area; the tab hidden and shown as
// the application's pause, the window's focus as its focus. The browser runs the frames (its
// animation frames), so Now() is the page's clock and WaitUntil() never blocks.
#pragma once

#include "platform/core/Backend.h"
#include "platform/sdl/SdlBackend.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mw {

class GlRenderer;

// The device pixel ratio the canvas is drawn at: the device's, at most `maxRatio`, and lower still
// where the canvas would have more than `maxPixels` (0: no such limit). Never under 0.25.
double DrawnPixelRatio(double deviceRatio, double cssWidth, double cssHeight, double maxRatio, double maxPixels);

class WebBackend final : public Backend {
public:
    // `canvas` is a CSS selector ("#canvas"). Null, with the reason in `error`, when the page has no
    // WebGL 2 or the renderer cannot run there. Antialiasing as on the desktop: multisampling unless the
    // browser draws WebGL in software (its real renderer's name, where the browser tells it), or as
    // `antialiasing` forces.
    static std::unique_ptr<WebBackend> Create(const std::string& canvas, std::string& error,
                                              SdlBackendOptions::Antialiasing antialiasing =
                                                  SdlBackendOptions::Antialiasing::Auto);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    const char* name() const override { return "web"; }
    void PollEvents(Scene& scene) override;
    void SetScripted(bool scripted) override { scripted_ = scripted; }
    void ReadScreen(Screen& screen) override;
    void Present(Scene& scene) override;
    double Now() override;
    // The browser paces the frames; blocking its thread would freeze the page.
    void WaitUntil(double seconds) override;
    bool Screenshot(const std::string& path) override;

    // Where a point of the input (drawable pixels, origin bottom left) is in the window, in CSS
    // pixels from its top left: what a touch there reports as its client position.
    glm::vec2 InputToCss(glm::vec2 input) const;

    // Called by the page's event handlers (public for them; they run between frames).
    enum class PointerKind { Down, Move, Up, Cancel };
    void Pointer(PointerKind kind, long long id, bool touch, double clientX, double clientY);
    void Key(const std::string& key, bool down);
    void Wheel(double notchesX, double notchesY);
    // The WebGL context lost (nothing is drawn, the game goes on) and given back (the renderer is
    // made again before the next frame is drawn).
    void ContextLost();
    void ContextRestored();
    int contextLosses() const { return contextLosses_; }
    int contextRestores() const { return contextRestores_; }
    void Hidden(bool hidden);
    void Focus(bool focused);

    // For the page's dump: the frames (counted from 1 by PollEvents) in which the last pointer press
    // and release reached the input (0 before the first), and whether the game is paused (tab hidden).
    long pressFrame() const { return pressFrame_; }
    long releaseFrame() const { return releaseFrame_; }
    bool applicationPaused() const { return paused_; }

    // Called after the scene has had a pause or focus change between frames (the program saves
    // what the game wrote on pause: a hidden tab gets no more frames).
    void SetAfterApplicationEvent(std::function<void()> hook) { afterApplicationEvent_ = std::move(hook); }

private:
    WebBackend() = default;
    glm::vec2 CssToInput(double clientX, double clientY) const;
    void RemakeRenderer();

    struct Event {
        enum Type { PointerDown, PointerMove, PointerUp, Scroll, KeyDown, KeyUp } type;
        glm::vec2 point{0};
        std::string key;
    };

    std::string canvas_;
    int context_ = 0;
    std::unique_ptr<GlRenderer> renderer_;
    std::vector<Event> events_;
    std::function<void()> afterApplicationEvent_;
    Scene* scene_ = nullptr;  // the scene of the last PollEvents, for pause and focus between frames
    bool scripted_ = false;
    bool paused_ = false;
    int samples_ = 1;
    bool lost_ = false, restored_ = false;
    int contextLosses_ = 0, contextRestores_ = 0;
    // The pointer: the first finger down until it lifts, or the mouse while a button is held.
    long long finger_ = -1;
    bool mouseHeld_ = false;
    long polls_ = 0, pressFrame_ = 0, releaseFrame_ = 0;
    // Canvas size in drawable pixels and CSS pixels, and its place in the window, as of the last
    // ReadScreen.
    int width_ = 1, height_ = 1;
    double cssWidth_ = 1, cssHeight_ = 1;
    double originX_ = 0, originY_ = 0;
};

}  // namespace mw
