// Drawing the draw list with OpenGL: meshes uploaded once, the world's instances uploaded when they
// change, one instanced call per batch, into the window or a frame buffer of its own.
#include "platform/sdl/GlRenderer.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/UiPass.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace mw {
namespace {

// Turns a scene into a finished GL frame. DrawFrame builds the draw list, clears the target, draws
// the world, resolves the samples if there are several, and lets the interface pass draw on top.
// Draw chooses between drawing straight into the window and drawing into an offscreen target that
// is then copied there; Render uses the offscreen target, which ReadPixels reads back. Both set
// the frame's size and origin before DrawFrame, since viewport, scissor and level of detail depend
// on them. Meshes and world instances stay on the GPU and are uploaded again when their version or
// revision changes.
constexpr GLsizei kVertexStride = 9 * sizeof(float);  // position, normal, uv, slot

GLenum GlBlend(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only by a value outside the cases above.
    return GL_ONE;
}

void Copy4(float* out, const glm::vec4& v) { std::memcpy(out, glm::value_ptr(v), 4 * sizeof(float)); }

}  // namespace

// Sorts out the names that need no picture; an empty name counts as plain white. The answer
// Texture means that the name has to be looked up among the pictures, which is how SpriteOf and
// DrawWorld use it.
QuadShape GlRenderer::BuiltInShape(const std::string& sprite) {
    if (sprite.empty() || sprite == "ui/white") return QuadShape::White;
    if (sprite == "ui/rounded") return QuadShape::Rounded;
    if (sprite == "ui/circle") return QuadShape::Circle;
    if (sprite == "ui/star") return QuadShape::Star;
    if (sprite == "ui/soft") return QuadShape::Soft;
    return QuadShape::Texture;
}

GlRenderer::GlRenderer(bool es, int samples) : es_(es), samples_(samples) {
    cube_ = BuildProgram("cube", kCubeVertex, kCubeFragment, es);
    quad_ = BuildProgram("quad", kQuadVertex, kQuadFragment, es);
    background_ = BuildProgram("background", kBackgroundVertex, kBackgroundFragment, es);
    ok_ = cube_.id && quad_.id && background_.id;
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    glGenBuffers(1, &worldVbo_);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
#if defined(__EMSCRIPTEN__)
    canDiscard_ = true;  // WebGL 2 is OpenGL ES 3.0
#else
    canDiscard_ = es || epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_invalidate_subdata");
#endif
    samples_ = std::min(samples_, maxSamples_);
    if (samples > 1 && samples_ < samples) Log::Info("multisampling: " + std::to_string(samples_) + "x is the most here");
    ui_ = std::make_unique<UiPass>(*this);
}

