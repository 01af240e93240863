// Asynchronous work of the outside services. A service runs its operations on a worker thread of
// its own and answers each with a Task: the operation's outcome (completed with a result, faulted
// with a reason, or cancelled) and the continuations waiting for it. A plain continuation runs on the
// worker; one attached with ContinueWithOnMainThread is posted to the scene's main-thread queue.
// Tasks complete on their worker only, so that a continuation never runs inside the call that
// started the work.
#pragma once

#include "platform/services/MainThreadQueue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace mw {

// Runs jobs one after another on a thread of its own.
class WorkerThread {
public:
    // Its thread starts now, or when the last WorkerStartHold ends if one is alive.
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Any thread; dropped once the worker has stopped. A worker still held keeps its jobs queued.
    void Post(std::function<void()> job);
    // Runs every job already queued (and those they queue), then ends the thread (a held worker's
    // thread is started for it). Called from the worker itself it only stops taking jobs after the
    // current one.
    void Stop();
    bool OnWorker() const { return std::this_thread::get_id() == id_.load(); }
    // Whether its thread has been started (it has not while a hold keeps it waiting).
    bool Started() const { return id_.load() != std::thread::id(); }

private:
    friend class WorkerStartHold;
    void Start();
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    bool stopped_ = false;
    std::thread thread_;
    std::atomic<std::thread::id> id_{};
};

// While one of these is alive (made on any thread), workers made anywhere in the process queue their
// jobs and start their threads only when the last hold ends, in the order they were made. The start
// holds them while the window opens: the system's loader keeps the lock that a new thread's storage
// needs for as long as it loads the graphics driver, so a thread started then stalls the one that
// starts it for tens of milliseconds.
class WorkerStartHold {
public:
    WorkerStartHold();
    ~WorkerStartHold();
    WorkerStartHold(const WorkerStartHold&) = delete;
    WorkerStartHold& operator=(const WorkerStartHold&) = delete;
};

enum class TaskStatus { Pending, Completed, Faulted, Canceled };

struct NoResult {};

template <typename T = NoResult>
class Task {
public:
    Task(std::shared_ptr<WorkerThread> worker, std::shared_ptr<MainThreadQueue> main)
        : state_(std::make_shared<State>()) {
        state_->worker = std::move(worker);
        state_->main = std::move(main);
    }

    TaskStatus Status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    // Done, whichever way.
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    T Result() const {
        std::lock_guard lock(state_->mutex);
        return state_->result;
    }
    std::string Error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    // Runs `next` on the service's worker once the task is done.
    void ContinueWith(std::function<void(Task)> next) { Attach(false, std::move(next)); }
    // Posts `next` to the main-thread queue once the task is done.
    void ContinueWithOnMainThread(std::function<void(Task)> next) { Attach(true, std::move(next)); }

    // The service's side, on its worker.
    void SetResult(T value) { Finish(TaskStatus::Completed, std::move(value), {}); }
    void SetFault(std::string reason) { Finish(TaskStatus::Faulted, T{}, std::move(reason)); }
    void SetCanceled() { Finish(TaskStatus::Canceled, T{}, "canceled"); }

private:
    struct Continuation {
        bool onMain;
        std::function<void(Task)> run;
    };
    struct State {
        mutable std::mutex mutex;
        TaskStatus status = TaskStatus::Pending;
        T result{};
        std::string error;
        std::vector<Continuation> continuations;
        std::shared_ptr<WorkerThread> worker;
        std::shared_ptr<MainThreadQueue> main;
    };

    void Attach(bool onMain, std::function<void(Task)> next) {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Pending) {
                state_->continuations.push_back({onMain, std::move(next)});
                return;
            }
        }
        // Already done: the continuation still runs where it belongs, never inside this call.
        Task self = *this;
        if (onMain) {
            if (state_->main) state_->main->Post([self, next = std::move(next)] { next(self); });
        } else if (state_->worker) {
            state_->worker->Post([self, next = std::move(next)] { next(self); });
        }
    }

    void Finish(TaskStatus status, T value, std::string error) {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Pending) return;
            state_->status = status;
            state_->result = std::move(value);
            state_->error = std::move(error);
            continuations.swap(state_->continuations);
        }
        Task self = *this;
        for (Continuation& c : continuations) {
            if (c.onMain) {
                if (state_->main) state_->main->Post([self, run = std::move(c.run)] { run(self); });
            } else {
                c.run(self);
            }
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace mw
