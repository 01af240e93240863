#include "platform/core/SceneObject.h"

#include "platform/core/Scene.h"

namespace mw {

SceneObject::SceneObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(this) {}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    // A kept miss may be wrong now: forget every kept answer.
    for (LookUp& l : lookUps_) l = LookUp{};
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        behaviours_.push_back(b);
        scene_->Register(b);
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshHierarchyState();
}

void SceneObject::OnParentChanged() { RefreshHierarchyState(); }

void SceneObject::RefreshHierarchyState() {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && (p == nullptr || p->gameObject()->activeInHierarchy());
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Switching off ends the object's sequences, whoever is running at the moment.
    if (!now) scene_->sequences().StopAllOf(this);
    for (size_t i = 0; i < behaviours_.size(); ++i) scene_->BehaviourBecameLive(behaviours_[i]);
    // A callback above may have switched this object again; children follow what holds now.
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject()->RefreshHierarchyState();
}

SceneObject* SceneObject::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* c : transform_.children()) {
        SceneObject* o = c->gameObject();
        if (o->name() != head) continue;
        if (slash == std::string::npos) return o;
        if (SceneObject* found = o->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace mw
