#include "platform/core/Scene.h"

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <limits>

namespace mw {

Scene::Scene() {
    objects_.reserve(256);
    updateList_.reserve(256);
    allBehaviours_.reserve(256);
}

Scene::~Scene() {
    tearingDown_ = true;
    // Every behaviour hears OnDisable and OnDestroy, so that the static Instances are cleared.
    for (Behaviour* b : allBehaviours_) {
        if (b->destroyed_) continue;
        if (b->live_) {
            b->live_ = false;
            b->ticking_ = false;
            b->updating_ = false;
            b->OnDisable();
        }
    }
    for (Behaviour* b : allBehaviours_) {
        if (b->destroyed_ || !b->awake_) continue;
        b->MarkDestroyed();
        b->OnDestroy();
    }
    sequences_.Clear();
    tweens_.Clear();
    allBehaviours_.clear();
    updateList_.clear();
    fixedList_.clear();
    // Objects go before the systems, so that components may still unregister from them.
    objects_.clear();
    systems_.clear();
}

SceneObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(this, name));
    SceneObject* o = objects_.back().get();
    if (parent) o->transform()->SetParent(parent, false);
    return o;
}

int Scene::objectCount() const {
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(),
                                          [](const auto& o) { return o && !o->destroyed_; }));
}

// An object queued by Destroy is still found until the end of the frame.
SceneObject* Scene::Find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->name() == name) return o.get();
    return nullptr;
}

void Scene::Register(Behaviour* b) {
    newBehaviours_.push_back(b);
    allBehaviours_.push_back(b);
    // The two wants flags are read here, at registration, so they must be set before it. Appending
    // keeps the lists in creation order.
    if (b->wantsUpdate_) updateList_.push_back(b);
    if (b->wantsFixedUpdate_) fixedList_.push_back(b);
}

void Scene::FlushNewBehaviours() {
    while (!newBehaviours_.empty()) {
        std::vector<Behaviour*> batch;
        // Awake may add behaviours; they land in the emptied queue and the outer loop takes them
        // as the next batch.
        batch.swap(newBehaviours_);
        for (Behaviour* b : batch) {
            if (b->destroyed_ || b->awake_) continue;
            b->awake_ = true;
            b->Awake();
        }
        // Only after the whole batch is awake, so an OnEnable can rely on its batch neighbours
        // having had their Awake.
        for (Behaviour* b : batch) BehaviourBecameLive(b);
    }
}

// Handles both directions: called after anything that liveness depends on has changed, it compares
// the new answer with the cached one, so repeated calls send nothing twice.
void Scene::BehaviourBecameLive(Behaviour* b) {
    const bool live = b->awake_ && b->enabled_ && !b->destroyed_ && b->gameObject()->activeInHierarchy();
    if (live == b->live_) return;
    b->live_ = live;
    ++renderChanges_;
    // The flags are settled before the callback, which may itself switch the behaviour again. One
    // that has already started ticks again at once, without a second Start.
    b->ticking_ = live && b->started_;
    b->updating_ = b->ticking_ && !b->idle_;
    if (live) {
        // Switched on, off and on again before its Start, a behaviour still has one entry in the
        // queue.
        if (!b->started_ && !b->queuedStart_) {
            b->queuedStart_ = true;
            startQueue_.push_back(b);
        }
        b->OnEnable();
    } else {
        b->OnDisable();
    }
}

void Scene::RunStarts() {
    // The size is read anew each time: a Start that brings another behaviour to life gets it
    // started in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        b->queuedStart_ = false;
        // One that went inactive while waiting is dropped; with queuedStart_ cleared, it queues
        // again when it next becomes live.
        if (b->destroyed_ || !b->live_ || b->started_) continue;
        b->started_ = true;
        b->ticking_ = b->live_;
        b->updating_ = b->ticking_ && !b->idle_;
        b->Start();
    }
    startQueue_.clear();
}

double Scene::SecondsUntilWantedFrame() const {
    // A pointer held down may become a drag or a hold at any frame.
    if (input_.GetMouseButton(0)) return 0;
    const double soonest = std::min(wantedWithin_, tweens_.SecondsUntilMotion(time_));
    return soonest <= 0 ? 0 : std::min(soonest, sequences_.SecondsUntilDue(time_, kPollSeconds));
}

