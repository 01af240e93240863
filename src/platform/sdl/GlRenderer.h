// The OpenGL renderer: draws the frame's draw list (instanced cubes, quads for sprites, lines and
// particles) over a soft gradient background, then the user interface. Multisampled, the whole frame
// goes into a multisampled buffer that is resolved once: straight into the window where it fills
// the window's play area, else into a plain frame buffer (which screenshots read). A plain frame
// that fills the window goes straight into the window. A window's frame that would look exactly
// as the one shown is not drawn at all.
#pragma once

#include "platform/render/Renderer.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/GlTextures.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace mw {

class Assets;
class UiPass;
struct ImageRgba;

// One instance as the shaders read it.
struct GpuInstance {
    float model[16];
    float color0[4];
    float color1[4];
    float color2[4];
    float params[4];
    float extra[4];  // x: picture layer (-1 none), y: quads: fill method, cubes: mark layer (-1 none)
    float uvRect[4];
};

class GlRenderer final : public Renderer {
public:
    GlRenderer(bool es, int samples);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders did not build: the context cannot draw the game.
    bool ok() const { return ok_; }

    // Draws into the frame buffer at the scene's screen size.
    void Render(Scene& scene, const Camera& camera) override;
    // A whole frame at width x height: the scene as `camera` sees it (only the background without
    // one), then onto the window. With SetSkipUnchanged, false, with nothing drawn, when it would be
    // the frame last drawn there, pixel for pixel: the same world (instances, camera, background),
    // the same interface (quads, scissors, layers) and the same window size.
    bool Draw(Scene& scene, const Camera* camera, int width, int height);
    // Whether Draw leaves out a frame that looks as the last one (a window that keeps what it
    // shows until the next swap); off, every Draw draws.
    void SetSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // The next Draw draws, changed or not (the window lost what it showed: exposed, resized).
    void RedrawNext() { redrawNext_ = true; }
    // Whether Draw puts a frame without multisampling straight into the window's framebuffer (which
    // then needs a depth buffer), into its play area with the bands beside it, with no frame buffer
    // of its own and no copy. ReadPixels has no such frame: render it again with Render first.
    void SetDrawIntoWindow(bool on);
    // The last frame went straight into the window (plain, or resolved from its samples).
    bool FrameInWindow() const { return inWindow_ || resolveIntoWindow_; }

    // Draws the last frame's world batches again from the instances already on the GPU: no draw
    // list, no background, no interface. For measuring the bare instanced draws.
    void RedrawWorld();

    // The last frame, rows top first (false when there is none, or it went into the window).
    bool ReadPixels(ImageRgba& out);
    bool Screenshot(const std::string& path);
    int samples() const { return samples_; }

