// Kills a process while it replaces the reminders and checks that the store holds none or all three
// of a change, never one, two or four.
#include "../prefs/TempFolder.h"
#include "platform/services/LocalNotifications.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

extern char** environ;

namespace mw::test {
namespace {

std::size_t PendingCount(const std::filesystem::path& dir) {
    std::string error;
    auto store = ReminderStore::Open(dir, error);
    EXPECT_TRUE(store) << error;
    return store ? store->Pending().size() : 99;
}

// The count, or -1 while the writer keeps the store too busy to open.
int TryPendingCount(const std::filesystem::path& dir) {
    std::string error;
    auto store = ReminderStore::Open(dir, error);
    return store ? static_cast<int>(store->Pending().size()) : -1;
}

// Runs the writer; with `killAt` it kills itself, otherwise it is killed `runFor` after its first
// change has reached the store. Returns the signal it died of (or 1000 + its exit code).
int RunWriter(const std::filesystem::path& dir, int killAt, std::chrono::microseconds runFor) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string program = MARLOWIN_REMINDERS_CRASH_WRITER;
    const std::string folder = dir.string();
    const std::string kill = std::to_string(killAt);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()),
                    killAt > 0 ? const_cast<char*>(kill.c_str()) : nullptr, nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    if (killAt == 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (TryPendingCount(dir) != 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(runFor);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 1000 + WEXITSTATUS(status);
}

std::vector<long long> PendingIds(const std::filesystem::path& dir) {
    std::string error;
    std::vector<long long> ids;
    if (auto store = ReminderStore::Open(dir, error))
        for (const PendingReminder& r : store->Pending()) ids.push_back(r.id);
    return ids;
}

TEST(ReminderKill, AKillInsideTheChangeLeavesWhatWasThere) {
    TempFolder data;
    ASSERT_EQ(RunWriter(data.path(), 2, {}), SIGKILL);
    EXPECT_EQ(PendingCount(data.path()), 0u) << "nothing was pending before";

    // Three from a change that finished, then a kill at each notification of the next change.
    ASSERT_EQ(RunWriter(data.path(), 0, std::chrono::microseconds(0)), SIGKILL);
    const std::vector<long long> before = PendingIds(data.path());
    ASSERT_EQ(before.size(), 3u);
    for (int killAt : {1, 2, 3}) {
        ASSERT_EQ(RunWriter(data.path(), killAt, {}), SIGKILL);
        EXPECT_EQ(PendingIds(data.path()), before) << "killed at notification " << killAt;
    }
}

TEST(ReminderKill, KillsAtRandomMomentsLeaveNoneOrThree) {
    TempFolder data;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> micros(0, 3000);
    for (int round = 0; round < 25; ++round) {
        ASSERT_EQ(RunWriter(data.path(), 0, std::chrono::microseconds(micros(random))), SIGKILL);
        const std::size_t count = PendingCount(data.path());
        EXPECT_TRUE(count == 0 || count == 3) << "round " << round << ": " << count << " pending";
    }
}

}  // namespace
}  // namespace mw::test
