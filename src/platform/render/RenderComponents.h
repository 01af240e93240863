// What a scene object can carry to be drawn: mesh renderers (the cubes), world sprites (stars),
// lines, and the list every renderer registers in so that a frame's draw list is built without
// walking the hierarchy.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace mw {

class RenderList;

// The common part of everything drawn in the world: its materials and the switch to hide it. A
// renderer is drawn while it is enabled and its object is active in the hierarchy.
class RenderComponent : public Behaviour {
public:
    // What a renderer is, so that the draw list tells them apart without a cast.
    enum class Kind : unsigned char { Mesh, Sprite, Particles, Line };

    ~RenderComponent() override;
    void Awake() override;
    void OnDestroy() override;

    // The materials as they were given: possibly shared with other renderers.
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // This renderer's own copies: the first call copies every shared material, so that changing
    // them (a fade) touches this renderer only.
    const std::vector<MaterialPtr>& materials();
    // The first slot's material (own copy), or null without materials.
    Material* material();
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }
    void SetSharedMaterial(MaterialPtr material);
    // Gives slot `slot` an own copy of `source`: the slot's own copy made like it in place when it
    // has one (a pooled object dressed again allocates nothing), a new copy otherwise. Slots up to
    // `slot` are added when missing.
    void SetOwnMaterial(size_t slot, const Material& source);

    Kind kind() const { return kind_; }
    // Moves whenever the materials change (other ones, or own copies made) or the mesh does.
    unsigned version() const { return version_; }

protected:
    explicit RenderComponent(Kind kind) : kind_(kind) {}
    // A change the draw list must see: bumps the version and tells the scene.
    void Changed();

private:
    friend class RenderList;
    Kind kind_;
    unsigned version_ = 0;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;
    RenderList* list_ = nullptr;
    size_t listIndex_ = 0;
};

class MeshRenderer : public RenderComponent {
public:
    MeshRenderer() : RenderComponent(Kind::Mesh) {}
    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) {
        mesh_ = std::move(mesh);
        Changed();
    }

private:
    MeshPtr mesh_;
};

// A flat picture in the world (the stars that fly to the counter): the unit quad scaled by `size`
// and the object's transform, facing -z. `sprite` is a picture's resource name or a built-in shape
// ("ui/star", "ui/circle", "ui/rounded", "ui/soft", "ui/white").
class SpriteRenderer : public RenderComponent {
public:
    SpriteRenderer() : RenderComponent(Kind::Sprite) {}
    std::string sprite{"ui/white"};
    glm::vec4 color{1, 1, 1, 1};
    glm::vec2 size{1, 1};
    // Drawn after lower orders at the same queue, whatever their distance.
    int sortingOrder = 0;
};

// A polyline drawn as flat strips facing the camera.
class LineRenderer : public RenderComponent {
public:
    LineRenderer() : RenderComponent(Kind::Line) {}
    bool useWorldSpace = false;  // else the positions are in the object's local space
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 1};
    std::string sprite{"ui/white"};

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0)); }
    // Out-of-range indices are ignored.
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    const std::vector<glm::vec3>& positions() const { return positions_; }

private:
    std::vector<glm::vec3> positions_{glm::vec3(0), glm::vec3(0)};
};

class ParticleSystem;

// Every live renderer of the scene (enabled or not; the draw list checks), in no fixed order.
class RenderList : public SceneSystem {
public:
    explicit RenderList(Scene&) {}
    ~RenderList() override;
    void Add(RenderComponent* r);
    void Remove(RenderComponent* r);
    const std::vector<RenderComponent*>& renderers() const { return renderers_; }
    // Moves whenever a renderer joins or leaves (which may reorder the list).
    unsigned version() const { return version_; }
    void ObjectDestroyed(SceneObject* object) override;

private:
    std::vector<RenderComponent*> renderers_;
    unsigned version_ = 0;
};

}  // namespace mw