    // --- for the user-interface pass ------------------------------------------------------
    // Quads of any shapes (each instance carries its own in color1.x) that share their picture
    // (unit 0; 0 while none of them shows one) and their font atlas (unit 1; 0 likewise).
    struct QuadBatch {
        GLuint texture;
        GLuint font;
        std::uint32_t first;
        std::uint32_t count;
    };
    // The interface's quads of this frame, uploaded once before its batches are drawn.
    void UploadQuadInstances(const std::vector<GpuInstance>& instances);
    // Draws `count` batches of the uploaded quads with the given projection, blended, writing no
    // depth; with depthTest, world objects nearer than a quad hide it.
    // premultiplied: the colours already carry their alpha (a layer put back on the frame).
    void DrawQuadBatches(const glm::mat4& viewProj, const QuadBatch* batches, std::uint32_t count, bool depthTest,
                         bool premultiplied = false);
    // A layer of width x height for a group of the interface that fades as one: PrepareLayer makes
    // it (false when it cannot be made: draw into the frame as before); BeginLayer draws into it
    // from clear; EndLayer draws into the frame again, and the layer's texture holds what was
    // drawn, its colours premultiplied by their alpha, rows bottom first.
    bool PrepareLayer(int width, int height);
    void BeginLayer();
    void EndLayer();
    // The interface's scissor in the frame's pixels (origin at its bottom left), wherever the frame
    // lies in its target; kept across the fading layer and back.
    void SetScissor(bool on, int x, int y, int w, int h);
    GLuint layerTexture() const { return layerColor_; }
    const Assets& assets(Scene& scene);
    SpriteTextures& sprites() { return sprites_; }
    // The picture of a batch of sprites: nothing for a built-in shape or a missing picture.
    SpriteTextures::Sprite SpriteOf(const DrawBatch& b, const Assets* files);
    // The shape of a built-in sprite name, or Texture for a picture from content/.
    static QuadShape BuiltInShape(const std::string& sprite);

private:
    struct GlMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        unsigned version = 0;
        size_t vertexCount = 0;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // per submesh: first index, count
        std::uint32_t indexCount = 0;
    };
    GlMesh& MeshFor(const Mesh* mesh);
    void Upload(GlMesh& gm, const Mesh& mesh);
    void SetInstanceAttributes(GLuint buffer, std::uint32_t firstInstance);
    void ApplyScissor();
    // The plain frame buffer and (with multisampling) the multisampled one at width x height; the
    // plain one only when `plain`.
    bool EnsureTargets(int width, int height, bool plain = true);
    void DestroyTargets();
    void DestroyPlainTarget();
    // The draw list and the interface's recording of the frame, at width_ x height_.
    void Prepare(Scene& scene, const Camera& camera);
    // The prepared frame into its target (the window or the plain frame buffer, through the
    // multisampled one when there is one), at width_ x height_.
    void DrawFrame(const Camera& camera);
    // The multisampled frame resolved into `target` at (x, y); false when the GL refused.
    bool Resolve(GLuint target, int x, int y);
    // Tells the GL that what the target holds is needed no more (a tiled GPU then need not write
    // it back to memory).
    void Discard(GLenum target, std::initializer_list<GLenum> attachments);
    // Whether the prepared frame is the one last drawn into the window, as `key` says.
    struct WindowKey {
        int width = 0, height = 0;
        bool drawn = false;  // a camera's frame, not only the background
        glm::vec4 clear{0.0f};
        bool operator==(const WindowKey&) const = default;
    };
    bool SameAsShown(const WindowKey& key) const;
    void KeepShown(const WindowKey& key);
    // The target the frame is drawn into now.
    GLuint FrameTarget() const { return frameFbo_; }
    // Clears the frame to the camera's colour and sets the background's two colours from it.
    void ClearToBackground(const glm::vec4& clear);
    // The background's gradient where nothing opaque was drawn (at the far plane).
    void DrawBackground();
    // With `background`, the background goes in after the opaque batches.
    void DrawWorld(bool background);
    // The world's batches from the instances on the GPU; with `background`, the background goes in
    // after the opaque ones.
    void IssueWorldBatches(bool background);
    void ApplyBlend(const Material& m);
    void UploadInstances(GLuint buffer, size_t& capacity, const std::vector<GpuInstance>& instances);

    bool ok_ = false;
    [[maybe_unused]] bool es_ = false;
    int samples_ = 0;
    int maxSamples_ = 0;
    GlProgram cube_, quad_, background_;
    GLuint emptyVao_ = 0;
    // The interface's instances change every frame; the world's stay on the GPU while the draw
    // list keeps its revision.
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint worldVbo_ = 0;
    size_t worldCapacity_ = 0;
    unsigned long worldRevision_ = 0;
    bool worldUploaded_ = false;
    std::unordered_map<const Mesh*, GlMesh> meshes_;

    // Multisampled target, and the plain one it resolves into.
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    // The frame being drawn, or the last one: its size, its place in its target (a column of the
    // window), and whether it is in the window; whether the fading layer is being drawn.
    int width_ = 0, height_ = 0;
    int originX_ = 0, originY_ = 0;
    bool inWindow_ = false;
    // The multisampled frame goes straight into the window (false: through the plain frame buffer).
    bool resolveIntoWindow_ = false;
    // The GL refused a resolve into the window (formats that differ): never tried again.
    bool windowResolveRefused_ = false;
    bool windowResolveChecked_ = false;
    bool canDiscard_ = false;
    GLuint frameFbo_ = 0;
    bool inLayer_ = false;
    // What the window shows: its key, the world's list as drawn, and whether it must be drawn again.
    bool redrawNext_ = true;
    bool skipUnchanged_ = false;
    WindowKey shown_;
    unsigned long shownRevision_ = 0;
    std::vector<DrawInstance> shownInstances_;
    std::vector<DrawBatch> shownBatches_;
    glm::mat4 shownView_{1.0f}, shownProjection_{1.0f};
    struct {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
    } scissor_;
    bool intoWindow_ = false;
    // The background's colours at the top and the bottom of this frame.
    glm::vec3 backTop_{0.0f}, backBottom_{0.0f};
    // The interface's fading layer, made at its first use at the frame's size.
    GLuint layerFbo_ = 0, layerColor_ = 0;
    int layerWidth_ = 0, layerHeight_ = 0;
    bool haveFrame_ = false;

    PictureArray pictures_;
    PictureArray skins_{128};
    SpriteTextures sprites_;
    std::unique_ptr<Assets> assets_;
    std::string assetsDir_;
    std::vector<GpuInstance> gpu_;
    // Per world batch: drawn with the item cube of fewer bevel rows (its bevels a few pixels wide
    // on the screen). Decided when the world's instances go up.
    std::vector<bool> lowDetail_;
    bool LowDetail(const DrawBatch& b) const;
    std::unique_ptr<UiPass> ui_;
};

}  // namespace mw
