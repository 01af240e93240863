// Building the draw list: collecting the renderers, sorting them into batches, counting the calls.
#include "platform/render/DrawList.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <functional>
#include <string_view>

namespace mw {

// Turns a scene's visible renderers into sorted batches of instances, so that things sharing mesh,
// shader and blending go out in one draw call. Build asks Compare what changed since the last
// list, then keeps the list, patches it in place or rebuilds it. A rebuild drops cubes walled in
// by others, collects items, numbers their batch keys, sorts them and cuts the sorted run into
// batches; KeepWatches then records what the next Compare measures against. The instances, their
// renderer indices and their depths lie in three parallel arrays, so code that reorders one must
// reorder the others alike. SetCamera has to run before Patch or Rebuild, because depths and
// camera-facing quads are computed from its fields.
const Material* DefaultQuadMaterial() {
    // Built on first use and kept from then on, so the items and batches that store its address
    // stay valid from one frame to the next.
    static const Material material = [] {
        Material m("Quad", shaders::kUnlit);
        m.renderQueue = queues::kTransparent;
        return m;
    }();
    return &material;
}

// A negative submesh stands for the whole mesh drawn as one instance, so its count covers the
// triangles of every submesh; from 0 up it counts that submesh alone.
int DrawBatch::TrianglesPerInstance() const {
    if (kind == Kind::Quad) return 2;
    if (!mesh) return 0;
    return submesh < 0 ? mesh->TriangleCount() : mesh->TriangleCount(submesh);
}

namespace {

// The texture that decides a batch: cube pictures live in one array and differ per instance, so
// only other meshes and quads split batches by texture.
const std::string& BatchTexture(DrawBatch::Kind kind, const Material* m, const std::string* sprite) {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    if (kind == DrawBatch::Kind::Quad) return sprite ? *sprite : none;
    if (m->shader == shaders::kCube) return none;
    return m->mainTexture;
}

}  // namespace

// Gives the item's batch as an index into keys_, so that the sort compares small numbers instead
// of whole keys. Keys are numbered in the order they first turn up, and Rebuild clears them, so a
// number means nothing beyond the rebuild that made it.
std::uint32_t DrawList::KeyOf(const Item& it) {
    BatchKey k{it.kind, it.mesh, it.submesh, it.transparent, it.queue, it.material->shader, 0, 0, 1,
               BatchTexture(it.kind, it.material, it.sprite)};
    // Opaque items keep the fixed values 0, 0 and 1 given above, so two opaque materials that
    // differ only in their blend settings still share a batch.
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

// Signed distance along the camera's forward, not the straight distance: a point 3 to the side and
// 4 ahead has depth 4, and a point behind the camera has a negative one.
float DrawList::DepthOf(const glm::vec3& world) const { return glm::dot(world - cameraPosition_, cameraForward_); }

namespace {

// The colour of each slot of a mesh instance from the renderer's materials. A slot without a
// material (a picture that could not be found) shows the body's plain colour rather than a hole.
void FillColors(DrawInstance& inst, const std::vector<MaterialPtr>& mats, int slots) {
    // An instance holds colours for three slots at most; further slots are ignored. An empty slot
    // leaves the colour already in the instance untouched.
    for (int s = 0; s < slots && s < 3; ++s)
        if (const Material* m = mats[static_cast<size_t>(s)].get()) inst.colors[s] = m->color();
    // Reads mats[0] without a check, so callers need at least one slot. AddMesh returns early on
    // none, and Patch comes here only for instances that AddMesh made.
    if (!mats[0] && slots > 1 && mats[1]) inst.colors[0] = mats[1]->color();
}

// A slot needs both a submesh and a material entry, so the shorter list decides: 3 submeshes with
// 2 materials give 2 slots. The mesh must not be null, which Visible has checked by the time this
// is called.
int SlotsOf(const MeshRenderer& r) {
    return std::min(r.mesh()->subMeshCount(), static_cast<int>(r.sharedMaterials().size()));
}

// Whether the cube shader draws every slot of the renderer alike (all opaque in one queue, or all
// blended), so that the cube is one instance of one call; `blended` tells which.
bool DrawnWhole(const MeshRenderer& r, bool& blended) {
    // The first pass finds the first material present and whether the slots are all blended; the
    // second needs that answer to judge each slot. Empty slots are passed over in both. One opaque
    // and one blended slot give false, as do two opaque slots in different queues.
    const auto& mats = r.sharedMaterials();
    const int slots = SlotsOf(r);
    const Material* first = nullptr;
    bool allBlended = true;
    for (int s = 0; s < slots; ++s) {
        const Material* m = mats[static_cast<size_t>(s)].get();
        if (!m) continue;
        if (!first) first = m;
        allBlended = allBlended && m->IsTransparent();
    }
    // Set before the early return, so it is also true for a renderer without a single material; it
    // means something only when the function returns true.
    blended = allBlended;
    if (!first || first->shader != shaders::kCube) return false;
    for (int s = 0; s < slots; ++s) {
        const Material* m = mats[static_cast<size_t>(s)].get();
        if (m && (m->shader != shaders::kCube ||
                  !(allBlended || (!m->IsTransparent() && m->renderQueue == first->renderQueue))))
            return false;
    }
    return true;
}

// A rotation by quarter turns only: every entry of its matrix is 0 or ±1.
bool QuarterTurns(const glm::quat& q) {
    // A turn of 90 degrees gives entries of 0 and 1 and passes; one of 45 degrees gives entries
    // near 0.707 and fails. The tolerance of 1e-3 takes up rounding in the quaternion.
    const glm::mat3 m = glm::mat3_cast(q);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const float a = std::abs(m[c][r]);
            if (a > 1e-3f && std::abs(a - 1.0f) > 1e-3f) return false;
        }
    return true;
}

// The lattice cell of a cube: twice its position in its own size, when that is whole, its scale
// even and its rotation by quarter turns.
bool LatticeCellOf(const Transform& t, glm::ivec3& out) {
    // The evenness test is relative to the size, so small and large cubes are judged alike. Zero
    // and negative scales are turned away first, as the position is divided by the scale below.
    const glm::vec3 s = t.localScale();
    if (s.x <= 0 || std::abs(s.y - s.x) > 1e-4f * s.x || std::abs(s.z - s.x) > 1e-4f * s.x) return false;
    if (!QuarterTurns(t.localRotation())) return false;
    // Doubling makes half-cube offsets whole, so boxes centred on a cube or between two both fit.
    // With scale 0.5, a cube at x = 0.25 gets 0.25 / 0.5 * 2 = 1 and the next one, at 0.75, gets
    // 3: touching neighbours lie two cells apart.
    const glm::vec3 twice = t.localPosition() / s.x * 2.0f;
    const glm::vec3 cell = glm::round(twice);
    if (glm::any(glm::greaterThan(glm::abs(twice - cell), glm::vec3(1e-3f)))) return false;
    out = glm::ivec3(cell);
    return true;
}

}  // namespace

// Fills enclosed_ with one flag per renderer, by its index in the list. It also leaves lattice_
// filled, hidden cubes included, and KeepWatches reads that after the items are built.
void DrawList::FindEnclosed(const RenderList* list, int cullingMask) {
    lattice_.clear();
    enclosed_.assign(list ? list->renderers().size() : 0, false);
    if (!list) return;
    const auto& renderers = list->renderers();
    for (std::uint32_t i = 0; i < renderers.size(); ++i) {
        const RenderComponent* r = renderers[i];
        // The kind has to be tested before the cast below, and Visible before DrawnWhole, which
        // reads the mesh without a null check.
        if (r->kind() != RenderComponent::Kind::Mesh || !Visible(*r, cullingMask)) continue;
        const auto& mr = static_cast<const MeshRenderer&>(*r);
        bool blended = false;
        // Blended cubes are left out because what lies behind them shows through, so they cannot
        // count as cover.
        if (!DrawnWhole(mr, blended) || blended) continue;
        const Transform* t = r->gameObject()->transform();
        glm::ivec3 cell;
        if (!LatticeCellOf(*t, cell)) continue;
        // The cell is in the parent's space, so cubes are comparable only under the same parent,
        // with the same mesh and exactly the same size. The index i leads back to the renderer.
        lattice_.push_back({t->parent(), mr.mesh().get(), t->localScale().x, cell, i});
    }
    auto group = [](const LatticeCell& a, const LatticeCell& b) {
        return a.parent == b.parent && a.mesh == b.mesh && a.size == b.size;
    };
    // Sorting puts the members of a group next to each other, which the scan below relies on. The
    // order of the groups among themselves has no effect on the result.
    std::sort(lattice_.begin(), lattice_.end(), [](const LatticeCell& a, const LatticeCell& b) {
        if (a.parent != b.parent) return a.parent < b.parent;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.size < b.size;
    });
    // Each group of equal cubes under one parent on a grid of its cells, one cell of room round
    // it. A cube is hidden when all 26 cells round it hold one: no line of sight passes between
    // its neighbours to it.
    for (size_t begin = 0; begin < lattice_.size();) {
        size_t end = begin + 1;
        while (end < lattice_.size() && group(lattice_[begin], lattice_[end])) ++end;
        glm::ivec3 lo = lattice_[begin].cell, hi = lo;
        for (size_t k = begin; k < end; ++k) {
            lo = glm::min(lo, lattice_[k].cell);
            hi = glm::max(hi, lattice_[k].cell);
        }
        // Neighbours are looked up two cells away, so this margin keeps each lookup inside the
        // grid without a bounds check. A lone cube at cell 1 gives lo = -1 and hi = 3, so 5 cells
        // along that axis.
        lo -= glm::ivec3(2);
        hi += glm::ivec3(2);
        const glm::ivec3 dim = hi - lo + glm::ivec3(1);
        const auto at = [&](const glm::ivec3& c) {
            return (static_cast<size_t>(c.z - lo.z) * static_cast<size_t>(dim.y) + static_cast<size_t>(c.y - lo.y)) *
                       static_cast<size_t>(dim.x) +
                   static_cast<size_t>(c.x - lo.x);
        };
        // One buffer serves the groups in turn, so it is zeroed here; marks of the previous group
        // would otherwise count as cover.
        occupied_.assign(static_cast<size_t>(dim.x) * static_cast<size_t>(dim.y) * static_cast<size_t>(dim.z), 0);
        for (size_t k = begin; k < end; ++k) occupied_[at(lattice_[k].cell)] = 1;
        for (size_t k = begin; k < end; ++k) {
            bool all = true;
            // Steps of 2 go from one touching cube to the next. The step (0, 0, 0) tests the
            // cube's own cell, which is occupied anyway. In a block of 3 by 3 by 3 cubes only the
            // middle one passes; the others have a side without a neighbour.
            for (int dz = -2; dz <= 2 && all; dz += 2)
                for (int dy = -2; dy <= 2 && all; dy += 2)
                    for (int dx = -2; dx <= 2 && all; dx += 2)
                        all = occupied_[at(lattice_[k].cell + glm::ivec3(dx, dy, dz))] != 0;
            enclosed_[lattice_[k].source] = all;
        }
        begin = end;
    }
}

// Adds one item when the cube shader can draw the renderer whole, otherwise one per slot that has
// a material. The source index goes with each item, so that Patch can find the renderer of an
// instance later.
void DrawList::AddMesh(const MeshRenderer& r, const glm::mat4& model, std::uint32_t source) {
    const Mesh* mesh = r.mesh().get();
    const auto& mats = r.sharedMaterials();
    const int slots = SlotsOf(r);
    if (slots == 0) return;

    DrawInstance inst;
    inst.model = model;
    const Material* first = nullptr;
    // The first material present speaks for the whole cube. Without one there is nothing to draw
    // with, and no item is made.
    for (int s = 0; s < slots && !first; ++s) first = mats[static_cast<size_t>(s)].get();
    if (!first) return;
    FillColors(inst, mats, slots);
    // Every slot drawn by the cube shader alike: the cube is one instance of one call, the shader
    // picks each slot's colour.
    bool allBlended = false;
    const bool whole = DrawnWhole(r, allBlended);
    // Textures are held as pointers into the material's own strings, not as copies, so the
    // materials must outlive the instances that refer to them.
    if (mats[0] && !mats[0]->mainTexture.empty()) inst.texture = &mats[0]->mainTexture;
    if (mats[0] && !mats[0]->markTexture.empty()) inst.mark = &mats[0]->markTexture;
    if (slots > Mesh::kBodySlot && mats[Mesh::kBodySlot] && !mats[Mesh::kBodySlot]->detailTexture.empty())
        inst.detail = &mats[Mesh::kBodySlot]->detailTexture;

    // Column 3 of the matrix is the object's origin in the world; the slots share this one depth.
    const float depth = DepthOf(glm::vec3(model[3]));
    if (whole) {
        items_.push_back(
            {inst, DrawBatch::Kind::Mesh, mesh, -1, first, nullptr, allBlended, first->renderQueue, 0, depth, source});
        return;
    }
    for (int s = 0; s < slots; ++s) {
        const Material* m = mats[static_cast<size_t>(s)].get();
        // An empty slot 0 borrows the material of slot 1, to match the colour FillColors gave it.
        // Other empty slots are skipped.
        if (!m && s == 0 && slots > 1) m = mats[1].get();
        if (!m) continue;
        const bool blended = m->IsTransparent();
        items_.push_back({inst, DrawBatch::Kind::Mesh, mesh, s, m, nullptr, blended, m->renderQueue, 0, depth, source});
    }
}

// Sprites, particles and line segments all end here. The first two values of params are the quad's
// width and height in the world, and the depth is that of its centre. The sprite name is kept by
// address, so its owner must outlive the list.
void DrawList::AddQuad(const Material* m, const std::string* sprite, const glm::mat4& model, const glm::vec4& color,
                       const glm::vec4& params, int order, std::uint32_t source) {
    DrawInstance inst;
    inst.model = model;
    inst.colors[0] = color;
    inst.params = params;
    inst.texture = sprite;
    items_.push_back({inst, DrawBatch::Kind::Quad, nullptr, 0, m, sprite, m->IsTransparent(), m->renderQueue, order,
                      DepthOf(glm::vec3(model[3])), source});
}

// Builds one quad per live particle, facing the camera, from the axes that SetCamera stored. A
// camera that turns therefore needs new quads, which Compare ensures by asking for a rebuild.
void DrawList::AddParticles(const ParticleSystem& ps, std::uint32_t source) {
    const Material* m = ps.sharedMaterial() ? ps.sharedMaterial() : DefaultQuadMaterial();
    for (const auto& p : ps.particles()) {
        const float size = ps.SizeOf(p);
        const float angle = p.spin * p.age;
        // Turns the camera's right and up by the particle's angle within the screen plane. At a
        // quarter turn right becomes the camera's up, and up becomes the camera's left.
        const glm::vec3 right = (cameraRight * std::cos(angle) + cameraUp * std::sin(angle)) * size;
        const glm::vec3 up = (cameraUp * std::cos(angle) - cameraRight * std::sin(angle)) * size;
        glm::mat4 model(1.0f);
        model[0] = glm::vec4(right, 0);
        model[1] = glm::vec4(up, 0);
        model[2] = glm::vec4(cameraForward_, 0);
        model[3] = glm::vec4(p.position, 1);
        AddQuad(m, &ps.sprite, model, ps.ColorOf(p), {size, size, 0, 1}, 0, source);
    }
}

// Makes one quad per pair of neighbouring points, so n points give up to n - 1 quads; fewer than
// two points draw nothing.
void DrawList::AddLine(const LineRenderer& line, std::uint32_t source) {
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
        // The test is on the squared length, so segments shorter than 1e-6 are dropped; their
        // direction would be meaningless.
        if (glm::dot(d, d) < 1e-12f) continue;
        // Width and colour are taken at the middle of the segment. Three points make two segments
        // with t = 0.25 and 0.75, so widths from 1 to 3 give 1.5 and 2.5.
        const float t = (static_cast<float>(i) + 0.5f) / segments;
        const float width = glm::mix(line.startWidth, line.endWidth, t);
        // The cross product is square to both the segment and the view, which turns the flat side
        // of the quad to the camera. It vanishes for a segment running straight along the view,
        // and the camera's up then stands in to avoid a division by zero.
        glm::vec3 side = glm::cross(d, cameraForward_);
        const float sl = glm::length(side);
        side = sl > 1e-6f ? side / sl * width : cameraUp * width;
        glm::mat4 model(1.0f);
        // The x axis is the whole segment and the origin its midpoint, so a unit quad centred on
        // its origin reaches exactly from a to b.
        model[0] = glm::vec4(d, 0);
        model[1] = glm::vec4(side, 0);
        model[2] = glm::vec4(cameraForward_, 0);
        model[3] = glm::vec4((a + b) * 0.5f, 1);
        AddQuad(m, &line.sprite, model, glm::mix(line.startColor, line.endColor, t),
                {glm::length(d), width, 0, 1}, 0, source);
    }
}

