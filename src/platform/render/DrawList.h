// A frame's draw list, built on the CPU from the scene's renderers as one camera sees them: batches
// of instances in the order they are to be drawn. Opaque batches come first (by render queue, then
// grouped by what they share, each batch's instances front to back); the blended ones follow, back to
// front by queue and then distance, and neighbours that share everything are merged into one call.
// Cubes that share mesh and shader become one instanced call per material slot; a cube whose every
// material is blended (a fading cube) is drawn whole, all slots in one instance, so that fading cubes
// need one call together.
#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Scene;
class Camera;
class ParticleSystem;
class LineRenderer;

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
    // The part of the above that drew meshes (cubes), for budgets of the board.
    int meshDrawCalls = 0;
    // Cubes left out because others of their size surround them on every side.
    int enclosed = 0;
};

struct DrawInstance {
    glm::mat4 model{1.0f};
    // The colour of each material slot (mesh batches), or the quad's colour in [0].
    glm::vec4 colors[3]{glm::vec4(1), glm::vec4(1), glm::vec4(1)};
    // Quads: the size in world units, a corner radius and a fill amount. Unused by meshes.
    glm::vec4 params{1, 1, 0, 1};
    // The picture of the first slot (mesh) or the quad's sprite; may be empty.
    const std::string* texture = nullptr;
    // Meshes: the small picture in the corner of the first slot's face (the material's mark); may
    // be empty.
    const std::string* mark = nullptr;
    // Cube meshes: the skin texture of the body slot; may be empty.
    const std::string* detail = nullptr;
};

struct DrawBatch {
    enum class Kind { Mesh, Quad };
    Kind kind = Kind::Mesh;
    const Mesh* mesh = nullptr;
    int submesh = 0;  // -1: every submesh
    // The material whose shader, blending and (for quads and plain meshes) texture the batch uses.
    const Material* material = nullptr;
    // Quads: the sprite every instance shows.
    const std::string* sprite = nullptr;
    bool transparent = false;
    int queue = queues::kOpaque;
    std::uint32_t first = 0;  // instances [first, first + count) of the list
    std::uint32_t count = 0;

    int TrianglesPerInstance() const;
};

class DrawList {
public:
    // Brings the list up to date for `camera`. It keeps what it built: a frame in which nothing
    // changed leaves it as it is; when only opaque meshes moved (or the camera did) or materials
    // changed colour, the instances are patched in place and re-sorted; anything else (a renderer
    // shown, hidden, added, removed or given other materials, a blended one moved, sprites,
    // particles and lines changing) builds it anew. Reuses its storage, so steady frames allocate
    // nothing.
    void Build(Scene& scene, const Camera& camera);
    // Forgets what was kept: the next Build builds the list anew.
    void Invalidate() { valid_ = false; }

    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<DrawInstance>& instances() const { return instances_; }
    const RenderStats& stats() const { return stats_; }
    // How often Build built the list anew, patched it, or left it as it was.
    struct Counters {
        unsigned long rebuilds = 0;
        unsigned long patches = 0;
        unsigned long unchanged = 0;
    };
    const Counters& counters() const { return counters_; }
    // Moves whenever the batches or the instances change: whoever copied the list at one revision
    // may keep that copy while the revision stays.
    unsigned long revision() const { return revision_; }

    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 clearColor{0, 0, 0, 1};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};

