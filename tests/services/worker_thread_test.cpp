// The services' worker: jobs in order on its own thread, and workers held back while a start hold
// is alive (the window opening).
#include "platform/services/ServiceTask.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace mw {
namespace {

// The jobs' thread and order, read once the worker has stopped.
struct Recorded {
    std::vector<int> order;
    std::thread::id thread;
};

void PostNumbered(WorkerThread& worker, Recorded& out, int from, int to) {
    for (int i = from; i < to; ++i)
        worker.Post([&out, i] {
            out.order.push_back(i);
            out.thread = std::this_thread::get_id();
        });
}

TEST(WorkerThread, HeldWorkersStartWhenTheLastHoldEndsAndRunTheirQueuedJobsInOrder) {
    Recorded first, second;
    std::promise<void> ran;
    {
        auto outer = std::make_unique<WorkerStartHold>();
        WorkerThread a;
        std::unique_ptr<WorkerThread> b;
        {
            WorkerStartHold inner;
            b = std::make_unique<WorkerThread>();
            PostNumbered(a, first, 0, 3);
            PostNumbered(*b, second, 0, 2);
        }
        // One hold still alive: nothing may have started.
        EXPECT_FALSE(a.Started());
        EXPECT_FALSE(b->Started());
        // Made on another thread, ended on this one (the start makes its scene on a thread of its own).
        std::thread([&] { outer.reset(); }).join();
        EXPECT_TRUE(a.Started());
        EXPECT_TRUE(b->Started());
        b->Post([&ran] { ran.set_value(); });
        ran.get_future().wait();
        b.reset();
        PostNumbered(a, first, 3, 4);
        a.Stop();
        EXPECT_FALSE(a.OnWorker());
    }
    EXPECT_EQ(first.order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(second.order, (std::vector<int>{0, 1}));
    EXPECT_NE(first.thread, std::this_thread::get_id());
    EXPECT_NE(first.thread, std::thread::id());
}

TEST(WorkerThread, AWorkerStoppedWhileHeldStillRunsWhatWasQueuedAndIsNotStartedAgain) {
    Recorded recorded;
    auto hold = std::make_unique<WorkerStartHold>();
    {
        WorkerThread worker;
        PostNumbered(worker, recorded, 0, 2);
        EXPECT_FALSE(worker.Started());
    }  // destroyed under the hold: its jobs run on a thread of its own, then it is gone
    EXPECT_EQ(recorded.order, (std::vector<int>{0, 1}));
    EXPECT_NE(recorded.thread, std::this_thread::get_id());
    // The hold ending must not touch the destroyed worker (asan and tsan watch this).
    hold.reset();

    // Stopped twice: the second stop starts nothing, and what is posted after is dropped.
    WorkerThread worker;
    worker.Stop();
    worker.Post([&recorded] { recorded.order.push_back(99); });
    worker.Stop();
    EXPECT_EQ(recorded.order, (std::vector<int>{0, 1}));
}

TEST(WorkerThread, WithoutAHoldAWorkerStartsAtOnce) {
    WorkerThread worker;
    EXPECT_TRUE(worker.Started());
    std::promise<bool> onWorker;
    worker.Post([&] { onWorker.set_value(worker.OnWorker()); });
    EXPECT_TRUE(onWorker.get_future().get());
    EXPECT_FALSE(worker.OnWorker());
}

}  // namespace
}  // namespace mw
