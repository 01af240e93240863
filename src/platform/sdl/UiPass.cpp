// Images as quads (built-in rounded shapes drawn as antialiased distance fields, or pictures from
// content/), labels as glyph quads laid out with the font's metrics.
#include "platform/sdl/UiPass.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/sdl/GlFont.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace mw {
namespace {

// The game's own typeface under content/.
constexpr const char* kDefaultFont = "fonts/Comfortaa-Bold";

void SetModel(GpuInstance& g, const glm::vec3& x, const glm::vec3& y, const glm::vec3& centre) {
    const glm::vec3 z = glm::cross(x, y);
    const glm::mat4 m(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(centre, 1));
    std::memcpy(g.model, glm::value_ptr(m), sizeof g.model);
}

void Set4(float* out, float a, float b, float c, float d) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

// "ui/rounded" (corners a fifth of the shorter side), "ui/rounded/N" (N canvas units) and
// "ui/pill" (round ends); -1 for any other name.
float RoundedRadius(const std::string& sprite, float shorterSide) {
    if (sprite == "ui/rounded") return shorterSide * 0.2f;
    if (sprite == "ui/pill") return shorterSide * 0.5f;
    constexpr std::string_view prefix = "ui/rounded/";
    if (sprite.size() > prefix.size() && sprite.compare(0, prefix.size(), prefix) == 0) {
        float r = 0;
        const char* begin = sprite.data() + prefix.size();
        const auto [end, ec] = std::from_chars(begin, sprite.data() + sprite.size(), r);
        if (ec == std::errc() && end == sprite.data() + sprite.size() && r >= 0) return r;
    }
    return -1;
}

}  // namespace

UiPass::UiPass(GlRenderer& renderer) : renderer_(renderer), defaultFontName_(kDefaultFont) {}
UiPass::~UiPass() = default;

GlFont* UiPass::FontFor(Scene& scene, const std::string& name) {
    // Looked up without building a key, so that steady frames allocate nothing.
    auto it = fonts_.find(name.empty() ? defaultFontName_ : name);
    if (it == fonts_.end()) {
        const std::string key = name.empty() ? defaultFontName_ : name;
        it = fonts_.emplace(key, std::make_unique<GlFont>(renderer_.assets(scene), key)).first;
    }
    return it->second->ok() ? it->second.get() : nullptr;
}

void UiPass::Push(QuadShape shape, GLuint texture, const GpuInstance& instance) {
    std::vector<GpuInstance>& instances = frame_.instances;
    std::vector<GlRenderer::QuadBatch>& batches = frame_.batches;
    const auto index = static_cast<std::uint32_t>(instances.size());
    instances.push_back(instance);
    instances.back().color1[0] = static_cast<float>(shape);
    // Only pictures read unit 0 and only glyphs unit 1: every other quad joins any batch.
    const GLuint picture = shape == QuadShape::Texture ? texture : 0;
    const GLuint font = shape == QuadShape::Glyph ? texture : 0;
    if (batches.size() > pendingBatch_) {
        GlRenderer::QuadBatch& b = batches.back();
        if (b.first + b.count == index && (picture == 0 || b.texture == 0 || b.texture == picture) &&
            (font == 0 || b.font == 0 || b.font == font)) {
            if (picture != 0) b.texture = picture;
            if (font != 0) b.font = font;
            ++b.count;
            return;
        }
    }
    batches.push_back({picture, font, index, 1});
}

