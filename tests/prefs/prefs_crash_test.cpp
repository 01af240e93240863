// Kills a writer process at random moments and checks after each kill that the store opens sound and
// holds every value whose commit had returned, with the keys of a transaction in agreement.
#include "platform/core/Log.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <sstream>

extern char** environ;

namespace {

struct Reported {
    std::int32_t counter = 0;
    std::int32_t tx = 0;
    int lines = 0;
};

// Starts the writer, lets it run for `runFor` (counted from its first report when `afterFirstReport`),
// kills it and returns the last values it reported.
Reported RunAndKill(const std::filesystem::path& dir, bool afterFirstReport, std::chrono::microseconds runFor,
                    Reported last) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe";
    // Keep both ends clear of descriptor 3, which the child's end is moved to.
    const int readEnd = ::fcntl(fds[0], F_DUPFD_CLOEXEC, 10);
    const int writeEnd = ::fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
    ::close(fds[0]);
    ::close(fds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, 3);
    const std::string program = MARLOWIN_PREFS_CRASH_WRITER;
    const std::string folder = dir.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(writeEnd);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        ::close(readEnd);
        return last;
    }

    std::string received;
    auto drain = [&](int timeoutMs) {
        pollfd p{readEnd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(readEnd, buf, sizeof buf);
        if (n <= 0) return false;
        received.append(buf, static_cast<std::size_t>(n));
        return true;
    };
    if (afterFirstReport) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (received.empty() && std::chrono::steady_clock::now() < limit) drain(100);
        EXPECT_FALSE(received.empty()) << "the writer reported nothing";
    }
    const auto deadline = std::chrono::steady_clock::now() + runFor;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!drain(static_cast<int>(left.count())) && left.count() <= 0) break;
    }
    ::kill(pid, SIGKILL);
    while (drain(-1)) {
    }  // whatever it reported before it died
    ::close(readEnd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;

    std::istringstream lines(received);
    char what;
    std::int32_t value;
    while (lines >> what >> value) {
        (what == 'c' ? last.counter : last.tx) = value;
        ++last.lines;
    }
    return last;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

TEST(PrefStoreCrash, KilledWriterNeverLosesACommittedValue) {
    constexpr int kKills = 120;
    mw::test::TempFolder dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Every other kill falls somewhere in the writer's start and its opening of the store (and the
    // recovery of the last run's WAL); the rest fall while it writes, whatever the machine's speed.
    std::uniform_int_distribution<int> startUs(0, 8000);
    std::uniform_int_distribution<int> writingUs(0, 4000);

    Reported stored;  // what the store held before the run
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Reported before = stored;
        before.lines = 0;
        const bool whileWriting = kill % 2 == 1;
        const auto runFor = std::chrono::microseconds(whileWriting ? writingUs(rng) : startUs(rng));
        const Reported reported = RunAndKill(dir.path(), whileWriting, runFor, before);

        mw::LogCapture log;
        {
            auto store = mw::PrefStore::Open(dir.path());
            ASSERT_TRUE(store->IsPersistent());
            // A value is reported right after its commit returned, so the store holds the last
            // reported value, or the next one when the kill fell between its commit and its report.
            const std::int32_t counter = store->GetInt("Counter");
            EXPECT_TRUE(counter == reported.counter || counter == reported.counter + 1)
                << counter << " after reporting " << reported.counter;
            const std::int32_t tx = store->GetInt("TxA");
            EXPECT_TRUE(tx == reported.tx || tx == reported.tx + 1) << tx << " after reporting " << reported.tx;
            if (tx > 0) {
                EXPECT_EQ(store->GetString("TxB"), std::to_string(tx));
                EXPECT_EQ(store->GetFloat("TxC"), static_cast<float>(tx));
                EXPECT_EQ(mw::PrefIntArray::GetIntArray(*store, "TxD"), (std::vector<std::int32_t>{tx, -tx, tx}));
            } else {
                EXPECT_FALSE(store->HasKey("TxB") || store->HasKey("TxC") || store->HasKey("TxD"));
            }
            stored.counter = counter;
            stored.tx = tx;
        }
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        EXPECT_EQ(IntegrityCheck(dir / "prefs.sqlite"), "ok");
        if (::testing::Test::HasFailure()) break;
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();
}

}  // namespace