GlRenderer::~GlRenderer() {
    // The interface pass was given a reference to this renderer, so it goes first, while
    // everything it may refer to still exists.
    ui_.reset();
    DestroyTargets();
    for (auto& [mesh, gm] : meshes_) {
        glDeleteVertexArrays(1, &gm.vao);
        glDeleteBuffers(1, &gm.vbo);
        glDeleteBuffers(1, &gm.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &worldVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    for (GLuint p : {cube_.id, quad_.id, background_.id})
        if (p) glDeleteProgram(p);
}

const Assets& GlRenderer::assets(Scene& scene) {
    if (!assets_ || assetsDir_ != scene.contentDir()) {
        assetsDir_ = scene.contentDir();
        assets_ = std::make_unique<Assets>(assetsDir_);
        // The uploaded instances hold picture layers and sprite rectangles looked up in the old
        // directory, so they have to be built again.
        worldUploaded_ = false;
    }
    return *assets_;
}

void GlRenderer::DestroyPlainTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    for (GLuint r : {color_, depth_})
        if (r) glDeleteRenderbuffers(1, &r);
    fbo_ = color_ = depth_ = 0;
    haveFrame_ = false;
}

void GlRenderer::DestroyTargets() {
    DestroyPlainTarget();
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    for (GLuint r : {msColor_, msDepth_})
        if (r) glDeleteRenderbuffers(1, &r);
    msFbo_ = msColor_ = msDepth_ = 0;
    targetWidth_ = targetHeight_ = 0;
    if (layerFbo_) glDeleteFramebuffers(1, &layerFbo_);
    if (layerColor_) glDeleteTextures(1, &layerColor_);
    layerFbo_ = layerColor_ = 0;
    layerWidth_ = layerHeight_ = 0;
}

bool GlRenderer::PrepareLayer(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (!layerFbo_ || layerWidth_ != width || layerHeight_ != height) {
        if (layerFbo_) glDeleteFramebuffers(1, &layerFbo_);
        if (layerColor_) glDeleteTextures(1, &layerColor_);
        glGenTextures(1, &layerColor_);
        glBindTexture(GL_TEXTURE_2D, layerColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &layerFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerColor_, 0);
        layerWidth_ = width;
        layerHeight_ = height;
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
        if (!complete) {
            Log::Warning("the interface's fading layer cannot be made here; fading screens blend element by element");
            glDeleteFramebuffers(1, &layerFbo_);
            glDeleteTextures(1, &layerColor_);
            layerFbo_ = layerColor_ = 0;
            return false;
        }
    }
    return true;
}

void GlRenderer::BeginLayer() {
    glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
    inLayer_ = true;
    glViewport(0, 0, width_, height_);
    ApplyScissor();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::EndLayer() {
    // The interface is drawn after the resolve, into the plain frame.
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    // Cleared before ApplyScissor, so that the clip moves back to the column's corner.
    inLayer_ = false;
    glViewport(originX_, originY_, width_, height_);
    ApplyScissor();
}

// The rectangle is relative to the frame's lower left corner, not the window's. It is remembered
// so that BeginLayer and EndLayer can apply the same clip again in the other target.
void GlRenderer::SetScissor(bool on, int x, int y, int w, int h) {
    scissor_ = {on, x, y, w, h};
    ApplyScissor();
}

void GlRenderer::ApplyScissor() {
    if (!scissor_.on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The frame's origin in its target: the column's corner in a wide window, none in the layer.
    const int ox = inLayer_ ? 0 : originX_, oy = inLayer_ ? 0 : originY_;
    // With the column at x = 500, a clip at x = 20 becomes 520 in the window and stays 20 in the
    // layer.
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor_.x + ox, scissor_.y + oy, scissor_.w, scissor_.h);
}

bool GlRenderer::EnsureTargets(int width, int height, bool plain) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    if (width == targetWidth_ && height == targetHeight_ && (fbo_ || !plain) && (msFbo_ || samples_ <= 1)) return true;
    // The multisampled buffer alone serves a frame resolved into the window; made at another size,
    // or wanted now, the plain one is made anew.
    if (width != targetWidth_ || height != targetHeight_) DestroyTargets();
    auto makeTarget = [&](GLuint& fbo, GLuint& color, GLuint& depth, int samples) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (plain && !fbo_ && !makeTarget(fbo_, color_, depth_, 1)) {
        Log::Error("the GL frame buffer of " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete");
        DestroyTargets();
        return false;
    }
    if (samples_ > 1 && !msFbo_ && !makeTarget(msFbo_, msColor_, msDepth_, samples_)) {
        Log::Warning("multisampling is not available here; edges are not smoothed");
        glDeleteFramebuffers(1, &msFbo_);
        glDeleteRenderbuffers(1, &msColor_);
        glDeleteRenderbuffers(1, &msDepth_);
        msFbo_ = msColor_ = msDepth_ = 0;
        samples_ = 0;
        if (!plain) return EnsureTargets(width, height, true);
    }
    targetWidth_ = width;
    targetHeight_ = height;
    return true;
}

void GlRenderer::Upload(GlMesh& gm, const Mesh& mesh) {
    // Each submesh gets its own copies of its vertices, marked with the slot, so that one call can
    // draw every slot of a cube in its own colour.
    std::vector<float> verts;
    std::vector<std::uint32_t> indices;
    gm.ranges.clear();
    // Wider than the indices, so that -1 can mean "not copied yet" without clashing with a 32-bit
    // index.
    std::vector<std::int64_t> remap(mesh.vertices.size());
    std::uint32_t next = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        // Forgetting the copies at each submesh is what duplicates shared vertices. Submeshes
        // {0,1,2} and {2,1,3} become indices 0,1,2 and 3,4,5: six vertices out of four, with
        // ranges (0,3) and (3,3).
        std::fill(remap.begin(), remap.end(), -1);
        const auto& sub = mesh.submeshes[static_cast<size_t>(s)];
        // Recorded before the submesh's indices are added, while the size of the list is still its
        // starting point.
        gm.ranges.emplace_back(static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(sub.size()));
        for (std::uint32_t i : sub) {
            if (remap[i] < 0) {
                const Vertex& v = mesh.vertices[i];
                verts.insert(verts.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                                           v.uv.x, v.uv.y, static_cast<float>(s)});
                remap[i] = next++;
            }
            indices.push_back(static_cast<std::uint32_t>(remap[i]));
        }
    }
    // The names are made once; a changed mesh refills the same buffers.
    if (!gm.vao) {
        glGenVertexArrays(1, &gm.vao);
        glGenBuffers(1, &gm.vbo);
        glGenBuffers(1, &gm.ibo);
    }
    // Bound before the index buffer, because that binding and the attribute layout are stored in
    // the vertex array.
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Offsets are counted in floats: the normal at 3 is byte 12, the uv at 6 is byte 24 and the
    // slot at 8 is byte 32 of the 36-byte vertex.
    auto at = [](size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
    glEnableVertexAttribArray(attrib::kPosition);
    glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, kVertexStride, at(0));
    glEnableVertexAttribArray(attrib::kNormal);
    glVertexAttribPointer(attrib::kNormal, 3, GL_FLOAT, GL_FALSE, kVertexStride, at(3));
    glEnableVertexAttribArray(attrib::kUv);
    glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, kVertexStride, at(6));
    glEnableVertexAttribArray(attrib::kSlot);
    glVertexAttribPointer(attrib::kSlot, 1, GL_FLOAT, GL_FALSE, kVertexStride, at(8));
    // These advance once per instance. Only their enabling and divisor are set here;
    // SetInstanceAttributes must give them a buffer before each draw. The loop needs the locations
    // from kModel to kUvRect to be consecutive.
    for (GLuint loc = attrib::kModel; loc <= attrib::kUvRect; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    gm.indexCount = static_cast<std::uint32_t>(indices.size());
    gm.version = mesh.version();
    // The count of the source mesh, not of the duplicated vertices, because MeshFor compares it
    // with the source.
    gm.vertexCount = mesh.vertices.size();
}

