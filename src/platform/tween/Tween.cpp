#include "platform/tween/Tween.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <limits>

namespace mw {

// A setter on a tween that has ended or been cancelled does nothing, since Find returns null for
// it.
TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* e = runner_->Find(id_)) e->delay = seconds;
    return *this;
}
TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* e = runner_->Find(id_)) e->ease = ease;
    return *this;
}
TweenRef& TweenRef::SetIgnoreTimeScale(bool ignore) {
    if (auto* e = runner_->Find(id_)) e->ignoreTimeScale = ignore;
    return *this;
}
// A float value tween passes the value itself; move, scale and rotate tweens pass the eased
// fraction instead. Vector value tweens do not call it.
TweenRef& TweenRef::OnUpdate(std::function<void(float)> callback) {
    if (auto* e = runner_->Find(id_)) e->onUpdate = std::move(callback);
    return *this;
}
TweenRef& TweenRef::OnUpdateVector(std::function<void(glm::vec3)> callback) {
    if (auto* e = runner_->Find(id_)) e->onUpdateVector = std::move(callback);
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> callback) {
    if (auto* e = runner_->Find(id_)) e->onComplete = std::move(callback);
    return *this;
}

// The pointer leads into entries_ and may go stale as soon as a tween is added or erased, so use
// it at once and keep the id instead.
TweenRunner::Entry* TweenRunner::Find(TweenId id) {
    // The tween just made is the last one; search from the back.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->id == id) return it->dead ? nullptr : &*it;
    return nullptr;
}

TweenRef TweenRunner::Add(Entry e) {
    e.id = nextId_++;
    // 0 is skipped when the 32-bit counter wraps, so no tween gets it.
    if (nextId_ == 0) nextId_ = 1;
    const TweenId id = e.id;
    entries_.push_back(std::move(e));
    return TweenRef(this, id);
}

TweenRef TweenRunner::Value(SceneObject* target, float from, float to, float time) {
    Entry e;
    e.kind = Kind::Value;
    e.target = target;
    e.duration = time;
    e.ease = Ease::Linear;
    e.from = glm::vec3(from, 0, 0);
    e.to = glm::vec3(to, 0, 0);
    return Add(std::move(e));
}

TweenRef TweenRunner::Value(SceneObject* target, const glm::vec3& from, const glm::vec3& to, float time) {
    Entry e;
    e.kind = Kind::Vector;
    e.target = target;
    e.duration = time;
    e.ease = Ease::Linear;
    e.from = from;
    e.to = to;
    return Add(std::move(e));
}

// No start is stored here: Begin reads the position once the delay is over, so movement during the
// delay is taken into account.
TweenRef TweenRunner::Move(SceneObject* target, const glm::vec3& to, float time) {
    Entry e;
    e.kind = Kind::Move;
    e.target = target;
    e.duration = time;
    e.to = to;
    return Add(std::move(e));
}

TweenRef TweenRunner::MoveLocal(SceneObject* target, const glm::vec3& to, float time) {
    Entry e;
    e.kind = Kind::MoveLocal;
    e.target = target;
    e.duration = time;
    e.to = to;
    return Add(std::move(e));
}

TweenRef TweenRunner::Scale(SceneObject* target, const glm::vec3& to, float time) {
    Entry e;
    e.kind = Kind::Scale;
    e.target = target;
    e.duration = time;
    e.to = to;
    return Add(std::move(e));
}

TweenRef TweenRunner::Rotate(SceneObject* target, const glm::vec3& toEuler, float time) {
    Entry e;
    e.kind = Kind::Rotate;
    e.target = target;
    e.duration = time;
    e.toRot = EulerToQuat(toEuler);
    return Add(std::move(e));
}

TweenRef TweenRunner::RotateAround(SceneObject* target, const glm::vec3& axis, float degrees, float time) {
    Entry e;
    e.kind = Kind::RotateAround;
    e.target = target;
    e.duration = time;
    // This kind reuses the vector fields: from holds the axis and to.x the angle in degrees.
    e.from = axis;
    e.to = glm::vec3(degrees, 0, 0);
    return Add(std::move(e));
}

// Runs once per tween, in the first step after its delay. Value and Vector tweens keep the start
// they were given.
void TweenRunner::Begin(Entry& e) {
    e.started = true;
    Transform* t = e.target ? e.target->transform() : nullptr;
    if (!t) return;
    switch (e.kind) {
        case Kind::Move: e.from = t->position(); break;
        case Kind::MoveLocal: e.from = t->localPosition(); break;
        case Kind::Scale: e.from = t->localScale(); break;
        case Kind::Rotate: e.fromRot = t->localRotation(); break;
        default: break;
    }
}