bool DrawList::Visible(const RenderComponent& r, int cullingMask) const {
    if (!r.isActiveAndEnabled()) return false;
    // The mask on the layer keeps the shift within 0 to 31; shifting an int further would be
    // undefined.
    if (!(cullingMask & (1 << (r.gameObject()->layer & 31)))) return false;
    // A mesh renderer without a mesh counts as invisible. Code that runs after this test reads the
    // mesh without checking it again.
    return r.kind() != RenderComponent::Kind::Mesh || static_cast<const MeshRenderer&>(r).mesh() != nullptr;
}

// Condenses what a renderer shows in plain fields into one number that Compare can hold against
// the stored one. Particles and lines give just their count, and meshes give 0 because their
// version and transform are watched instead.
std::size_t DrawList::DigestOf(const RenderComponent& r) {
    switch (r.kind()) {
        case RenderComponent::Kind::Sprite: {
            const auto& sr = static_cast<const SpriteRenderer&>(r);
            std::size_t h = std::hash<std::string_view>{}(sr.sprite);
            const float fields[] = {sr.color.r, sr.color.g, sr.color.b, sr.color.a, sr.size.x, sr.size.y,
                                    static_cast<float>(sr.sortingOrder)};
            // Multiplying before each xor makes the place of a field count, so a swap of red and
            // green gives another digest.
            for (const float f : fields) h = h * 1000003u ^ std::hash<float>{}(f);
            return h;
        }
        case RenderComponent::Kind::Particles:
            return static_cast<const ParticleSystem&>(r).particles().size();
        case RenderComponent::Kind::Line:
            return static_cast<const LineRenderer&>(r).positions().size();
        case RenderComponent::Kind::Mesh: break;
    }
    return 0;
}

