// The scene: owns every object and runs the frame.
//
// Frame order: (1) the backend has fed this frame's input and application events; (2) Time
// advances (real time clamped, times the time scale); (3) Start for behaviours that became active
// and have not started; (4) fixed steps of fixedDeltaTime: every FixedUpdate, then the systems
// (rigid bodies) integrate; (5) every Update in creation order; (6) timed sequences and delayed
// calls resume, tweens step; (7) objects marked for destruction are destroyed. Drawing is the
// backend's, after Frame() returns.
#pragma once

#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace mw {

class SceneObject;
class Transform;
class Behaviour;
class PrefStore;

// Engine-wide machinery that lives with the scene (physics, audio mixer, renderer state, ...).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every FixedUpdate of a fixed step.
    virtual void FixedStep(float /*dt*/) {}
    // After the tweens of a frame (step 6).
    virtual void LateStep() {}
    // Before an object is freed.
    virtual void ObjectDestroyed(SceneObject* /*object*/) {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active object at the origin, under `parent` (or at the root).
    SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Marks the object and its descendants; they are destroyed at the end of the frame.
    void Destroy(SceneObject* object);
    // Awakens every behaviour added since the last flush (and enables those that are live). Frame()
    // does this first; builders call it when they have set their objects' fields.
    void FlushNewBehaviours();

    // One frame of `realDeltaSeconds` of real time.
    void Frame(float realDeltaSeconds);

    // The application events of the backend, passed to every live behaviour.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    SceneObject* Find(const std::string& name) const;  // first object of that name, active or not
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    int objectCount() const;

    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    SequenceRunner& sequences() { return sequences_; }
    TweenRunner& tweens() { return tweens_; }

    // The player's preference store, set by whoever builds the scene (may be null in unit tests).
    PrefStore* prefs() const { return prefs_; }
    void SetPrefs(PrefStore* prefs) { prefs_ = prefs; }
    // The folder of the game's content (resources are looked up under it).
    const std::string& contentDir() const { return contentDir_; }
    void SetContentDir(std::string dir) { contentDir_ = std::move(dir); }
    // The player's data folder (the store, logs of events); empty when nothing is kept.
    const std::string& dataDir() const { return dataDir_; }
    void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }

    // Moves whenever something a drawn frame shows may have changed: a behaviour was switched on or
    // off, a transform watched for drawing moved, a renderer was given other materials. While it
    // stays, the draw list need not look at its renderers one by one.
    unsigned long renderChanges() const { return renderChanges_; }
    void NoteRenderChange() { ++renderChanges_; }

    // When the next frame should be seen. A behaviour whose Update changes what is shown on a
    // schedule of its own (a clock's next second, a filling bar) says within how many seconds of
    // real time it next will; the wish holds until the next frame begins, so it is made anew in
    // every Update. A window that rests (nothing it shows changed) may sleep until the soonest of
    // these wishes, the tweens' and the sequences' (SecondsUntilWantedFrame) or the next input: the
    // game's frames still run, all of them, when it wakes.
    void WantFrameWithin(double seconds) { wantedWithin_ = std::min(wantedWithin_, seconds); }
    double SecondsUntilWantedFrame() const;
    // A sequence waiting while a condition holds is asked this often in a resting window.
    static constexpr double kPollSeconds = 0.1;
    // Decorations (a button rocking for attention, a streak of light) rest once the player has done
    // nothing for this long, so that a still screen is drawn no more; the next input wakes them.
    static constexpr double kDecorationsRestSeconds = 6.0;
    bool DecorationsResting() const { return time_.unscaledTime - lastInput_ > kDecorationsRestSeconds; }

    // The system of type T, made on first use.
    template <typename T>
    T& System() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
        systems_.push_back(std::make_unique<T>(*this));
        systemIndex_[std::type_index(typeid(T))] = systems_.size() - 1;
        return static_cast<T&>(*systems_.back());
    }
    template <typename T>
    T* FindSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
    }

private:
    friend class SceneObject;
    friend class Behaviour;
    void Register(Behaviour* b);
    void BehaviourBecameLive(Behaviour* b);
    void DestroyNow(SceneObject* object);
    void RunStarts();
    void CompactLists();

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> newBehaviours_;
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> updateList_;
    std::vector<Behaviour*> fixedList_;
    std::vector<Behaviour*> allBehaviours_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unordered_map<std::type_index, size_t> systemIndex_;
    bool listsDirty_ = false;
    bool tearingDown_ = false;
    bool quitRequested_ = false;
    double fixedAccumulator_ = 0;
    unsigned long renderChanges_ = 0;
    double wantedWithin_ = std::numeric_limits<double>::infinity();
    double lastInput_ = 0;  // unscaled time of the last frame with input

    Time time_;
    Random random_;
    Input input_;
    Screen screen_;
    SequenceRunner sequences_;
    TweenRunner tweens_;
    PrefStore* prefs_ = nullptr;
    std::string contentDir_;
    std::string dataDir_;
};

}  // namespace mw