void TweenRunner::Apply(Entry& e, float fraction) {
    const float k = fraction >= 1 ? 1 : Evaluate(e.ease, fraction);
    Transform* t = e.target ? e.target->transform() : nullptr;
    // At the end every kind takes its end value exactly, not a value computed from the curve.
    const glm::vec3 v = fraction >= 1 ? e.to : e.from + (e.to - e.from) * k;
    switch (e.kind) {
        case Kind::Value:
            if (e.onUpdate) e.onUpdate(v.x);
            break;
        case Kind::Vector:
            if (e.onUpdateVector) e.onUpdateVector(v);
            break;
        case Kind::Move:
            if (t) t->SetPosition(v);
            break;
        case Kind::MoveLocal:
            if (t) t->SetLocalPosition(v);
            break;
        case Kind::Scale:
            if (t) t->SetLocalScale(v);
            break;
        case Kind::Rotate:
            if (t) t->SetLocalRotation(fraction >= 1 ? e.toRot : glm::slerp(e.fromRot, e.toRot, k));
            break;
        case Kind::RotateAround: {
            // Only the turn since the last step is applied, so rotation added by other code in
            // between is kept. For 90 degrees, k = 0.5 turns by 45 and k = 0.75 then adds 67.5 -
            // 45 = 22.5.
            const float angle = e.to.x * k;
            if (t) t->SetLocalRotation(glm::normalize(t->localRotation() * AngleAxis(angle - e.lastAngle, e.from)));
            e.lastAngle = angle;
            break;
        }
    }
    if (e.kind != Kind::Value && e.kind != Kind::Vector && e.onUpdate) e.onUpdate(k);
}

void TweenRunner::Step(const Time& time) {
    stepping_ = true;
    // Tweens added by callbacks lie past this count and wait for the next Step. The second loop
    // condition covers a callback that empties the list with Clear.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].dead) continue;
        Entry* e = &entries_[i];
        float dt = e->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
        if (e->delay > 0) {
            // With a delay of 0.1 and a dt of 0.25 the delay falls to -0.15, so the tween starts
            // with 0.15 s already elapsed.
            e->delay -= dt;
            if (e->delay > 0) continue;
            dt = -e->delay;  // the rest of this frame counts for the tween itself
            e->delay = 0;
        }
        if (!e->started) Begin(*e);
        e->elapsed += dt;
        // A duration of 0 or less finishes in this step and avoids the division.
        const float fraction = e->duration <= 0 ? 1.0f : std::min(1.0f, e->elapsed / e->duration);
        // Copied first, because a callback in Apply may move the vector and leave e dangling.
        const TweenId id = e->id;
        Apply(*e, fraction);
        // A callback may have added tweens (moving the vector) or cancelled this one.
        e = Find(id);
        if (!e) continue;
        if (fraction >= 1) {
            // Marked dead before the callback, so that a completion asking IsTweening no longer
            // meets this tween. The function is moved out because adding a tween can move the
            // entry.
            e->dead = true;
            auto done = std::move(e->onComplete);
            if (done) done();
        }
    }
    stepping_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& x) { return x.dead; }),
                   entries_.end());
}

double TweenRunner::SecondsUntilMotion(const Time& time) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_) {
        if (e.dead) continue;
        if (e.delay <= 0) return 0;
        const double rate = e.ignoreTimeScale ? 1.0 : static_cast<double>(time.timeScale);
        if (rate > 0) soonest = std::min(soonest, static_cast<double>(e.delay) / rate);
    }
    return soonest;
}

// The entry stays in the list as dead until the next Step erases it, unless a cancel by target
// does so sooner. The target keeps the value last applied, even with callComplete.
void TweenRunner::Cancel(TweenId id, bool callComplete) {
    Entry* e = Find(id);
    if (!e) return;
    e->dead = true;
    auto done = std::move(e->onComplete);
    if (callComplete && done) done();
}

void TweenRunner::Cancel(const SceneObject* target, bool callComplete) {
    // Collected here and run after the loop, since a completion that adds a tween would invalidate
    // the iteration over entries_.
    std::vector<std::function<void()>> completions;
    for (auto& e : entries_)
        if (!e.dead && e.target == target) {
            e.dead = true;
            if (callComplete && e.onComplete) completions.push_back(std::move(e.onComplete));
        }
    // During a Step, erasing would shift the indices its loop relies on; Step removes the dead
    // entries itself.
    if (!stepping_)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& x) { return x.dead; }),
                       entries_.end());
    for (auto& c : completions) c();
}

bool TweenRunner::IsTweening(const SceneObject* target) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [target](const Entry& e) { return !e.dead && e.target == target; });
}

bool TweenRunner::IsTweening(TweenId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return !e.dead && e.id == id; });
}

// Dead entries can still be in the list, so its size is not the answer.
int TweenRunner::Count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace mw
