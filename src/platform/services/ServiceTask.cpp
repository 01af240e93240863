// The services' worker thread.
#include "platform/services/ServiceTask.h"

#include <vector>

namespace mw {

namespace {
struct StartHolds {
    std::mutex mutex;
    int alive = 0;
    std::vector<WorkerThread*> waiting;
};
StartHolds& Holds() {
    static StartHolds holds;
    return holds;
}
}  // namespace

WorkerStartHold::WorkerStartHold() {
    std::lock_guard lock(Holds().mutex);
    ++Holds().alive;
}

WorkerStartHold::~WorkerStartHold() {
    StartHolds& holds = Holds();
    // Started under the lock: a waiting worker being destroyed meanwhile waits for it in Stop.
    std::lock_guard lock(holds.mutex);
    if (--holds.alive > 0) return;
    for (WorkerThread* worker : holds.waiting) worker->Start();
    holds.waiting.clear();
}

WorkerThread::WorkerThread() {
    {
        std::lock_guard lock(Holds().mutex);
        if (Holds().alive > 0) {
            Holds().waiting.push_back(this);
            return;
        }
    }
    Start();
}

WorkerThread::~WorkerThread() { Stop(); }

void WorkerThread::Start() {
    std::lock_guard lock(mutex_);
    if (Started()) return;  // once only, also after it has been stopped and joined
    thread_ = std::thread([this] { Run(); });
    id_ = thread_.get_id();
}

void WorkerThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (OnWorker()) return;
    {
        // Still waiting for a hold to end: no longer, its queued jobs run now.
        StartHolds& holds = Holds();
        std::lock_guard lock(holds.mutex);
        std::erase(holds.waiting, this);
    }
    Start();
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::Run() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                stopped_ = true;
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace mw