// The cache is keyed by the mesh's address, and a changed version or vertex count uploads it
// again. An upload leaves no vertex array bound, so callers bind theirs after this call.
GlRenderer::GlMesh& GlRenderer::MeshFor(const Mesh* mesh) {
    GlMesh& gm = meshes_[mesh];
    if (!gm.vao || gm.version != mesh->version() || gm.vertexCount != mesh->vertices.size()) Upload(gm, *mesh);
    return gm;
}

// An instanced draw without a base instance starts at instance 0, so a batch's start is put into
// the attribute pointers instead. The pointers are stored in the bound vertex array, so the mesh's
// array must be bound first.
void GlRenderer::SetInstanceAttributes(GLuint buffer, std::uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(GpuInstance);
    auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    constexpr GLsizei stride = sizeof(GpuInstance);
    // A matrix attribute takes four locations, one per column of 16 bytes. The offsets start at 0,
    // so model has to stay the first member of GpuInstance.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(attrib::kModel + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4 * sizeof(float)));
    glVertexAttribPointer(attrib::kColor0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, color0)));
    glVertexAttribPointer(attrib::kColor1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, color1)));
    glVertexAttribPointer(attrib::kColor2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, color2)));
    glVertexAttribPointer(attrib::kParams, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, params)));
    glVertexAttribPointer(attrib::kExtra, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, extra)));
    glVertexAttribPointer(attrib::kUvRect, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, uvRect)));
}

