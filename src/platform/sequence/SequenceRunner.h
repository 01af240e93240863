// Runs the timed sequences and the delayed calls of a scene. Owned by the scene; behaviours reach
// it through StartCoroutine and Invoke.
#pragma once

#include "platform/sequence/Sequence.h"

#include <functional>
#include <string>
#include <vector>

namespace mw {

class Behaviour;
class SceneObject;
struct Time;

class SequenceRunner {
public:
    SequenceRunner() = default;
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the first step now; 0 when the sequence ended in its first step (or could not start).
    SequenceId Start(Behaviour* owner, SceneObject* object, Sequence sequence, const Time& time);
    void Stop(SequenceId id);
    void StopAll(const Behaviour* owner);
    void StopAllOf(const SceneObject* object);
    bool IsRunning(SequenceId id) const;
    int Count() const;

    // `frame`: the scene's frame count now; the delay counts from the next frame's step on.
    void Invoke(Behaviour* owner, const std::string& name, float delay, float repeat, std::function<void()> call,
                long frame);
    void CancelInvoke(const Behaviour* owner, const std::string* name);
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;
    void Forget(const Behaviour* owner);  // the owner is being destroyed
    // Ends everything at once (the scene is going away).
    void Clear();

    // Frame step: resumes every sequence whose wait is over, then fires due delayed calls.
    void Step(const Time& time);
    // Seconds of real time until a step would resume a sequence or fire a call: 0 for one waiting a
    // frame, `pollSeconds` for one waiting while a condition holds (only asking tells when it ends),
    // the nearest wait's end otherwise; infinity when nothing waits (or the time scale stops it).
    double SecondsUntilDue(const Time& time, double pollSeconds) const;

private:
    struct Entry {
        SequenceId id = 0;
        Behaviour* owner = nullptr;
        const SceneObject* object = nullptr;
        Sequence::Handle handle;
        bool running = false;   // inside its own resume()
        bool stopped = false;   // destroy as soon as it is not running
    };
    struct Call {
        Behaviour* owner = nullptr;
        std::string name;
        double remaining = 0;
        float repeat = 0;
        long setFrame = 0;
        std::function<void()> call;
        bool cancelled = false;
    };

    void Resume(size_t index, long frame);
    void StopEntry(Entry& e);
    void Compact();

    std::vector<Entry> entries_;
    std::vector<Call> calls_;
    SequenceId nextId_ = 1;
    bool stepping_ = false;
    bool needsCompact_ = false;
};

}  // namespace mw
