// Building the draw list: collecting the renderers, sorting them into batches, counting the calls.
#include "platform/render/DrawList.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace mw {

const Material* DefaultQuadMaterial() {
    static const Material material = [] {
        Material m("Quad", shaders::kUnlit);
        m.renderQueue = queues::kTransparent;
        return m;
    }();
    return &material;
}

int DrawBatch::TrianglesPerInstance() const {
    if (kind == Kind::Quad) return 2;
    if (!mesh) return 0;
    return submesh < 0 ? mesh->TriangleCount() : mesh->TriangleCount(submesh);
}

namespace {

// The texture that decides a batch: cube pictures live in one array and differ per instance, so
// only other meshes and quads split batches by texture.
const std::string& BatchTexture(DrawBatch::Kind kind, const Material* m, const std::string* sprite) {
    static const std::string none;
    if (kind == DrawBatch::Kind::Quad) return sprite ? *sprite : none;
    if (m->shader == shaders::kCube) return none;
    return m->mainTexture;
}

}  // namespace

std::uint32_t DrawList::KeyOf(const Item& it) {
    BatchKey k{it.kind, it.mesh, it.submesh, it.transparent, it.queue, it.material->shader, 0, 0, 1,
               BatchTexture(it.kind, it.material, it.sprite)};
    if (it.transparent) {
        k.src = static_cast<int>(it.material->srcBlend());
        k.dst = static_cast<int>(it.material->dstBlend());
        k.zwrite = it.material->zWrite() ? 1 : 0;
    }
    // A frame has a handful of distinct keys; the last one found is the likeliest next.
    if (lastKey_ < keys_.size() && keys_[lastKey_] == k) return lastKey_;
    for (std::uint32_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == k) return lastKey_ = i;
    keys_.push_back(k);
    return lastKey_ = static_cast<std::uint32_t>(keys_.size() - 1);
}

float DrawList::DepthOf(const glm::vec3& world) const { return glm::dot(world - cameraPosition_, cameraForward_); }

void DrawList::AddMesh(const MeshRenderer& r, const glm::mat4& model) {
    const Mesh* mesh = r.mesh.get();
    const auto& mats = r.sharedMaterials();
    const int slots = std::min(mesh->subMeshCount(), static_cast<int>(mats.size()));
    if (slots == 0) return;

    DrawInstance inst;
    inst.model = model;
    const Material* first = nullptr;
    bool allBlended = true;
    for (int s = 0; s < slots; ++s) {
        const Material* m = mats[static_cast<size_t>(s)].get();
        if (!m) continue;
        if (!first) first = m;
        if (s < 3) inst.colors[s] = m->color;
        allBlended = allBlended && m->IsTransparent();
    }
    if (!first) return;
    // A slot without a material (a picture that could not be found) shows the body's plain colour
    // rather than a hole.
    if (!mats[0] && slots > 1 && mats[1]) inst.colors[0] = mats[1]->color;
    if (mats[0] && !mats[0]->mainTexture.empty()) inst.texture = &mats[0]->mainTexture;

    const float depth = DepthOf(glm::vec3(model[3]));
    if (allBlended && first->shader == shaders::kCube) {
        items_.push_back({inst, DrawBatch::Kind::Mesh, mesh, -1, first, nullptr, true, first->renderQueue, 0, depth});
        return;
    }
    for (int s = 0; s < slots; ++s) {
        const Material* m = mats[static_cast<size_t>(s)].get();
        if (!m && s == 0 && slots > 1) m = mats[1].get();
        if (!m) continue;
        const bool blended = m->IsTransparent();
        items_.push_back({inst, DrawBatch::Kind::Mesh, mesh, s, m, nullptr, blended, m->renderQueue, 0, depth});
    }
}

void DrawList::AddQuad(const Material* m, const std::string* sprite, const glm::mat4& model, const glm::vec4& color,
                       const glm::vec4& params, int order) {
    DrawInstance inst;
    inst.model = model;
    inst.colors[0] = color;
    inst.params = params;
    inst.texture = sprite;
    items_.push_back({inst, DrawBatch::Kind::Quad, nullptr, 0, m, sprite, m->IsTransparent(), m->renderQueue, order,
                      DepthOf(glm::vec3(model[3]))});
}

void DrawList::AddParticles(const ParticleSystem& ps) {
    const Material* m = ps.sharedMaterial() ? ps.sharedMaterial() : DefaultQuadMaterial();
    for (const auto& p : ps.particles()) {
        const float size = ps.SizeOf(p);
        const float angle = p.spin * p.age;
        const glm::vec3 right = (cameraRight * std::cos(angle) + cameraUp * std::sin(angle)) * size;
        const glm::vec3 up = (cameraUp * std::cos(angle) - cameraRight * std::sin(angle)) * size;
        glm::mat4 model(1.0f);
        model[0] = glm::vec4(right, 0);
        model[1] = glm::vec4(up, 0);
        model[2] = glm::vec4(cameraForward_, 0);
        model[3] = glm::vec4(p.position, 1);
        AddQuad(m, &ps.sprite, model, ps.ColorOf(p), {size, size, 0, 1}, 0);
    }
}