void DrawList::SetCamera(const Camera& camera, const glm::mat4& v, const glm::mat4& p) {
    view = v;
    projection = p;
    // The view is applied first and then the projection, since the rightmost matrix acts first on
    // a column vector.
    viewProj_ = projection * view;
    clearColor = camera.backgroundColor;
    const Transform* ct = camera.transform();
    cameraPosition_ = ct->position();
    cameraForward_ = ct->forward();
    cameraRight = ct->right();
    cameraUp = ct->up();
}

// Decides between keeping, patching and rebuilding, and marks moved renderers and changed colours
// for Patch on the way. It may return Rebuild with some marks already set; that does no harm,
// since KeepWatches starts the watches anew.
DrawList::Change DrawList::Compare(const Scene& scene, const RenderList* list, const Camera& camera,
                                   const glm::mat4& v, const glm::mat4& p, bool& recolor) {
    if (!valid_ || list != list_ || &camera != camera_ || camera.cullingMask != cullingMask_) return Change::Rebuild;
    if (list && list->version() != listVersion_) return Change::Rebuild;
    // A turned camera changes every depth; blended instances and quads then need a new order or
    // new corners.
    const bool viewMoved = v != view || p != projection;
    if (viewMoved && (anyBlended_ || anyQuads_)) return Change::Rebuild;
    bool moved = viewMoved;
    if (list) {
        const auto& renderers = list->renderers();
        if (renderers.size() != watches_.size()) return Change::Rebuild;
        const int mask = camera.cullingMask;
        // While the scene notes no change, only the sprites, particles and lines (few, and what
        // they show lies in plain fields) need a look. Otherwise each renderer gets one.
        const bool lookAtAll = viewMoved || scene.renderChanges() != sceneChanges_;
        const size_t count = lookAtAll ? renderers.size() : others_.size();
        for (size_t k = 0; k < count; ++k) {
            const size_t i = lookAtAll ? k : others_[k];
            Watch& w = watches_[i];
            const RenderComponent* r = renderers[i];
            const bool visible = Visible(*r, mask);
            // The renderer's identity is compared before the watch's transform is used below, so a
            // watch is not applied to another renderer that took its index.
            if (visible != w.visible || r != w.renderer) return Change::Rebuild;
            if (!visible) continue;
            // A moved camera marks each visible renderer as moved, because depths change even
            // where the model matrix does not.
            w.moved = viewMoved;
            if (r->version() != w.version) return Change::Rebuild;
            const bool transformMoved = w.transform->version() != w.transformVersion;
            switch (w.kind) {
                case RenderComponent::Kind::Mesh:
                    if (transformMoved) {
                        // A blended mesh that moves may need another place in the back-to-front
                        // order, and Patch re-sorts opaque batches only.
                        if (w.blended) return Change::Rebuild;
                        // A cube that left its place in a box may uncover others; one that came
                        // to a place may cover them.
                        const Transform* t = w.transform;
                        // The local pose is compared, not the world one: when a whole box moves
                        // with its parent, its cubes keep their cells and what they hide, so a
                        // patch is enough. The stored pose is that of the last rebuild, the same
                        // moment lattice_ describes.
                        const bool localMoved = t->localPosition() != w.localPosition ||
                                                t->localRotation() != w.localRotation || t->localScale() != w.localScale;
                        glm::ivec3 cell;
                        if (localMoved && (w.onLattice || (w.opaqueCube && LatticeCellOf(*t, cell))))
                            return Change::Rebuild;
                        w.moved = moved = true;
                    }
                    break;
                case RenderComponent::Kind::Sprite:
                    if (transformMoved || DigestOf(*r) != w.digest) return Change::Rebuild;
                    break;
                // Live particles move every frame; lines may have been given other points.
                case RenderComponent::Kind::Particles:
                    // The stored count matters as well as the present one: going from 12 particles
                    // to 0 needs one more rebuild to clear the old quads, while 0 before and 0 now
                    // needs nothing.
                    if (w.digest || DigestOf(*r)) return Change::Rebuild;
                    break;
                case RenderComponent::Kind::Line:
                    if (DigestOf(*r) >= 2) return Change::Rebuild;
                    break;
            }
        }
    }
    for (const MeshWatch& m : meshes_)
        if (m.mesh->version() != m.version) return Change::Rebuild;
    // One counter covers the changes of materials as a whole, so the loop is skipped while it
    // stands still. A new version or queue can alter keys or order and forces a rebuild; a colour
    // alone does not.
    if (Material::Changes() != materialChanges_) {
        for (const MaterialWatch& m : materials_) {
            if (m.material->version() != m.version || m.material->renderQueue != m.queue) return Change::Rebuild;
            // The loop goes on after a changed colour, since a later material may still call for a
            // rebuild.
            if (m.material->color() != m.color) recolor = true;
        }
    }
    // Sprites take their material's colour into their own: those are rebuilt.
    if (recolor && anyQuads_) return Change::Rebuild;
    return moved || recolor ? Change::Patch : Change::None;
}