void GlRenderer::UploadInstances(GLuint buffer, size_t& capacity, const std::vector<GpuInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t bytes = instances.size() * sizeof(GpuInstance);
    // Growing, or orphaning the old contents so the driver need not wait for the last frame's draws.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // The full capacity is requested even when less is filled. A capacity of 1000 bytes grows to
    // 2000 for a need of 1200, and to 5000 for a need of 5000.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlRenderer::ApplyBlend(const Material& m) {
    if (m.IsTransparent()) {
        glEnable(GL_BLEND);
        // Colour follows the material, but alpha always adds up as coverage: 0.5 over 0.5 gives
        // 0.5 + 0.5 * 0.5 = 0.75. DrawBackground relies on this when it fills in under the
        // resolved world.
        glBlendFuncSeparate(GlBlend(m.srcBlend()), GlBlend(m.dstBlend()), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(m.zWrite() ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        // Needed for each opaque batch, since a blended batch or the background may have switched
        // depth writing off.
        glDepthMask(GL_TRUE);
    }
}

void GlRenderer::ClearToBackground(const glm::vec4& clear) {
    glDepthMask(GL_TRUE);
    // A column of the window clears only itself: the bands beside it are drawn already.
    SetScissor(originX_ != 0 || originY_ != 0, 0, 0, width_, height_);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetScissor(false, 0, 0, 0, 0);
    const glm::vec3 c(clear);
    backTop_ = glm::mix(c, glm::vec3(1.0f), 0.35f);
    backBottom_ = c * glm::vec3(0.86f, 0.84f, 0.92f);
}

void GlRenderer::DrawBackground() {
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // At the far plane, behind the opaque world already drawn: only what it left uncovered is
    // shaded, and what blends is drawn over it afterwards.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glUseProgram(background_.id);
    glUniform3fv(background_.colorTop, 1, glm::value_ptr(backTop_));
    glUniform3fv(background_.colorBottom, 1, glm::value_ptr(backBottom_));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void GlRenderer::DrawWorld(bool background) {
    const Assets& files = *assets_;
    if (worldUploaded_ && worldRevision_ == list_.revision()) {
        IssueWorldBatches(background);
        return;
    }
    // The instances as the shaders read them, with each cube's picture layer looked up: what this
    // list does not show may give its layer up.
    gpu_.resize(list_.instances().size());
    pictures_.BeginUse();
    skins_.BeginUse();
    for (const DrawBatch& b : list_.batches()) {
        const bool cubes = b.kind == DrawBatch::Kind::Mesh && b.material->shader == shaders::kCube;
        // Quads carry their shape and their picture's place in the interface atlas.
        QuadShape shape = QuadShape::White;
        SpriteTextures::Sprite sprite;
        if (b.kind != DrawBatch::Kind::Mesh) {
            sprite = SpriteOf(b, &files);
            shape = BuiltInShape(b.sprite ? *b.sprite : std::string());
            if (shape == QuadShape::Texture && !sprite.texture) shape = QuadShape::White;
        }
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
            const DrawInstance& d = list_.instances()[i];
            GpuInstance& g = gpu_[i];
            std::memcpy(g.model, glm::value_ptr(d.model), sizeof g.model);
            Copy4(g.color0, d.colors[0]);
            Copy4(g.color1, d.colors[1]);
            Copy4(g.color2, d.colors[2]);
            Copy4(g.params, d.params);
            const float layer = cubes && d.texture ? static_cast<float>(pictures_.Layer(*d.texture, files)) : -1.0f;
            const float mark = cubes && d.mark ? static_cast<float>(pictures_.Layer(*d.mark, files)) : -1.0f;
            const float skin = cubes && d.detail ? static_cast<float>(skins_.Layer(*d.detail, files)) : -1.0f;
            Copy4(g.extra, {layer, mark, skin, 0});
            Copy4(g.uvRect, {0, 0, 1, 1});
            if (b.kind != DrawBatch::Kind::Mesh) {
                g.color1[0] = static_cast<float>(shape);
                Copy4(g.uvRect, {sprite.u0, sprite.v0, sprite.u1, sprite.v1});
            }
        }
    }
    lowDetail_.assign(list_.batches().size(), false);
    for (size_t i = 0; i < list_.batches().size(); ++i) lowDetail_[i] = LowDetail(list_.batches()[i]);
    UploadInstances(worldVbo_, worldCapacity_, gpu_);
    worldUploaded_ = true;
    worldRevision_ = list_.revision();
    IssueWorldBatches(background);
}

namespace {
// The item cube with one row along each bevel instead of two: below kSmallBevelPixels of bevel on
// the screen the two rows cannot be told apart.
constexpr float kSmallBevelPixels = 3.0f;
constexpr float kCubeBevel = 0.09f;  // the item cube's bevel radius, in cube widths
// Built at the first call and kept from then on, so its address stays a valid key for MeshFor.
const Mesh* LowDetailCube() {
    static const std::shared_ptr<Mesh> cube = Mesh::RoundedCube(0.94f, kCubeBevel, 0.01f, 1);
    return cube.get();
}
}  // namespace

// Only the shared cube drawn whole can be swapped, as the simpler mesh replaces all its slots at
// once. The widest cube decides for the batch, so one close cube keeps them all detailed.
bool GlRenderer::LowDetail(const DrawBatch& b) const {
    if (b.kind != DrawBatch::Kind::Mesh || b.mesh != Mesh::SharedCube().get() || b.submesh >= 0 || b.count == 0)
        return false;
    // The widest bevel of the batch on the screen: each cube's width across the view, at its depth.
    float widest = 0;
    for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
        const glm::mat4& m = list_.instances()[i].model;
        // The length of the matrix's first column is the cube's scale along its own x axis.
        const float width = glm::length(glm::vec3(m[0]));
        const glm::vec4 eye = list_.view * m[3];
        const glm::vec4 a = list_.projection * eye;
        const glm::vec4 c = list_.projection * (eye + glm::vec4(width, 0, 0, 0));
        // At or behind the eye the division below has no meaning, so the detailed cube is kept.
        if (a.w <= 0 || c.w <= 0) return false;
        // The screen spans 2 units after the division, hence the half. A span of 0.1 in a frame
        // 600 wide is 30 pixels; 30 * 0.09 gives a bevel of 2.7, below 3, so the simple cube is
        // used.
        widest = std::max(widest, std::abs(c.x / c.w - a.x / a.w) * 0.5f * static_cast<float>(width_));
    }
    return widest * kCubeBevel < kSmallBevelPixels;
}

// Built-in shapes and batches without a sprite get an empty result. DrawWorld takes the rectangle
// from here and IssueWorldBatches the texture, so the two match.
SpriteTextures::Sprite GlRenderer::SpriteOf(const DrawBatch& b, const Assets* files) {
    if (!b.sprite || !files || BuiltInShape(*b.sprite) != QuadShape::Texture) return {};
    return sprites_.Get(*b.sprite, *files);
}

void GlRenderer::IssueWorldBatches(bool background) {
    const Assets* files = assets_.get();
    const glm::mat4 viewProj = list_.projection * list_.view;
    // Toward the camera: eye space looks down -z.
    const glm::vec3 viewDir = glm::normalize(glm::vec3(glm::inverse(list_.view)[2]));
    const glm::vec3 lightDir = glm::normalize(glm::vec3(-0.3f, 0.55f, -0.8f));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    for (size_t bi = 0; bi < list_.batches().size(); ++bi) {
        const DrawBatch& b = list_.batches()[bi];
        if (background && b.material->IsTransparent()) {
            DrawBackground();
            background = false;
        }
        ApplyBlend(*b.material);
        if (b.kind == DrawBatch::Kind::Mesh) {
            glEnable(GL_CULL_FACE);
            glUseProgram(cube_.id);
            glUniformMatrix4fv(cube_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(cube_.lightDir, 1, glm::value_ptr(lightDir));
            glUniform3fv(cube_.viewDir, 1, glm::value_ptr(viewDir));
            glUniform1f(cube_.opaque, b.material->IsTransparent() ? 0.0f : 1.0f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D_ARRAY, pictures_.texture());
            glUniform1i(cube_.texture, 0);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D_ARRAY, skins_.texture());
            glUniform1i(cube_.detail, 1);
            glActiveTexture(GL_TEXTURE0);
            const bool low = bi < lowDetail_.size() && lowDetail_[bi];
            GlMesh& gm = MeshFor(low ? LowDetailCube() : b.mesh);
            if (low) stats_.triangles -= static_cast<int>((MeshFor(b.mesh).indexCount - gm.indexCount) / 3 * b.count);
            glBindVertexArray(gm.vao);
            SetInstanceAttributes(worldVbo_, b.first);
            std::uint32_t first = 0, count = gm.indexCount;
            if (b.submesh >= 0 && b.submesh < static_cast<int>(gm.ranges.size())) {
                first = gm.ranges[static_cast<size_t>(b.submesh)].first;
                count = gm.ranges[static_cast<size_t>(b.submesh)].second;
            }
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(b.count));
        } else {
            glDisable(GL_CULL_FACE);
            const GLuint tex = SpriteOf(b, files).texture;
            glUseProgram(quad_.id);
            glUniformMatrix4fv(quad_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform1f(quad_.opaque, b.material->IsTransparent() ? 0.0f : 1.0f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
            glUniform1i(quad_.texture, 0);
            GlMesh& gm = MeshFor(Mesh::SharedQuad().get());
            glBindVertexArray(gm.vao);
            SetInstanceAttributes(worldVbo_, b.first);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(gm.indexCount), GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
        }
    }
    if (background) DrawBackground();
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::UploadQuadInstances(const std::vector<GpuInstance>& instances) {
    if (!instances.empty()) UploadInstances(instanceVbo_, instanceCapacity_, instances);
}

void GlRenderer::DrawQuadBatches(const glm::mat4& viewProj, const QuadBatch* batches, std::uint32_t count,
                                 bool depthTest, bool premultiplied) {
    if (count == 0) return;
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(quad_.id);
    glUniformMatrix4fv(quad_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1f(quad_.opaque, 0.0f);
    glUniform1i(quad_.texture, 0);
    glUniform1i(quad_.font, 1);
    GlMesh& gm = MeshFor(Mesh::SharedQuad().get());
    glBindVertexArray(gm.vao);
    for (const QuadBatch* b = batches; b != batches + count; ++b) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, b->font);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b->texture);
        SetInstanceAttributes(instanceVbo_, b->first);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(gm.indexCount), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b->count));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(b->count);
        stats_.triangles += 2 * static_cast<int>(b->count);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::Render(Scene& scene, const Camera& camera) {
    const Screen& screen = scene.screen();
    inWindow_ = resolveIntoWindow_ = false;
    originX_ = originY_ = 0;
    if (!ok_ || !EnsureTargets(screen.width, screen.height)) return;
    Prepare(scene, camera);
    DrawFrame(camera);
    // The window's picture is not this one: the next window frame is drawn whatever it shows.
    redrawNext_ = true;
}

// The world needs a depth test, so the request is granted only if the window's own framebuffer has
// depth bits. Otherwise Draw keeps to the offscreen target.
void GlRenderer::SetDrawIntoWindow(bool on) {
    GLint depthBits = 0;
    if (on) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    }
    intoWindow_ = on && depthBits > 0;
}

