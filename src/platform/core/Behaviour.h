// Components and behaviours: what a scene object carries. A behaviour gets the lifecycle calls:
// Awake when its object is created, OnEnable/OnDisable as it becomes active or inactive in the
// hierarchy, Start once before its first Update, Update and FixedUpdate, the application calls,
// and OnDestroy.
#pragma once

#include "platform/core/Handle.h"
#include "platform/sequence/Sequence.h"

#include <functional>
#include <memory>
#include <string>

namespace mw {

class Scene;
class SceneObject;
class Transform;
struct Time;
class Random;
class Input;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* gameObject() const { return object_; }
    Transform* transform() const;
    Scene& scene() const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    SceneObject* object_ = nullptr;
};

class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    // A behaviour whose Update has nothing to do may step out of the per-frame loop: while idle its
    // Update is not called, so a thousand resting objects cost the frame next to nothing. Whatever
    // gives it work again calls SetIdle(false). FixedUpdate and the other calls are unaffected.
    void SetIdle(bool idle) {
        idle_ = idle;
        updating_ = ticking_ && !idle_;
    }
    bool idle() const { return idle_; }

    // Timed sequences owned by this behaviour; they stop when its object is switched off or destroyed.
    SequenceId StartCoroutine(Sequence sequence);
    void StopCoroutine(SequenceId id);
    void StopAllCoroutines();

    // Delayed calls by operation name: `call` runs after `delay` seconds of scaled time (then every
    // `repeat` seconds when repeat > 0) until cancelled or the behaviour is destroyed.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delay, float repeat, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Short ways to the scene's shared services.
    Time& time() const;
    Random& random() const;
    Input& input() const;

    // What handles to this behaviour share (Handle.h); made at the first handle, ended as it is
    // destroyed.
    std::shared_ptr<const Lifeline> lifeline() const;

    ~Behaviour() override;

private:
    friend class SceneObject;
    friend class Scene;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool live_ = false;       // the cached isActiveAndEnabled
    bool ticking_ = false;    // live_ && started_: the flag the fixed-step loop reads
    bool idle_ = false;
    bool updating_ = false;   // ticking_ && !idle_: the flag the update loop reads
    bool queuedStart_ = false;
    bool destroyed_ = false;
    bool wantsUpdate_ = false;
    bool wantsFixedUpdate_ = false;
    // Destroyed: the flag set and the lifeline ended, so that every handle reads null from now on.
    void MarkDestroyed();
    mutable std::shared_ptr<Lifeline> lifeline_;
};

}  // namespace mw
