// The user-interface pass: every visible image and label of every root canvas, in canvas order and
// then hierarchy order, each with its canvas groups' alpha, drawn after the world. A canvas seen
// through a camera is a plane in the world, so objects in front of it stay in front. A frame's pass
// is recorded first (its quads, batches, scissors and fading layers) and drawn after: a recording
// equal to the last one drawn means the interface looks as it did.
#pragma once

#include "platform/sdl/GlRenderer.h"
#include "platform/ui/TextLayout.h"

#include <cstdint>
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

    // Records the pass of a frame of width x height pixels; nothing is drawn yet.
    void Record(Scene& scene, int width, int height);
    // Whether the recording is the one last drawn, quad for quad.
    bool SameAsDrawn() const;
    // Draws the recording into the frame the renderer is drawing and keeps it as the one drawn.
    void Draw();
    // Records and draws at once.
    void Draw(Scene& scene, int width, int height) {
        Record(scene, width, height);
        Draw();
    }

    // The font of a label's name ("" for the game's own), loaded on first use.
    GlFont* FontFor(Scene& scene, const std::string& name);

private:
    // `window`: what shows of t's rectangle below a mask, in t's space.
    void Walk(Scene& scene, const Transform* t, const ClipWindow& window);
    void AddImage(Scene& scene, const Image& image);
    void AddText(Scene& scene, const Text& text);
    void Push(QuadShape shape, GLuint texture, const GpuInstance& instance);
    void FlushCanvas(const glm::mat4& viewProj, bool depthTest, bool premultiplied = false);
    // Draws what is batched so far, so that a mask's scissor can change between batches.
    void FlushPending();
    void ApplyScissor();
    // Draws what went into the fading layer, gives the group its alpha back and puts the layer on
    // the frame with it.
    void PutLayer(CanvasGroup* group, float alpha);

    struct Scissor {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Scissor&) const = default;
    };
    // One step of the recording: quads (batches [first, first + count)), a fading layer begun or
    // ended, a scissor set.
    struct Command {
        enum class Kind : std::uint8_t { Quads, BeginLayer, EndLayer, Scissor };
        Kind kind = Kind::Quads;
        bool depthTest = false;
        bool premultiplied = false;
        glm::mat4 viewProj{1.0f};
        std::uint32_t first = 0, count = 0;
        Scissor scissor;
        bool operator==(const Command&) const = default;
    };
    struct Recording {
        std::vector<GpuInstance> instances;
        std::vector<GlRenderer::QuadBatch> batches;
        std::vector<Command> commands;
        void Clear() {
            instances.clear();
            batches.clear();
            commands.clear();
        }
    };

    GlRenderer& renderer_;
    Recording frame_;  // being recorded, or recorded and not drawn yet
    Recording drawn_;  // the last one drawn
    bool haveDrawn_ = false;
    // The batches from here on are not recorded as a command yet.
    size_t pendingBatch_ = 0;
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
    Scissor scissor_;
};

}  // namespace mw
