// The main-thread queue of the services' completions.
#include "platform/services/MainThreadQueue.h"

namespace mw {

// A post after Close is silently discarded with its captures.
void MainThreadQueue::Post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (!closed_) jobs_.push_back(std::move(job));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return 0;
        // Jobs run after the lock is released, so one may call Post here without deadlocking.
        jobs.swap(jobs_);
    }
    for (auto& job : jobs) job();
    return static_cast<int>(jobs.size());
}

void MainThreadQueue::Close() {
    // Declared before the lock, so the dropped jobs' captures are destroyed after the unlock and
    // may call the queue.
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(jobs_);
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

}  // namespace mw
