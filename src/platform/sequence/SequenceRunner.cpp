#include "platform/sequence/SequenceRunner.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <limits>
#include <exception>

namespace mw {

// Rethrowing is how the message is read; the exception goes no further. The coroutine then reaches
// its final suspension, so Resume finds it done and destroys it like one that finished normally.
void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("sequence ended by an exception");
    }
}

namespace {
// A wait counts as over within this much of its end, so that sums of float frame times land.
constexpr double kTimeSlack = 1e-6;
}  // namespace

SequenceRunner::~SequenceRunner() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

SequenceId SequenceRunner::Start(Behaviour* owner, SceneObject* object, Sequence sequence, const Time& time) {
    // Taking the handle out keeps the parameter's destructor from destroying the coroutine on
    // return.
    Sequence::Handle h = sequence.Release();
    if (!h) return 0;
    Entry e;
    e.id = nextId_++;
    // Zero stands for "no sequence", so the counter skips it when it wraps after 4294967295.
    if (nextId_ == 0) nextId_ = 1;
    e.owner = owner;
    e.object = object;
    e.handle = h;
    entries_.push_back(std::move(e));
    const SequenceId id = entries_.back().id;
    Resume(entries_.size() - 1, time.frameCount);
    return IsRunning(id) ? id : 0;
}

void SequenceRunner::Resume(size_t index, long frame) {
    Sequence::Handle h = entries_[index].handle;
    const SequenceId id = entries_[index].id;
    entries_[index].running = true;
    h.resume();
    // A wait set by this step counts from the frame it was set in.
    if (!h.done() && h.promise().setFrame == detail::kWaitSetInStep) h.promise().setFrame = frame;
    // The step may have started other sequences: the vector can have moved. Find ours again.
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return;
    it->running = false;
    if (it->stopped || h.done()) {
        h.destroy();
        it->handle = {};
        it->stopped = true;
        // Set again even if the step stopped itself: a Compact during the step clears the flag but
        // keeps this entry, because it was still running.
        needsCompact_ = true;
        if (!stepping_) Compact();
    }
}

void SequenceRunner::StopEntry(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    needsCompact_ = true;
    // Destroying a coroutine while it executes is undefined behaviour, so a running one is only
    // marked and Resume destroys it. Clearing the handle prevents a second destroy later.
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void SequenceRunner::Stop(SequenceId id) {
    for (auto& e : entries_)
        if (e.id == id) StopEntry(e);
    if (!stepping_) Compact();
}

void SequenceRunner::StopAll(const Behaviour* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) StopEntry(e);
    if (!stepping_) Compact();
}

void SequenceRunner::StopAllOf(const SceneObject* object) {
    for (auto& e : entries_)
        if (e.object == object) StopEntry(e);
    if (!stepping_) Compact();
}

bool SequenceRunner::IsRunning(SequenceId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.stopped; });
}

int SequenceRunner::Count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void SequenceRunner::Compact() {
    if (!needsCompact_) return;
    // Entries still inside their own resume() are kept until that returns.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.stopped && !e.running; }),
                   entries_.end());
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
    needsCompact_ = false;
}

void SequenceRunner::Invoke(Behaviour* owner, const std::string& name, float delay, float repeat,
                            std::function<void()> call, long frame) {
    Call c;
    c.owner = owner;
    c.name = name;
    c.remaining = delay;
    c.repeat = repeat;
    c.setFrame = frame;
    c.call = std::move(call);
    calls_.push_back(std::move(c));
}

// A null name cancels all of the owner's calls; a given name cancels every call of the owner that
// carries it, as Invoke accepts duplicates.
void SequenceRunner::CancelInvoke(const Behaviour* owner, const std::string* name) {
    for (auto& c : calls_)
        if (c.owner == owner && (!name || c.name == *name)) {
            c.cancelled = true;
            needsCompact_ = true;
        }
    if (!stepping_) Compact();
}

bool SequenceRunner::IsInvoking(const Behaviour* owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == owner && c.name == name; });
}

void SequenceRunner::Forget(const Behaviour* owner) {
    StopAll(owner);
    CancelInvoke(owner, nullptr);
}

void SequenceRunner::Clear() {
    for (auto& e : entries_)
        if (e.handle && !e.running) e.handle.destroy();
    entries_.clear();
    calls_.clear();
}

double SequenceRunner::SecondsUntilDue(const Time& time, double pollSeconds) const {
    using Kind = Sequence::promise_type::WaitKind;
    const double scale = time.timeScale;
    const auto scaled = [scale](double seconds) {
        return scale > 0 ? std::max(0.0, seconds) / scale : std::numeric_limits<double>::infinity();
    };
    double soonest = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_) {
        if (e.stopped || !e.handle || e.handle.done()) continue;
        const auto& p = e.handle.promise();
        switch (p.kind) {
            case Kind::None:
            case Kind::NextFrame: return 0;
            case Kind::Seconds: soonest = std::min(soonest, scaled(p.remaining)); break;
            case Kind::UnscaledSeconds: soonest = std::min(soonest, std::max(0.0, p.remaining)); break;
            case Kind::While: soonest = std::min(soonest, pollSeconds); break;
        }
    }
    for (const Call& c : calls_)
        if (!c.cancelled) soonest = std::min(soonest, scaled(c.remaining));
    return soonest;
}

void SequenceRunner::Step(const Time& time) {
    stepping_ = true;
    const long frame = time.frameCount;
    // Sequences started during this step ran their first step already and are not resumed again.
    const size_t count = entries_.size();
    // The second bound is needed when a step clears the runner, leaving fewer entries than were
    // counted.
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.handle || e.running) continue;
        auto& p = e.handle.promise();
        // A wait of 0.5 s set in frame 10 is first reduced in frame 11; with frames of 0.25 s it
        // ends in frame 12.
        if (p.setFrame >= frame) continue;
        bool ready = false;
        switch (p.kind) {
            case Sequence::promise_type::WaitKind::None:
            case Sequence::promise_type::WaitKind::NextFrame:
                ready = true;
                break;
            case Sequence::promise_type::WaitKind::Seconds:
                p.remaining -= time.deltaTime;
                ready = p.remaining <= kTimeSlack;
                break;
            case Sequence::promise_type::WaitKind::UnscaledSeconds:
                p.remaining -= time.unscaledDeltaTime;
                ready = p.remaining <= kTimeSlack;
                break;
            case Sequence::promise_type::WaitKind::While:
                ready = !p.predicate || !p.predicate();
                break;
        }
        if (ready) {
            // Must come before Resume, since the step may store the condition of its next wait
            // here.
            p.predicate = nullptr;
            Resume(i, frame);
        }
    }

    const size_t callCount = calls_.size();
    for (size_t i = 0; i < callCount && i < calls_.size(); ++i) {
        if (calls_[i].cancelled || calls_[i].setFrame >= frame) continue;
        calls_[i].remaining -= time.deltaTime;
        if (calls_[i].remaining > kTimeSlack) continue;
        // Adding the interval keeps the overshoot: at -0.2 with a repeat of 1, the next call is
        // due in 0.8 s. A call fires at most once per step, even when several intervals have
        // passed.
        if (calls_[i].repeat > 0) {
            calls_[i].remaining += calls_[i].repeat;
        } else {
            // Marked before it runs, so the function can schedule itself again under the same name
            // without being cancelled here.
            calls_[i].cancelled = true;
            needsCompact_ = true;
        }
        // Copy: the call may add delayed calls and move the vector.
        std::function<void()> fn = calls_[i].call;
        fn();
    }
    stepping_ = false;
    Compact();
}

}  // namespace mw
