// The user-interface pass: every visible image and label of every root canvas, in canvas order and
// then hierarchy order, each with its canvas groups' alpha, drawn after the world. A canvas seen
// through a camera is a plane in the world, so objects in front of it stay in front.
#pragma once

#include "platform/sdl/GlRenderer.h"
#include "platform/ui/TextLayout.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace mw {

class Canvas;
class CanvasGroup;
class GlFont;
class Image;
class Scene;
class Text;
class Transform;
struct ClipWindow;

class UiPass {
public:
    explicit UiPass(GlRenderer& renderer);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void Draw(Scene& scene, int width, int height);

    // The font of a label's name ("" for the game's own), loaded on first use.
    GlFont* FontFor(Scene& scene, const std::string& name);

private:
    // `window`: what shows of t's rectangle below a mask, in t's space.
    void Walk(Scene& scene, const Transform* t, const ClipWindow& window);
    void AddImage(Scene& scene, const Image& image);
    void AddText(Scene& scene, const Text& text);
    void Push(QuadShape shape, GLuint texture, const GpuInstance& instance);
    void FlushCanvas(const glm::mat4& viewProj, bool depthTest);
    // Draws what is batched so far, so that a mask's scissor can change between batches.
    void FlushPending();
    void ApplyScissor();
    // Draws what went into the fading layer, gives the group its alpha back and puts the layer on
    // the frame with it.
    void PutLayer(CanvasGroup* group, float alpha);

    GlRenderer& renderer_;
    std::vector<GpuInstance> instances_;
    std::vector<GlRenderer::QuadBatch> batches_;
    std::unordered_map<std::string, std::unique_ptr<GlFont>> fonts_;
    std::vector<char32_t> codepoints_;
    std::vector<TextLine> lines_;
    std::string defaultFontName_;
    std::vector<Canvas*> roots_;

    // The canvas being drawn and the screen pixels a mask lets through (off: all of them).
    const Canvas* canvas_ = nullptr;
    glm::mat4 viewProj_{1.0f};
    bool depthTest_ = false;
    bool layered_ = false;  // drawing into the fading layer
    int width_ = 0, height_ = 0;
    struct Scissor {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
    };
    Scissor scissor_;
};

}  // namespace mw