void UiPass::AddImage(Scene& scene, const Image& image) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const glm::mat4& toWorld = rt->transform()->localToWorldMatrix();

    QuadShape shape = image.sprite.empty() ? QuadShape::White : GlRenderer::BuiltInShape(image.sprite);
    float radius = 0;
    if (const float rr = RoundedRadius(image.sprite, std::min(r.width, r.height)); rr >= 0) {
        shape = QuadShape::Rounded;
        radius = rr;
    }
    GLuint texture = 0;
    glm::vec4 uv{0, 0, 1, 1};
    if (shape == QuadShape::Texture) {
        const SpriteTextures::Sprite& sprite = renderer_.sprites().Get(image.sprite, renderer_.assets(scene));
        texture = sprite.texture;
        uv = {sprite.u0, sprite.v0, sprite.u1, sprite.v1};
        if (!texture) shape = QuadShape::White;
        // Sliced pictures are drawn stretched: sprites carry no border insets.
        else r = image.DrawRect(r, rt->pivot(), {sprite.width, sprite.height});
    }

    // Corners in the element's own space, then into the world.
    const glm::vec3 x = glm::vec3(toWorld * glm::vec4(r.width, 0, 0, 0));
    const glm::vec3 y = glm::vec3(toWorld * glm::vec4(0, r.height, 0, 0));
    const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(r.center(), 0, 1));
    const float unit = r.width > 0 ? glm::length(x) / r.width : 1.0f;  // world units per canvas unit

    GpuInstance g{};
    SetModel(g, x, y, centre);
    Set4(g.color0, image.color.r, image.color.g, image.color.b, image.EffectiveAlpha());
    float amount = 1, method = 0;
    if (image.type == Image::Type::Filled) {
        amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
        method = image.fillMethod == Image::FillMethod::Horizontal ? 1.0f
                 : image.fillMethod == Image::FillMethod::Vertical ? 2.0f
                                                                   : 3.0f;
        if (amount <= 0) return;
    }
    Set4(g.params, glm::length(x), glm::length(y), radius * unit, amount);
    Set4(g.extra, -1, method, static_cast<float>(image.fillOrigin), image.fillClockwise ? 1.0f : 0.0f);
    Set4(g.uvRect, uv.x, uv.y, uv.z, uv.w);
    Push(shape, texture, g);
}

void UiPass::AddText(Scene& scene, const Text& text) {
    if (text.text.empty()) return;
    RectTransform* rt = text.rectTransform();
    if (!rt) return;
    GlFont* font = FontFor(scene, text.font);
    if (!font) return;
    const Rect r = rt->rect();
    const glm::mat4& toWorld = rt->transform()->localToWorldMatrix();
    // Lines: explicit breaks, and words wrapped at the rectangle's width; a text that does not fit
    // at its size is drawn smaller, down to its floor.
    GlFont::DecodeUtf8(text.text, codepoints_);
    std::vector<TextLine>& lines = lines_;
    const TextFit fit = FitText(codepoints_, static_cast<float>(text.fontSize), text.minFontScale, r.width, r.height,
                                font->lineHeight(), text.lineSpacing,
                                [font](char32_t c) { return font->Get(c).advance; }, lines, text.fitToWidth);
    const float size = fit.size;
    const float lineHeight = font->lineHeight() * size * text.lineSpacing;

    const glm::vec2 anchor = Text::AnchorFraction(text.alignment);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The first baseline: the block sits at the top, middle or bottom of the rectangle.
    const float top = r.y + r.height - (r.height - blockHeight) * (1.0f - anchor.y);
    float baseline = top - font->ascender() * size - (lineHeight - font->lineHeight() * size) * 0.5f;
    const float alpha = text.EffectiveAlpha();
    for (const TextLine& line : lines) {
        float pen = r.x + (r.width - line.width) * anchor.x;
        for (size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = codepoints_[i];
            const GlFont::Glyph& glyph = font->Get(c);
            if (glyph.visible) {
                const float w = glyph.width * size, h = glyph.height * size;
                const glm::vec2 centre{pen + glyph.left * size + w * 0.5f, baseline + glyph.top * size - h * 0.5f};
                GpuInstance g{};
                SetModel(g, glm::vec3(toWorld * glm::vec4(w, 0, 0, 0)), glm::vec3(toWorld * glm::vec4(0, h, 0, 0)),
                         glm::vec3(toWorld * glm::vec4(centre, 0, 1)));
                Set4(g.color0, text.color.r, text.color.g, text.color.b, alpha);
                Set4(g.params, w, h, 0, 1);
                Set4(g.extra, -1, 0, 0, 0);
                Set4(g.uvRect, glyph.u0, glyph.v0, glyph.u1, glyph.v1);
                Push(QuadShape::Glyph, font->texture(), g);
            }
            pen += glyph.advance * size;
            if (i + 1 < line.end) pen += font->Kerning(c, codepoints_[i + 1]) * size;
        }
        baseline -= lineHeight;
    }
}

