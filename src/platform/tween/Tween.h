// Tweens: a value, a position, a scale or a rotation driven from a start to an end over a time,
// after a delay, along an easing curve, with update and completion callbacks. A tween belongs to a
// target object and ends silently when that object is destroyed. A finished tween lands exactly on
// its end value. Scaled time drives them, so a time scale of 0 freezes them.
#pragma once

#include "platform/tween/Easing.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace mw {

class SceneObject;
struct Time;

using TweenId = std::uint32_t;

class TweenRunner;

// Returned by the tween constructors to set the options of the tween just made.
class TweenRef {
public:
    TweenRef(TweenRunner* runner, TweenId id) : runner_(runner), id_(id) {}
    TweenRef& SetDelay(float seconds);
    TweenRef& SetEase(Ease ease);
    TweenRef& SetIgnoreTimeScale(bool ignore = true);
    TweenRef& OnUpdate(std::function<void(float)> callback);             // value tweens of a float
    TweenRef& OnUpdateVector(std::function<void(glm::vec3)> callback);   // vector value tweens
    TweenRef& OnComplete(std::function<void()> callback);
    TweenId id() const { return id_; }

private:
    TweenRunner* runner_;
    TweenId id_;
};

class TweenRunner {
public:
    // A float from `from` to `to`; the value reaches the update callback. Default easing: linear.
    TweenRef Value(SceneObject* target, float from, float to, float time);
    // A 3-vector from `from` to `to` (colours without alpha, positions computed by the caller).
    TweenRef Value(SceneObject* target, const glm::vec3& from, const glm::vec3& to, float time);
    // The target's world position (Move) or local position (MoveLocal) to `to`. Default: ease-out expo.
    TweenRef Move(SceneObject* target, const glm::vec3& to, float time);
    TweenRef MoveLocal(SceneObject* target, const glm::vec3& to, float time);
    // The target's local scale to `to`. Default: ease-out expo.
    TweenRef Scale(SceneObject* target, const glm::vec3& to, float time);
    // The target's local rotation to the Euler angles `to` (degrees), along the shortest way.
    TweenRef Rotate(SceneObject* target, const glm::vec3& toEuler, float time);
    // Turns the target by `degrees` about its local `axis`.
    TweenRef RotateAround(SceneObject* target, const glm::vec3& axis, float degrees, float time);

    void Cancel(TweenId id, bool callComplete = false);
    void Cancel(const SceneObject* target, bool callComplete = false);
    bool IsTweening(const SceneObject* target) const;
    bool IsTweening(TweenId id) const;
    int Count() const;
    void Clear() { entries_.clear(); }

    // Frame step, after the sequences.
    void Step(const Time& time);
    // Seconds of real time until a step would move something: 0 while a tween runs, the end of the
    // nearest delay while they all wait, infinity when there is none (or the time scale stops them).
    double SecondsUntilMotion(const Time& time) const;
    // The scene calls this when an object is destroyed: its tweens end without callbacks.
    void ObjectDestroyed(const SceneObject* target) { Cancel(target, false); }

private:
    friend class TweenRef;
    enum class Kind { Value, Vector, Move, MoveLocal, Scale, Rotate, RotateAround };
    struct Entry {
        TweenId id = 0;
        Kind kind = Kind::Value;
        SceneObject* target = nullptr;
        float duration = 0;
        float delay = 0;
        float elapsed = 0;
        bool started = false;
        bool ignoreTimeScale = false;
        bool dead = false;
        Ease ease = Ease::EaseOutExpo;
        glm::vec3 from{0}, to{0};
        glm::quat fromRot{1, 0, 0, 0}, toRot{1, 0, 0, 0};
        float lastAngle = 0;
        std::function<void(float)> onUpdate;
        std::function<void(glm::vec3)> onUpdateVector;
        std::function<void()> onComplete;
    };

    TweenRef Add(Entry e);
    Entry* Find(TweenId id);
    void Begin(Entry& e);
    void Apply(Entry& e, float fraction);

    std::vector<Entry> entries_;
    TweenId nextId_ = 1;
    bool stepping_ = false;
};

}  // namespace mw