// Must run after the items are built, because it takes the lattice, blended and quad flags from
// lattice_ and items_ of the same rebuild.
void DrawList::KeepWatches(const RenderList* list, const Camera& camera) {
    valid_ = true;
    list_ = list;
    camera_ = &camera;
    cullingMask_ = camera.cullingMask;
    listVersion_ = list ? list->version() : 0;
    watches_.clear();
    materials_.clear();
    meshes_.clear();
    others_.clear();
    anyBlended_ = anyQuads_ = false;
    if (!list) return;
    const auto& renderers = list->renderers();
    watches_.resize(renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i) {
        const RenderComponent* r = renderers[i];
        Watch& w = watches_[i];
        w.renderer = r;
        w.kind = r->kind();
        w.visible = Visible(*r, cullingMask_);
        // The watch of an invisible renderer stops here with its transform unset; Compare passes
        // over such a watch before reading it.
        if (!w.visible) continue;
        w.transform = r->gameObject()->transform();
        w.transformVersion = w.transform->version();
        w.localPosition = w.transform->localPosition();
        w.localRotation = w.transform->localRotation();
        w.localScale = w.transform->localScale();
        w.version = r->version();
        if (r->kind() == RenderComponent::Kind::Mesh) {
            const Mesh* mesh = static_cast<const MeshRenderer*>(r)->mesh().get();
            // Drops runs of the same mesh cheaply while collecting; repeats that are not next to
            // each other go in the sort and unique below.
            if (meshes_.empty() || meshes_.back().mesh != mesh) meshes_.push_back({mesh, mesh->version()});
        } else {
            others_.push_back(static_cast<std::uint32_t>(i));
        }
        w.digest = DigestOf(*r);
        for (const MaterialPtr& m : r->sharedMaterials())
            if (m) materials_.push_back({m.get(), m->color(), m->renderQueue, m->version()});
    }
    // Taken from lattice_ rather than items_, because enclosed cubes have no item, yet moving one
    // must also lead to a rebuild.
    for (const LatticeCell& c : lattice_) watches_[c.source].onLattice = true;
    for (const Item& it : items_)
        if (it.kind == DrawBatch::Kind::Mesh && it.submesh < 0 && !it.transparent) watches_[it.source].opaqueCube = true;
    // One blended slot is enough to mark the whole renderer, since a move of it shifts that slot's
    // depth too.
    for (const Item& it : items_) {
        if (it.transparent) {
            watches_[it.source].blended = true;
            anyBlended_ = true;
        }
        if (it.kind == DrawBatch::Kind::Quad) anyQuads_ = true;
    }
    // std::unique removes adjacent repeats only, hence the sort by address first.
    std::sort(meshes_.begin(), meshes_.end(), [](const MeshWatch& a, const MeshWatch& b) { return a.mesh < b.mesh; });
    meshes_.erase(std::unique(meshes_.begin(), meshes_.end(),
                              [](const MeshWatch& a, const MeshWatch& b) { return a.mesh == b.mesh; }),
                  meshes_.end());
    std::sort(materials_.begin(), materials_.end(),
              [](const MaterialWatch& a, const MaterialWatch& b) { return a.material < b.material; });
    materials_.erase(std::unique(materials_.begin(), materials_.end(),
                                 [](const MaterialWatch& a, const MaterialWatch& b) { return a.material == b.material; }),
                     materials_.end());
}