void UiPass::Walk(Scene& scene, const Transform* t, const ClipWindow& window) {
    const SceneObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return;
    const RectTransform* rt = o->GetComponent<RectTransform>();
    ClipWindow shown = window;
    const Scissor outer = scissor_;
    const bool masks = rt && rt->parts().mask;
    if (masks) {
        shown = window.ClippedBy(rt->rect());
        if (shown.rect.width <= 0 || shown.rect.height <= 0) return;
        // The window's screen rectangle, within the scissor already set.
        const Camera* cam = canvas_->eventCamera();
        glm::vec2 lo(1e9f), hi(-1e9f);
        const Rect& r = shown.rect;
        for (const glm::vec2 corner : {r.min(), r.max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
            const glm::vec3 world = t->TransformPoint(glm::vec3(corner, 0.0f));
            const glm::vec2 p = cam ? glm::vec2(cam->WorldToScreenPoint(world)) : glm::vec2(world);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        int x0 = std::max(0, static_cast<int>(std::floor(lo.x))), y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
        int x1 = std::min(width_, static_cast<int>(std::ceil(hi.x))), y1 = std::min(height_, static_cast<int>(std::ceil(hi.y)));
        if (outer.on) {
            x0 = std::max(x0, outer.x);
            y0 = std::max(y0, outer.y);
            x1 = std::min(x1, outer.x + outer.w);
            y1 = std::min(y1, outer.y + outer.h);
        }
        if (x1 <= x0 || y1 <= y0) return;
        FlushPending();
        scissor_ = {true, x0, y0, x1 - x0, y1 - y0};
        ApplyScissor();
    }
    // A group fading as one (a popup on its way in or out): drawn whole into a layer, then put on
    // the frame with the group's alpha, so that its parts keep hiding what lies under them on the
    // screen and each other. Groups below it fade element by element inside the layer.
    CanvasGroup* fading = rt ? rt->parts().group : nullptr;
    float fadingAlpha = 1.0f;
    if (fading != nullptr && (layered_ || fading->alpha <= 0.0f || fading->alpha >= 1.0f)) fading = nullptr;
    if (fading != nullptr) {
        FlushPending();
        if (renderer_.PrepareLayer(width_, height_)) {
            frame_.commands.push_back({.kind = Command::Kind::BeginLayer});
            layered_ = true;
            fadingAlpha = fading->alpha;
            fading->alpha = 1.0f;
        } else {
            fading = nullptr;
        }
    }
    for (const auto& c : o->components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->IsVisible()) continue;
        if (const auto* image = dynamic_cast<const Image*>(g)) AddImage(scene, *image);
        else if (const auto* text = dynamic_cast<const Text*>(g)) AddText(scene, *text);
    }
    for (const Transform* child : t->children()) {
        // Wholly outside the mask: nothing of it or below it would show.
        if (const RectTransform* crt = child->gameObject()->GetComponent<RectTransform>(); crt && shown.Excludes(child, crt->rect()))
            continue;
        Walk(scene, child, shown.Into(child));
    }
    if (fading != nullptr) PutLayer(fading, fadingAlpha);
    if (masks) {
        FlushPending();
        scissor_ = outer;
        ApplyScissor();
    }
}

void UiPass::PutLayer(CanvasGroup* group, float alpha) {
    // Inside the layer nothing of the world is there to hide the interface: the layer is then put
    // at the canvas's plane, where the world in front of the plane hides it as it would its parts.
    const bool depthTest = depthTest_;
    depthTest_ = false;
    FlushPending();
    depthTest_ = depthTest;
    group->alpha = alpha;
    layered_ = false;
    frame_.commands.push_back({.kind = Command::Kind::EndLayer});
    const RectTransform* root = canvas_->gameObject()->GetComponent<RectTransform>();
    if (root == nullptr) return;
    const Rect r = root->rect();
    const glm::mat4& toWorld = root->transform()->localToWorldMatrix();
    const glm::vec3 x = glm::vec3(toWorld * glm::vec4(r.width, 0, 0, 0));
    const glm::vec3 y = glm::vec3(toWorld * glm::vec4(0, r.height, 0, 0));
    GpuInstance g{};
    SetModel(g, x, y, glm::vec3(toWorld * glm::vec4(r.center(), 0, 1)));
    Set4(g.color0, alpha, alpha, alpha, alpha);
    Set4(g.params, glm::length(x), glm::length(y), 0, 1);
    Set4(g.extra, -1, 0, 0, 0);
    Set4(g.uvRect, 0, 1, 1, 0);  // the layer's rows start at the bottom
    Push(QuadShape::Texture, renderer_.layerTexture(), g);
    FlushCanvas(viewProj_, depthTest_, true);
}

void UiPass::ApplyScissor() { frame_.commands.push_back({.kind = Command::Kind::Scissor, .scissor = scissor_}); }

void UiPass::FlushPending() {
    for (auto& [name, font] : fonts_)
        if (font->ok()) font->Flush();
    FlushCanvas(viewProj_, depthTest_);
}

void UiPass::FlushCanvas(const glm::mat4& viewProj, bool depthTest, bool premultiplied) {
    const size_t end = frame_.batches.size();
    if (end == pendingBatch_) return;
    frame_.commands.push_back({.kind = Command::Kind::Quads,
                               .depthTest = depthTest,
                               .premultiplied = premultiplied,
                               .viewProj = viewProj,
                               .first = static_cast<std::uint32_t>(pendingBatch_),
                               .count = static_cast<std::uint32_t>(end - pendingBatch_)});
    pendingBatch_ = end;
}

bool UiPass::SameAsDrawn() const {
    if (!haveDrawn_ || frame_.commands != drawn_.commands || frame_.instances.size() != drawn_.instances.size() ||
        frame_.batches.size() != drawn_.batches.size())
        return false;
    for (size_t i = 0; i < frame_.batches.size(); ++i) {
        const GlRenderer::QuadBatch &a = frame_.batches[i], &b = drawn_.batches[i];
        if (a.texture != b.texture || a.font != b.font || a.first != b.first || a.count != b.count) return false;
    }
    return frame_.instances.empty() ||
           std::memcmp(frame_.instances.data(), drawn_.instances.data(), frame_.instances.size() * sizeof(GpuInstance)) == 0;
}

void UiPass::Draw() {
    renderer_.UploadQuadInstances(frame_.instances);
    for (const Command& c : frame_.commands) {
        switch (c.kind) {
            case Command::Kind::Quads:
                renderer_.DrawQuadBatches(c.viewProj, frame_.batches.data() + c.first, c.count, c.depthTest,
                                          c.premultiplied);
                break;
            case Command::Kind::BeginLayer: renderer_.BeginLayer(); break;
            case Command::Kind::EndLayer: renderer_.EndLayer(); break;
            case Command::Kind::Scissor:
                renderer_.SetScissor(c.scissor.on, c.scissor.x, c.scissor.y, c.scissor.w, c.scissor.h);
                break;
        }
    }
    renderer_.SetScissor(false, 0, 0, 0, 0);
    std::swap(frame_, drawn_);
    frame_.Clear();
    haveDrawn_ = true;
}

void UiPass::Record(Scene& scene, int width, int height) {
    frame_.Clear();
    pendingBatch_ = 0;
    scissor_ = {};
    const CanvasSystem* system = scene.FindSystem<CanvasSystem>();
    if (!system) return;
    width_ = width;
    height_ = height;
    roots_.clear();
    for (Canvas* c : system->canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    // A handful of canvases: an insertion sort keeps equal orders in creation order and allocates
    // nothing.
    for (size_t i = 1; i < roots_.size(); ++i)
        for (size_t j = i; j > 0 && roots_[j]->renderOrder() < roots_[j - 1]->renderOrder(); --j)
            std::swap(roots_[j], roots_[j - 1]);
    for (Canvas* canvas : roots_) {
        canvas_ = canvas;
        layered_ = false;
        // A camera's canvas is a plane in its world: what stands in front of the plane (cubes in the
        // tray) stays in front of the interface. An overlay covers everything.
        if (const Camera* cam = canvas->eventCamera()) {
            viewProj_ = cam->projectionMatrix() * cam->worldToCameraMatrix();
            depthTest_ = true;
        } else {
            viewProj_ = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
            depthTest_ = false;
        }
        Walk(scene, canvas->transform(), ClipWindow{});
        FlushPending();
    }
    canvas_ = nullptr;
}

}  // namespace mw