void Scene::Frame(float realDeltaSeconds) {
    FlushNewBehaviours();
    wantedWithin_ = std::numeric_limits<double>::infinity();

    // (2) time
    const float real = std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // (3) starts
    RunStarts();

    // (4) fixed steps
    fixedAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        for (size_t i = 0; i < fixedList_.size(); ++i) {
            Behaviour* b = fixedList_[i];
            if (b->ticking_) b->FixedUpdate();
        }
        // By index: a step may make a system that did not exist yet (it joins this walk).
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // (5) updates, in creation order; behaviours made during this loop wait for their Start
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updateList_[i];
        if (b->updating_) b->Update();
    }

    // (6) sequences, delayed calls, tweens
    sequences_.Step(time_);
    tweens_.Step(time_);
    // By index: a button handler run from a late step may make the first system of its kind.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateStep();

    // (7) destruction
    if (!destroyQueue_.empty()) {
        std::vector<SceneObject*> queue;
        queue.swap(destroyQueue_);
        for (SceneObject* o : queue) DestroyNow(o);
        CompactLists();
    }
    if (input_.anyThisFrame()) lastInput_ = time_.unscaledTime;
    input_.EndFrame();
}

// Queues this object alone; DestroyNow finds the descendants. Until then it stays active and keeps
// updating. Null and repeated requests are ignored.
void Scene::Destroy(SceneObject* object) {
    if (!object || object->destroyQueued_ || object->destroyed_) return;
    object->destroyQueued_ = true;
    destroyQueue_.push_back(object);
}

void Scene::DestroyNow(SceneObject* object) {
    if (object->destroyed_) return;
    // Children go first, so that a parent's OnDestroy still sees itself whole.
    while (object->transform()->childCount() > 0) {
        Transform* child = object->transform()->GetChild(object->transform()->childCount() - 1);
        DestroyNow(child->gameObject());
    }
    sequences_.StopAllOf(object);
    for (auto& c : object->components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->destroyed_) continue;
        if (b->live_) {
            b->live_ = false;
            b->ticking_ = false;
            b->updating_ = false;
            b->OnDisable();
        }
        sequences_.Forget(b);
        if (b->awake_) b->OnDestroy();
        b->MarkDestroyed();
    }
    tweens_.ObjectDestroyed(object);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ObjectDestroyed(object);
    object->destroyed_ = true;
    object->transform()->DetachFromParent();
    listsDirty_ = true;
}

void Scene::CompactLists() {
    if (!listsDirty_) return;
    // Reads the behaviours themselves, so these lists must be cleaned before the objects that own
    // them are freed. The survivors keep their order.
    auto gone = [](Behaviour* b) { return b->destroyed_; };
    updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), gone), updateList_.end());
    fixedList_.erase(std::remove_if(fixedList_.begin(), fixedList_.end(), gone), fixedList_.end());
    allBehaviours_.erase(std::remove_if(allBehaviours_.begin(), allBehaviours_.end(), gone), allBehaviours_.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), gone), startQueue_.end());
    newBehaviours_.erase(std::remove_if(newBehaviours_.begin(), newBehaviours_.end(), gone), newBehaviours_.end());
    // Now nothing points at the destroyed objects any more: free them.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                   objects_.end());
    listsDirty_ = false;
}

void Scene::SendApplicationPause(bool paused) {
    // By index, because a handler may add behaviours and make the list reallocate.
    for (size_t i = 0; i < allBehaviours_.size(); ++i)
        if (allBehaviours_[i]->live_) allBehaviours_[i]->OnApplicationPause(paused);
}

void Scene::SendApplicationFocus(bool focused) {
    // Once the focus is gone, a key's release may go to another window, so held input is let go
    // before the handlers look at it.
    if (!focused) input_.ReleaseAll();
    for (size_t i = 0; i < allBehaviours_.size(); ++i)
        if (allBehaviours_[i]->live_) allBehaviours_[i]->OnApplicationFocus(focused);
}

void Scene::SendApplicationQuit() {
    for (size_t i = 0; i < allBehaviours_.size(); ++i)
        if (allBehaviours_[i]->live_) allBehaviours_[i]->OnApplicationQuit();
}

}  // namespace mw
