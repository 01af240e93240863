// A scene object: a name, a layer, an active flag, a transform in the hierarchy and components.
// The scene owns it; everyone else holds plain pointers that stay valid until it is destroyed.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace mw {

class Scene;

class SceneObject {
public:
    SceneObject(Scene* scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene& scene() const { return *scene_; }

    int layer = 0;
    std::string tag;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switching an object calls OnEnable/OnDisable on it and on every descendant whose state in
    // the hierarchy changes; switching off stops their timed sequences.
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    // Adds a component. A behaviour is awakened when the scene flushes its new objects (at the
    // latest at the next frame), so that its creator can set its fields first.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // A behaviour gets per-frame calls only if it has its own Update/FixedUpdate.
            raw->wantsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
            raw->wantsFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
        }
        Attach(std::move(owned));
        return raw;
    }

    // The first component that is a T. The last few answers are kept by type (a miss too): the
    // layout and the game ask the same objects for the same components every frame, and a
    // dynamic_cast through the list costs far more than a look at four entries. Components are
    // only ever added, so adding one is the only thing that makes an answer stale.
    template <typename T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const LookUp& l : lookUps_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get())) != nullptr) break;
        lookUps_[nextLookUp_] = LookUp{type, found};
        nextLookUp_ = (nextLookUp_ + 1) % kLookUps;
        return found;
    }

    // Depth first, this object included; inactive objects only when includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform_.children())
            c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds a descendant by a path of names separated by '/', e.g. "Panel/Button".
    SceneObject* Find(const std::string& path) const;

private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshHierarchyState();
    void DestroyComponents();

    Scene* scene_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // The behaviours among the components, in the same order: switching the object on or off
    // tells them without asking every component what it is.
    std::vector<Behaviour*> behaviours_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    // Last: the flags above stay on the lines the frame reads.
    struct LookUp {
        const std::type_info* type = nullptr;
        void* found = nullptr;
    };
    static constexpr unsigned kLookUps = 4;
    mutable unsigned nextLookUp_ = 0;
    mutable LookUp lookUps_[kLookUps];
};

}  // namespace mw