private:
    // One instance before sorting, with what decides its batch.
    struct Item {
        DrawInstance instance;
        DrawBatch::Kind kind;
        const Mesh* mesh;
        int submesh;
        const Material* material;
        const std::string* sprite;
        bool transparent;
        int queue;
        int order;  // sprites' sorting order
        float depth;  // along the camera's view
        std::uint32_t source;  // index of its renderer in the scene's render list
        std::uint32_t batch = 0;  // index into keys_: what it can share a call with
    };
    // What decides whether two instances can be drawn by one call.
    struct BatchKey {
        DrawBatch::Kind kind;
        const Mesh* mesh;
        int submesh;
        bool transparent;
        int queue;
        std::string_view shader;
        int src, dst, zwrite;
        std::string_view texture;
        bool operator==(const BatchKey&) const = default;
    };
    // What a renderer looked like when the list was built.
    struct Watch {
        const class RenderComponent* renderer = nullptr;
        const Transform* transform = nullptr;
        unsigned transformVersion = 0;
        unsigned version = 0;
        std::size_t digest = 0;  // sprites: their fields; particles: how many
        RenderComponent::Kind kind = RenderComponent::Kind::Mesh;
        bool visible = false;
        bool blended = false;  // some of its instances are blended
        bool moved = false;    // this frame: its transform moved since the list was made
        bool onLattice = false;  // a cube in a box of its equals: its place decides who is hidden
        bool opaqueCube = false;  // drawn whole and opaque: it may come to such a place
        glm::vec3 localPosition{0};
        glm::quat localRotation{1, 0, 0, 0};
        glm::vec3 localScale{1};
    };
    // A cube on the lattice of its parent: the cell is twice its position in its own size.
    struct LatticeCell {
        const Transform* parent;
        const Mesh* mesh;
        float size;
        glm::ivec3 cell;
        std::uint32_t source;
    };
    // What a material looked like when the list was built.
    struct MaterialWatch {
        const Material* material;
        glm::vec4 color;
        int queue;
        unsigned version;
    };
    struct MeshWatch {
        const Mesh* mesh;
        unsigned version;
    };
    enum class Change { None, Patch, Rebuild };

    std::uint32_t KeyOf(const Item& it);
    void AddMesh(const class MeshRenderer& r, const glm::mat4& model, std::uint32_t source);
    void AddQuad(const Material* m, const std::string* sprite, const glm::mat4& model, const glm::vec4& color,
                 const glm::vec4& params, int order, std::uint32_t source);
    void AddParticles(const ParticleSystem& ps, std::uint32_t source);
    void AddLine(const LineRenderer& line, std::uint32_t source);
    float DepthOf(const glm::vec3& world) const;
    bool Visible(const class RenderComponent& r, int cullingMask) const;
    static std::size_t DigestOf(const class RenderComponent& r);

    Change Compare(const Scene& scene, const class RenderList* list, const Camera& camera, const glm::mat4& view,
                   const glm::mat4& projection, bool& recolor);
    void Rebuild(const class RenderList* list, const Camera& camera);
    // The steps of Rebuild: the items of every visible renderer not enclosed by others, their
    // drawing order, the batches of neighbours in that order that share a call, and the stats.
    void CollectItems(const class RenderList* list, int cullingMask);
    void AddSprite(const class SpriteRenderer& sr, std::uint32_t source);
    void SortItems();
    void MakeBatches();
    void CountBatches();
    void Patch(const class RenderList* list, bool recolor);
    void KeepWatches(const class RenderList* list, const Camera& camera);
    void FindEnclosed(const class RenderList* list, int cullingMask);
    void SetCamera(const Camera& camera, const glm::mat4& view, const glm::mat4& projection);

    std::vector<Item> items_;
    std::vector<BatchKey> keys_;
    std::uint32_t lastKey_ = 0;
    std::vector<std::uint32_t> order_;
    std::vector<DrawBatch> batches_;
    std::vector<DrawInstance> instances_;
    // Per instance: its renderer (index into the render list) and its depth.
    std::vector<std::uint32_t> sources_;
    std::vector<float> depths_;
    std::vector<Watch> watches_;
    std::vector<MaterialWatch> materials_;
    std::vector<MeshWatch> meshes_;
    std::vector<LatticeCell> lattice_;
    std::vector<std::uint8_t> occupied_;
    std::vector<bool> enclosed_;  // by render list index
    // The renderers that are not meshes, by their index in the render list.
    std::vector<std::uint32_t> others_;
    unsigned long sceneChanges_ = 0;
    unsigned long materialChanges_ = 0;
    RenderStats stats_;
    Counters counters_;
    unsigned long revision_ = 0;
    bool valid_ = false;
    bool anyBlended_ = false;
    bool anyQuads_ = false;
    const Camera* camera_ = nullptr;
    const class RenderList* list_ = nullptr;
    unsigned listVersion_ = 0;
    int cullingMask_ = 0;
    glm::mat4 viewProj_{1.0f};
    glm::vec3 cameraForward_{0, 0, 1};
    glm::vec3 cameraPosition_{0};
};

// The shared quad material of sprites, lines and particles that bring none: unlit, blended.
const Material* DefaultQuadMaterial();

}  // namespace mw