void GlRenderer::Prepare(Scene& scene, const Camera& camera) {
    list_.Build(scene, camera);
    assets(scene);
    ui_->Record(scene, width_, height_);
}

void GlRenderer::DrawFrame(const Camera& camera) {
    stats_ = list_.stats();
    // Multisampled, the whole frame goes into the samples and is resolved once at the end: the
    // interface is tested against the world's depth where it was drawn (a camera's canvas is hidden
    // by cubes in front of it), and nothing but the colour leaves the samples.
    const bool multisampled = msFbo_ != 0;
    frameFbo_ = multisampled ? msFbo_ : inWindow_ ? 0 : fbo_;
    const int x = originX_, y = originY_;
    if (multisampled) originX_ = originY_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    inLayer_ = false;
    glViewport(originX_, originY_, width_, height_);
    ClearToBackground(camera.backgroundColor);
    DrawWorld(true);
    ui_->Draw();
    if (multisampled) {
        originX_ = x;
        originY_ = y;
        if (!resolveIntoWindow_ || !Resolve(0, x, y)) {
            if (resolveIntoWindow_) EnsureTargets(width_, height_, true);
            Resolve(fbo_, 0, 0);
            resolveIntoWindow_ = false;
        }
        Discard(GL_READ_FRAMEBUFFER, {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT});
    } else if (inWindow_) {
        // The window's depth is needed no more once its frame is drawn.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Discard(GL_FRAMEBUFFER, {GL_DEPTH});
    }
    frameFbo_ = resolveIntoWindow_ || inWindow_ ? 0 : fbo_;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    haveFrame_ = !resolveIntoWindow_ && !inWindow_;
}