void DrawList::AddSprite(const SpriteRenderer& sr, std::uint32_t source) {
    const Transform* t = sr.gameObject()->transform();
    const Material* m = sr.sharedMaterial() ? sr.sharedMaterial() : DefaultQuadMaterial();
    const glm::mat4 model = glm::scale(t->localToWorldMatrix(), glm::vec3(sr.size, 1.0f));
    const glm::vec3 s = t->lossyScale();
    AddQuad(m, &sr.sprite, model, sr.color * m->color(), {sr.size.x * s.x, sr.size.y * s.y, 0, 1}, sr.sortingOrder,
            source);
}

void DrawList::CollectItems(const RenderList* list, int cullingMask) {
    FindEnclosed(list, cullingMask);
    if (!list) return;
    const auto& renderers = list->renderers();
    for (std::uint32_t i = 0; i < renderers.size(); ++i) {
        const RenderComponent* r = renderers[i];
        if (!Visible(*r, cullingMask)) continue;
        if (enclosed_[i]) {
            ++stats_.enclosed;
            continue;
        }
        switch (r->kind()) {
            case RenderComponent::Kind::Mesh:
                AddMesh(static_cast<const MeshRenderer&>(*r), r->gameObject()->transform()->localToWorldMatrix(), i);
                break;
            case RenderComponent::Kind::Sprite: AddSprite(static_cast<const SpriteRenderer&>(*r), i); break;
            case RenderComponent::Kind::Particles: AddParticles(static_cast<const ParticleSystem&>(*r), i); break;
            case RenderComponent::Kind::Line: AddLine(static_cast<const LineRenderer&>(*r), i); break;
        }
    }
}

