// Renderer components and their registration with the scene's render list.
#include "platform/render/RenderComponents.h"

#include "platform/core/SceneObject.h"

namespace mw {

// Keeps a renderer's material slots and its membership in the scene's RenderList. Awake adds the
// component; OnDestroy, the destructor or ObjectDestroyed takes it out, and a null list_ turns
// later removals into no-ops. The flags in owned_ run parallel to materials_ and mark slots that
// hold a private copy, made by materials() or SetOwnMaterial. Material changes end in Changed,
// which moves the version and tells the scene.
RenderComponent::~RenderComponent() {
    if (list_) list_->Remove(this);
}

void RenderComponent::Awake() {
    scene().System<RenderList>().Add(this);
    transform()->Watch();
}

void RenderComponent::OnDestroy() {
    if (list_) list_->Remove(this);
}

void RenderComponent::Changed() {
    ++version_;
    if (gameObject()) scene().NoteRenderChange();
}

void RenderComponent::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    // A slot keeps its own copy only while it still holds that very copy.
    std::vector<bool> owned(materials.size(), false);
    for (size_t i = 0; i < materials.size() && i < materials_.size(); ++i)
        owned[i] = owned_[i] && materials[i] == materials_[i];
    materials_ = std::move(materials);
    owned_ = std::move(owned);
    Changed();
}

void RenderComponent::SetSharedMaterial(MaterialPtr material) {
    // Working on a copy of the list lets the other slots go back in unchanged, so they keep their
    // ownership.
    std::vector<MaterialPtr> list = materials_;
    if (list.empty()) list.push_back(std::move(material));
    else list[0] = std::move(material);
    SetSharedMaterials(std::move(list));
}

void RenderComponent::SetOwnMaterial(size_t slot, const Material& source) {
    if (slot >= materials_.size()) {
        materials_.resize(slot + 1);
        owned_.resize(slot + 1, false);
    }
    // Only an own copy may be overwritten in place; writing into a shared material would change
    // its other users too.
    if (owned_[slot] && materials_[slot] != nullptr) {
        materials_[slot]->CopyFrom(source);
    } else {
        materials_[slot] = std::make_shared<Material>(source);
        owned_[slot] = true;
    }
    Changed();
}

const std::vector<MaterialPtr>& RenderComponent::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        // Null slots stay null and unowned. Once the others are copied, further calls change
        // nothing and leave the version alone.
        if (owned_[i] || !materials_[i]) continue;
        materials_[i] = std::make_shared<Material>(*materials_[i]);
        owned_[i] = true;
        Changed();
    }
    return materials_;
}

Material* RenderComponent::material() {
    if (materials_.empty()) return nullptr;
    // Going through materials() copies the shared materials of all slots, not just the first.
    return materials().front().get();
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0);
    return positions_[static_cast<size_t>(index)];
}

RenderList::~RenderList() {
    // Renderers may outlive the list; with list_ null their destructors do not call into it.
    for (RenderComponent* r : renderers_) r->list_ = nullptr;
}

void RenderList::Add(RenderComponent* r) {
    if (r->list_ == this) return;
    r->list_ = this;
    r->listIndex_ = renderers_.size();
    renderers_.push_back(r);
    ++version_;
}

void RenderList::Remove(RenderComponent* r) {
    if (r->list_ != this) return;
    const size_t i = r->listIndex_;
    // The last renderer fills the gap, so nothing else shifts: removing index 1 of four moves
    // index 3 there. Its listIndex_ must follow, or its own removal would hit the wrong entry.
    renderers_[i] = renderers_.back();
    renderers_[i]->listIndex_ = i;
    renderers_.pop_back();
    r->list_ = nullptr;
    ++version_;
}

void RenderList::ObjectDestroyed(SceneObject* object) {
    for (const auto& c : object->components())
        if (auto* r = dynamic_cast<RenderComponent*>(c.get())) Remove(r);
}

}  // namespace mw