bool GlRenderer::Resolve(GLuint target, int x, int y) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // A first try into the window asks the GL whether it takes it (ES wants equal formats).
    const bool ask = target == 0 && !windowResolveChecked_;
    if (ask) while (glGetError() != GL_NO_ERROR) {}
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width_, y + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (!ask) return true;
    windowResolveChecked_ = true;
    if (glGetError() == GL_NO_ERROR) return true;
    windowResolveRefused_ = true;
    Log::Info("multisampling: the window takes no resolve here; the frame goes through a buffer of its own");
    return false;
}

void GlRenderer::Discard(GLenum target, std::initializer_list<GLenum> attachments) {
    if (canDiscard_) glInvalidateFramebuffer(target, static_cast<GLsizei>(attachments.size()), attachments.begin());
}

void GlRenderer::RedrawWorld() {
    const GLuint target = msFbo_ ? msFbo_ : fbo_;
    if (!ok_ || !target) return;
    stats_ = list_.stats();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    IssueWorldBatches(false);
}

bool GlRenderer::SameAsShown(const WindowKey& key) const {
    if (!skipUnchanged_ || redrawNext_ || !(key == shown_) || !ui_->SameAsDrawn()) return false;
    if (!key.drawn || list_.revision() == shownRevision_) return true;
    // The list moved; its contents may not have (a transform set to where it was).
    if (list_.instances().size() != shownInstances_.size() || list_.batches().size() != shownBatches_.size() ||
        list_.view != shownView_ || list_.projection != shownProjection_)
        return false;
    for (size_t i = 0; i < shownBatches_.size(); ++i) {
        const DrawBatch &a = list_.batches()[i], &b = shownBatches_[i];
        if (a.kind != b.kind || a.mesh != b.mesh || a.submesh != b.submesh || a.material != b.material ||
            a.sprite != b.sprite || a.transparent != b.transparent || a.queue != b.queue || a.first != b.first ||
            a.count != b.count)
            return false;
    }
    return shownInstances_.empty() || std::memcmp(shownInstances_.data(), list_.instances().data(),
                                                  shownInstances_.size() * sizeof(DrawInstance)) == 0;
}