void DrawList::SortItems() {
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
}

// A batch takes its material from the first item collected (its instances share everything
// the material decides), so that re-sorting the instances leaves the batch as it is.
void DrawList::MakeBatches() {
    instances_.reserve(items_.size());
    std::uint32_t firstItem = 0;
    for (const std::uint32_t i : order_) {
        const Item& it = items_[i];
        if (!batches_.empty() && items_[order_[batches_.back().first]].batch == it.batch && i < firstItem) {
            firstItem = i;
            batches_.back().material = it.material;
        }
        if (batches_.empty() || items_[order_[batches_.back().first]].batch != it.batch) {
            firstItem = i;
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
        sources_.push_back(it.source);
        depths_.push_back(it.depth);
        ++batches_.back().count;
    }
}

void DrawList::CountBatches() {
    for (const DrawBatch& b : batches_) {
        ++stats_.drawCalls;
        if (b.kind == DrawBatch::Kind::Mesh) ++stats_.meshDrawCalls;
        stats_.instances += static_cast<int>(b.count);
        stats_.triangles += b.TrianglesPerInstance() * static_cast<int>(b.count);
    }
}

void DrawList::Rebuild(const RenderList* list, const Camera& camera) {
    items_.clear();
    keys_.clear();
    lastKey_ = 0;
    order_.clear();
    batches_.clear();
    instances_.clear();
    sources_.clear();
    depths_.clear();
    stats_ = {};
    CollectItems(list, camera.cullingMask);
    SortItems();
    MakeBatches();
    CountBatches();
    KeepWatches(list, camera);
}

void DrawList::Patch(const RenderList* list, bool recolor) {
    const auto& renderers = list->renderers();
    // A renderer drawn slot by slot owns several instances, and sources_ leads each of them back
    // to the same watch, so they are all updated.
    for (size_t k = 0; k < instances_.size(); ++k) {
        const Watch& w = watches_[sources_[k]];
        // Only meshes get here moved or recoloured: anything else that changed was rebuilt.
        if (w.kind != RenderComponent::Kind::Mesh) continue;
        if (w.moved) {
            const glm::mat4& model = w.transform->localToWorldMatrix();
            instances_[k].model = model;
            depths_[k] = DepthOf(glm::vec3(model[3]));
        }
        if (recolor) {
            const auto& mr = static_cast<const MeshRenderer&>(*renderers[sources_[k]]);
            FillColors(instances_[k], mr.sharedMaterials(), SlotsOf(mr));
        }
    }
    // The marks are cleared in a pass of their own, because several instances may have needed the
    // same one. It also reaches enclosed cubes, which have no instance but whose version must be
    // brought up to date.
    for (Watch& w : watches_) {
        if (!w.moved) continue;
        w.transformVersion = w.transform->version();
        w.moved = false;
    }
    // Without this the next Compare would find the same colours changed again and patch once more.
    if (recolor)
        for (MaterialWatch& m : materials_) m.color = m.material->color();

    // Opaque batches go front to back again (ties by renderer, as a new list has them); the
    // blended ones did not move. After a small turn the order is almost right: the new one is
    // found on indices by an insertion sort (a full sort when that takes too long), and only a
    // batch whose order changed has its instances moved.
    auto before = [&](std::uint32_t a, std::uint32_t b) {
        // Reads depths_ and sources_ at their old places, so neither may be moved until the new
        // order is complete.
        return depths_[a] != depths_[b] ? depths_[a] < depths_[b] : sources_[a] < sources_[b];
    };
    for (const DrawBatch& b : batches_) {
        if (b.transparent || b.count < 2) continue;
        const std::uint32_t end = b.first + b.count;
        // Finds the first instance that is out of place; a batch still in order costs one pass and
        // no writes.
        std::uint32_t i = b.first + 1;
        while (i < end && !before(i, i - 1)) ++i;
        if (i == end) continue;
        // order_ serves as scratch space here, holding absolute instance indices; what Rebuild
        // left in it is no longer needed.
        order_.resize(b.count);
        for (std::uint32_t k = 0; k < b.count; ++k) order_[k] = b.first + k;
        // Allows eight swaps per instance. A batch of 100 gets 800, while a fully reversed one
        // would need 4950 and goes to the full sort instead.
        const std::size_t budget = 8 * static_cast<std::size_t>(b.count);
        std::size_t moves = 0;
        // Starts at the first misplaced instance, as those before it are already sorted. Running
        // over the budget ends both loops; order_ still holds each index once, since it was
        // changed by swaps alone, so the full sort can take over from there.
        for (std::uint32_t k = i - b.first; k < b.count && moves <= budget; ++k)
            for (std::uint32_t j = k; j > 0 && before(order_[j], order_[j - 1]) && ++moves <= budget; --j)
                std::swap(order_[j], order_[j - 1]);
        if (moves > budget) std::sort(order_.begin(), order_.end(), before);
        // Into the new order along its cycles: only the instances that change place move.
        for (std::uint32_t k = 0; k < b.count; ++k) {
            if (order_[k] == b.first + k) continue;
            // The first place of a cycle is overwritten at once, so its contents are set aside for
            // the last place. For the relative order 2, 0, 1, place 0 takes from 2, place 2 from
            // 1, and place 1 gets the saved entry.
            const DrawInstance instance = instances_[b.first + k];
            const std::uint32_t source = sources_[b.first + k];
            const float depth = depths_[b.first + k];
            std::uint32_t j = k;
            for (;;) {
                const std::uint32_t from = order_[j] - b.first;
                // Marks the place as settled, so the outer loop skips it when it gets there and no
                // cycle is run twice.
                order_[j] = b.first + j;
                if (from == k) {
                    instances_[b.first + j] = instance;
                    sources_[b.first + j] = source;
                    depths_[b.first + j] = depth;
                    break;
                }
                instances_[b.first + j] = instances_[b.first + from];
                sources_[b.first + j] = sources_[b.first + from];
                depths_[b.first + j] = depths_[b.first + from];
                j = from;
            }
        }
    }
}

// Brings the list up to date for this camera. An unchanged frame leaves batches, instances and
// revision_ as they were; a patch or a rebuild raises revision_.
void DrawList::Build(Scene& scene, const Camera& camera) {
    const RenderList* list = scene.FindSystem<RenderList>();
    const glm::mat4 v = camera.worldToCameraMatrix();
    const glm::mat4 p = camera.projectionMatrix();
    bool recolor = false;
    const Change change = Compare(scene, list, camera, v, p, recolor);
    // Set on each path, because Compare does not look at the background colour.
    clearColor = camera.backgroundColor;
    // Whatever happens below, the list is up to date with these.
    sceneChanges_ = scene.renderChanges();
    materialChanges_ = Material::Changes();
    if (change == Change::None) {
        ++counters_.unchanged;
        return;
    }
    // Comes after Compare, which needs the previous matrices to notice a moved camera, and before
    // Patch and Rebuild, which need the new ones.
    SetCamera(camera, v, p);
    ++revision_;
    if (change == Change::Patch) {
        ++counters_.patches;
        Patch(list, recolor);
        return;
    }
    ++counters_.rebuilds;
    Rebuild(list, camera);
}

}  // namespace mw
