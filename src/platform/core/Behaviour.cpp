#include "platform/core/Behaviour.h"

#include "platform/core/Scene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace mw {

Transform* Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }

// Stores only the wish; the scene works out whether the behaviour is live and sends OnEnable or
// OnDisable. Before Awake nothing is sent yet.
void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    scene().BehaviourBecameLive(this);
}

SequenceId Behaviour::StartCoroutine(Sequence sequence) {
    // Only the object's state counts here, so a disabled behaviour on an active object may still
    // start one. The returned 0 marks the refusal.
    if (!gameObject()->activeInHierarchy() || destroyed_) {
        Log::Warning("a sequence cannot start on the inactive object " + gameObject()->name());
        return 0;
    }
    return scene().sequences().Start(this, gameObject(), std::move(sequence), scene().time());
}

void Behaviour::StopCoroutine(SequenceId id) { scene().sequences().Stop(id); }
void Behaviour::StopAllCoroutines() { scene().sequences().StopAll(this); }

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> call) {
    // A repeat of 0 asks for a single call.
    scene().sequences().Invoke(this, name, delay, 0, std::move(call), scene().time().frameCount);
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float repeat, std::function<void()> call) {
    scene().sequences().Invoke(this, name, delay, repeat, std::move(call), scene().time().frameCount);
}

void Behaviour::CancelInvoke(const std::string& name) { scene().sequences().CancelInvoke(this, &name); }
void Behaviour::CancelInvoke() { scene().sequences().CancelInvoke(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return scene().sequences().IsInvoking(this, name); }

Behaviour::~Behaviour() {
    if (lifeline_ != nullptr) lifeline_->alive = false;
}

std::shared_ptr<const Lifeline> Behaviour::lifeline() const {
    if (lifeline_ == nullptr) {
        lifeline_ = std::make_shared<Lifeline>();
        lifeline_->alive = !destroyed_;
    }
    return lifeline_;
}

void Behaviour::MarkDestroyed() {
    destroyed_ = true;
    if (lifeline_ != nullptr) lifeline_->alive = false;
}

Time& Behaviour::time() const { return scene().time(); }
Random& Behaviour::random() const { return scene().random(); }
Input& Behaviour::input() const { return scene().input(); }

}  // namespace mw