void GlRenderer::KeepShown(const WindowKey& key) {
    shown_ = key;
    redrawNext_ = false;
    if (key.drawn && shownRevision_ != list_.revision()) {
        shownRevision_ = list_.revision();
        shownInstances_.assign(list_.instances().begin(), list_.instances().end());
        shownBatches_.assign(list_.batches().begin(), list_.batches().end());
        shownView_ = list_.view;
        shownProjection_ = list_.projection;
    }
}

bool GlRenderer::Draw(Scene& scene, const Camera* camera, int width, int height) {
    if (!ok_) return false;
    // The game fills its play area (a centred portrait column in a wide window); bands beside it.
    const PlayArea area = PlayAreaIn(width, height);
    const bool fits = camera && scene.screen().width == area.width && scene.screen().height == area.height;
    width_ = area.width;
    height_ = area.height;
    if (fits) Prepare(scene, *camera);
    const WindowKey key{width, height, fits, camera ? camera->backgroundColor : glm::vec4(0.0f)};
    if (SameAsShown(key)) return false;
    // The bands: the whole window in a darker shade of the background, the column drawn over it.
    const auto bands = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (area.width == width && area.height == height) return;
        const glm::vec4 band = camera ? camera->backgroundColor * 0.55f : glm::vec4(0.0f);
        SetScissor(false, 0, 0, 0, 0);
        glViewport(0, 0, width, height);
        glClearColor(band.r, band.g, band.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    // A plain frame goes straight into the window (into its column, beside the bands): the copy onto
    // the window turns the picture upside down on the way, which a software renderer does with a
    // shaded pass that it builds at its first use (tens of milliseconds at the start). A
    // multisampled one is resolved straight into it, where the GL takes that: ES only at the same
    // place (a window that is all play area).
    inWindow_ = fits && intoWindow_ && samples_ <= 1;
    resolveIntoWindow_ = fits && intoWindow_ && samples_ > 1 && !windowResolveRefused_ &&
                         (!es_ || (area.x == 0 && area.y == 0));
    if (inWindow_ || resolveIntoWindow_) {
        if (resolveIntoWindow_ && !EnsureTargets(area.width, area.height, false)) return false;
        // The plain buffer serves screenshots alone: it goes until one is taken.
        if (fbo_) DestroyPlainTarget();
        bands();
        originX_ = area.x;
        originY_ = area.y;
        width_ = area.width;
        height_ = area.height;
        DrawFrame(*camera);
        SetScissor(false, 0, 0, 0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (inWindow_ || resolveIntoWindow_) {
            KeepShown(key);
            return true;
        }
    } else if (fits) {
        originX_ = originY_ = 0;
        if (!EnsureTargets(area.width, area.height)) return false;
        DrawFrame(*camera);
    } else if (EnsureTargets(area.width, area.height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stats_ = {};
        haveFrame_ = true;
    }
    if (!fbo_) return false;
    bands();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, area.x, area.y, area.x + area.width, area.y + area.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    KeepShown(key);
    return true;
}

bool GlRenderer::ReadPixels(ImageRgba& out) {
    if (!haveFrame_ || !fbo_) return false;
    out.width = width_;
    out.height = height_;
    out.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    std::vector<std::uint8_t> rows(out.pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; pictures start at the top. The frame is opaque.
    const size_t stride = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * stride,
                    rows.data() + static_cast<size_t>(height_ - 1 - y) * stride, stride);
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}

// Returns false, with a warning, both when there is no offscreen frame to read and when the file
// cannot be written.
bool GlRenderer::Screenshot(const std::string& path) {
    ImageRgba image;
    if (!ReadPixels(image)) {
        Log::Warning("screenshot " + path + ": no frame has been drawn yet");
        return false;
    }
    if (!WritePng(path, image)) {
        Log::Warning("screenshot " + path + ": the file cannot be written");
        return false;
    }
    return true;
}

}  // namespace mw