void DrawList::AddLine(const LineRenderer& line) {
    const auto& pts = line.positions();
    if (pts.size() < 2) return;
    const Material* m = line.sharedMaterial() ? line.sharedMaterial() : DefaultQuadMaterial();
    const glm::mat4& toWorld = line.transform()->localToWorldMatrix();
    const float segments = static_cast<float>(pts.size() - 1);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        glm::vec3 a = pts[i], b = pts[i + 1];
        if (!line.useWorldSpace) {
            a = glm::vec3(toWorld * glm::vec4(a, 1));
            b = glm::vec3(toWorld * glm::vec4(b, 1));
        }
        const glm::vec3 d = b - a;
        if (glm::dot(d, d) < 1e-12f) continue;
        const float t = (static_cast<float>(i) + 0.5f) / segments;
        const float width = glm::mix(line.startWidth, line.endWidth, t);
        glm::vec3 side = glm::cross(d, cameraForward_);
        const float sl = glm::length(side);
        side = sl > 1e-6f ? side / sl * width : cameraUp * width;
        glm::mat4 model(1.0f);
        model[0] = glm::vec4(d, 0);
        model[1] = glm::vec4(side, 0);
        model[2] = glm::vec4(cameraForward_, 0);
        model[3] = glm::vec4((a + b) * 0.5f, 1);
        AddQuad(m, &line.sprite, model, glm::mix(line.startColor, line.endColor, t),
                {glm::length(d), width, 0, 1}, 0);
    }
}

void DrawList::Build(Scene& scene, const Camera& camera) {
    items_.clear();
    keys_.clear();
    lastKey_ = 0;
    order_.clear();
    batches_.clear();
    instances_.clear();
    stats_ = {};

    view = camera.worldToCameraMatrix();
    projection = camera.projectionMatrix();
    viewProj_ = projection * view;
    clearColor = camera.backgroundColor;
    const Transform* ct = camera.transform();
    cameraPosition_ = ct->position();
    cameraForward_ = ct->forward();
    cameraRight = ct->right();
    cameraUp = ct->up();

    if (const RenderList* list = scene.FindSystem<RenderList>()) {
        for (RenderComponent* r : list->renderers()) {
            if (!r->isActiveAndEnabled()) continue;
            const SceneObject* obj = r->gameObject();
            if (!(camera.cullingMask & (1 << (obj->layer & 31)))) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
                if (mr->mesh) AddMesh(*mr, obj->transform()->localToWorldMatrix());
            } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
                const Material* m = sr->sharedMaterial() ? sr->sharedMaterial() : DefaultQuadMaterial();
                const glm::mat4 model =
                    glm::scale(obj->transform()->localToWorldMatrix(), glm::vec3(sr->size, 1.0f));
                const glm::vec3 s = obj->transform()->lossyScale();
                AddQuad(m, &sr->sprite, model, sr->color * m->color, {sr->size.x * s.x, sr->size.y * s.y, 0, 1},
                        sr->sortingOrder);
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
                AddParticles(*ps);
            } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
                AddLine(*lr);
            }
        }
    }

    order_.resize(items_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) {
        order_[i] = i;
        items_[i].batch = KeyOf(items_[i]);
    }
    // Ties go by collection order; std::sort with that last key is stable without the temporary
    // buffer std::stable_sort would allocate every frame.
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t ia, std::uint32_t ib) {
        const Item& a = items_[ia];
        const Item& b = items_[ib];
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (!a.transparent) {
            // Opaque: group what can share a call, then front to back to save shading.
            if (a.batch != b.batch) return a.batch < b.batch;
            if (a.depth != b.depth) return a.depth < b.depth;
            return ia < ib;
        }
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return ia < ib;
    });

    instances_.reserve(items_.size());
    for (const std::uint32_t i : order_) {
        const Item& it = items_[i];
        if (batches_.empty() || items_[order_[batches_.back().first]].batch != it.batch) {
            DrawBatch b;
            b.kind = it.kind;
            b.mesh = it.mesh;
            b.submesh = it.submesh;
            b.material = it.material;
            b.sprite = it.sprite;
            b.transparent = it.transparent;
            b.queue = it.queue;
            b.first = static_cast<std::uint32_t>(instances_.size());
            batches_.push_back(b);
        }
        instances_.push_back(it.instance);
        ++batches_.back().count;
    }

    for (const DrawBatch& b : batches_) {
        ++stats_.drawCalls;
        if (b.kind == DrawBatch::Kind::Mesh) ++stats_.meshDrawCalls;
        stats_.instances += static_cast<int>(b.count);
        stats_.triangles += b.TrianglesPerInstance() * static_cast<int>(b.count);
    }
}

}  // namespace mw
