// The remote configuration at scene start, against a real HTTP server on 127.0.0.1: what the
// gateway's interstitial interval becomes, what is stored for the next launch, and the log line of
// every failure.
#include "RemoteConfigFixture.h"

#include "platform/services/LocalRemoteConfig.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

// Each test launches the game's scene against a local server, runs frames until a log line shows
// the fetch has ended, then compares the running interval, the stored one and the log. Time for
// throttling is nowMs, which the tests move by hand, so a relaunch an hour later costs no waiting.
// The default interval is 45, so tests use other numbers to show where a value came from. The
// helpers near the end start openssl as a child process, which inherits this process's environment
// through environ.
extern char** environ;

namespace mw::test {
namespace {

// A prefix, since the fetch time follows it. Launches that should succeed run until it appears.
constexpr const char* kLoaded = "Remote data loaded and ready (last fetch time ";
// Ends the wait for a failed fetch. The actual reason is in a separate line of the service, so
// tests check that as well.
constexpr const char* kUnknown = "Fetch failed for unknown reason";

TEST_F(RemoteConfigTest, ServedValueIsAppliedFromTheNextFrameStoredAndStartsTheNextLaunch) {
    server.Respond(200, R"({"time_watchads": 30})");
    Launch(ServerSettings());
    EXPECT_EQ(Interval(), 45) << "before the answer the default applies";
    ASSERT_TRUE(RunUntilLogged(kLoaded));
    EXPECT_TRUE(log.Contains("RemoteConfig configured and ready!"));
    EXPECT_TRUE(log.Contains("Fetching data..."));
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_TRUE(log.Contains(std::string(kLoaded) + LocalDateTimeText(FromUnixMillis(kStart)) + ")."));
    // The count covers the whole log so far, so another line with 30 in it would break this check.
    EXPECT_EQ(log.Count("30"), 1) << "the value is logged as a plain number";
    EXPECT_EQ(Interval(), 30);
    EXPECT_EQ(Stored(), 30);

    // The running gateway paces with 30 s: an opportunity opens after 30 s of play, not 45.
    PluginController* plugin = PluginController::Instance;
    // Frames run while waiting for the answer may already have moved the pacing, so it starts
    // afresh here.
    plugin->HaveShowInter = false;
    plugin->TimePush = 0;
    for (int i = 0; i < 29 * 60; ++i) Frame();
    EXPECT_FALSE(plugin->HaveShowInter);
    // 1740 + 62 = 1802 frames, two more than the 1800 that make 30 s at 60 a second, which leaves
    // room for rounding in the summed frame times. An interval of 45 would need 2700.
    for (int i = 0; i < 62; ++i) Frame();
    EXPECT_TRUE(plugin->HaveShowInter);

    // The next launch starts with 30 before any fetch, and keeps it when the server is gone.
    server.Respond(500, "{}");
    // An hour is past the minimum fetch interval, so this launch really asks the server and gets
    // the 500 instead of being throttled.
    nowMs += 3600 * 1000;
    Launch(ServerSettings());
    EXPECT_EQ(Interval(), 30);
    ASSERT_TRUE(RunUntilLogged(kUnknown));
    // A value is applied a frame after its answer, so a late change would show within these
    // frames.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Interval(), 30);
    EXPECT_EQ(Stored(), 30);
}

struct ServedCase {
    const char* body;
    int interval;  // with 40 stored before
    const char* logged;
};

class ServedValueTest : public RemoteConfigTest, public ::testing::WithParamInterface<ServedCase> {};

TEST_P(ServedValueTest, TruncatesTowardZeroAndKeepsTheLastUsableInterval) {
    // 40 differs from the default 45 and from every served number, so keeping it can't be mistaken
    // for falling back.
    prefs->SetInt("time_watchads", 40);
    server.Respond(200, GetParam().body);
    // A refused value still ends in the success line: the fetch itself worked, and the number is
    // judged afterwards.
    LaunchAndSettle(ServerSettings(), kLoaded);
    EXPECT_EQ(Interval(), GetParam().interval);
    EXPECT_EQ(Stored(), GetParam().interval);
    EXPECT_TRUE(log.Contains(GetParam().logged)) << GetParam().logged;
}

// 59.9 is cut to 59, and a number in quotes counts as a number. 0.5 is cut to 0 and refused just
// as 0 is, while 1e12 is beyond a 32-bit int. A missing key is reported like text that holds no
// number.
INSTANTIATE_TEST_SUITE_P(
    Values, ServedValueTest,
    ::testing::Values(ServedCase{R"({"time_watchads": 59.9})", 59, "Fetch completed successfully!"},
                      ServedCase{R"({"time_watchads": "25"})", 25, "Fetch completed successfully!"},
                      ServedCase{R"({"time_watchads": 0})", 40, "refused, keeping 40"},
                      ServedCase{R"({"time_watchads": -5})", 40, "refused, keeping 40"},
                      ServedCase{R"({"time_watchads": 0.5})", 40, "refused, keeping 40"},
                      ServedCase{R"({"time_watchads": 1e12})", 40, "refused, keeping 40"},
                      ServedCase{R"({"time_watchads": "abc"})", 40, "holds no number, keeping 40"},
                      ServedCase{R"({"other": 3})", 40, "holds no number, keeping 40"}));

struct FailureCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int status;           // 0: the server is not there; -1: it never answers
    std::string body;
    const char* reason;   // in the service's own line
};

class FetchFailureTest : public RemoteConfigTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FetchFailureTest, LogsTheFailureAndLeavesTheInterval) {
    const FailureCase& c = GetParam();
    ServicesSettings settings = ServerSettings();
    // Small enough for the padded body of over 2000 bytes to exceed it, while the other bodies
    // fit.
    settings.remoteConfig.maxBodyBytes = 1024;
    settings.remoteConfig.timeoutSeconds = 0.5;
    if (c.status == 0) settings.remoteConfig.source = "http://127.0.0.1:1/config.json";
    if (c.status < 0) server.Hang();
    if (c.status > 0) server.Respond(c.status, c.body);
    // The round with nothing stored must come first, because both rounds share the same prefs. It
    // expects 45 running and nothing stored (-1), so a failure doesn't write the default; the
    // second expects 35 in both places.
    for (int stored : {0, 35}) {
        if (stored > 0) prefs->SetInt("time_watchads", stored);
        nowMs += 3600 * 1000;  // past the throttle of the last round
        // Otherwise the first round's lines could satisfy the second round's checks.
        log.Clear();
        LaunchAndSettle(settings, kUnknown);
        EXPECT_TRUE(log.Contains("Fetch encountered an error."));
        EXPECT_TRUE(log.Contains(c.reason)) << c.reason;
        EXPECT_FALSE(log.Contains("Fetch completed successfully!"));
        EXPECT_FALSE(log.Contains(kLoaded));
        EXPECT_EQ(Interval(), stored > 0 ? stored : 45);
        EXPECT_EQ(Stored(), stored > 0 ? stored : -1);
    }
}

// The HTTP 500 body and the oversized one both hold a usable 30, so the unchanged interval shows
// that the status and the size limit decide before the content does.
INSTANTIATE_TEST_SUITE_P(
    Failures, FetchFailureTest,
    ::testing::Values(FailureCase{"ServerDown", 0, "", "remote config: fetch failed: "},
                      FailureCase{"ServerError", 500, R"({"time_watchads": 30})", "HTTP 500"},
                      FailureCase{"NotJson", 200, "time_watchads=30", "not a JSON object"},
                      FailureCase{"JsonButNotAnObject", 200, "[30]", "not a JSON object"},
                      FailureCase{"BodyOverTheLimit", 200,
                                  R"({"time_watchads": 30, "pad": ")" + std::string(2000, 'x') + "\"}",
                                  "larger than 1024 bytes"},
                      FailureCase{"NeverAnswers", -1, "", "remote config: fetch failed: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, FetchesInsideTheMinimumIntervalAreThrottledAcrossLaunches) {
    server.Respond(200, R"({"time_watchads": 30})");
    LaunchAndSettle(ServerSettings(), kLoaded);
    // Counted from the first fetch at kStart. Both throttled attempts below expect this same time,
    // so an attempt that is turned away doesn't push the end back.
    const std::string until = "Fetch throttled until " + LocalDateTimeText(FromUnixMillis(kStart + 60'000));

    nowMs += 10'000;
    // A different number, so a fetch that slipped through would change the interval as well as the
    // request count.
    server.Respond(200, R"({"time_watchads": 20})");
    objects.remoteConfig->FetchRemoteConfig();
    ASSERT_TRUE(RunUntilLogged(until));
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(Interval(), 30);

    // The throttle is kept with the cache: a quick relaunch is throttled too.
    log.Clear();
    nowMs += 20'000;
    LaunchAndSettle(ServerSettings(), until);
    EXPECT_EQ(Interval(), 30);
    EXPECT_EQ(server.requests(), 1);

    // Past the interval the server is asked again.
    log.Clear();
    // Set from kStart, not added to the earlier steps: 61 s is one second past the 60 s throttle.
    nowMs = kStart + 61'000;
    LaunchAndSettle(ServerSettings(), kLoaded);
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(Interval(), 20);
    EXPECT_EQ(Stored(), 20);
}

TEST_F(RemoteConfigTest, AFetchStillUnderWayIsReportedPending) {
    server.Hang();
    ServicesSettings settings = ServerSettings();
    settings.remoteConfig.timeoutSeconds = 0.5;
    Launch(settings);
    ASSERT_TRUE(RunUntilLogged("Fetching data..."));
    // The first fetch is still hanging here. The two calls give two error lines, but only one
    // pending line.
    objects.remoteConfig->FetchRemoteConfig();
    ASSERT_TRUE(RunUntilLogged("Fetch throttled until "));
    EXPECT_EQ(log.Count("Latest Fetch call still pending."), 1);
    EXPECT_EQ(log.Count("Fetch encountered an error."), 2);
    EXPECT_EQ(Interval(), 45);
}

TEST_F(RemoteConfigTest, ClosingTheGameCancelsAFetchUnderWay) {
    server.Hang();
    ServicesSettings settings = ServerSettings();
    // Far longer than the test's own 10 s deadline, so a timeout can't end the fetch before the
    // scene is closed.
    settings.remoteConfig.timeoutSeconds = 60;
    Launch(settings);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The request must have reached the server before the scene closes, or there would be no
    // transfer to cancel. This wait uses the real clock, as nowMs stands still.
    while (server.requests() == 0 && std::chrono::steady_clock::now() < deadline) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.requests(), 1);
    // The cancel line must be in the log by the time this returns, and a cancelled fetch must not
    // be reported as a failed one.
    scene.reset();
    EXPECT_TRUE(log.Contains("Fetch canceled."));
    EXPECT_FALSE(log.Contains(kUnknown));
}

TEST_F(RemoteConfigTest, TheContentFolderFileIsTheOfflineDefault) {
    // The file's value equals the built-in default, so a stored 40 turning into 45 is what shows
    // that the file was read and applied.
    prefs->SetInt("time_watchads", 40);
    LaunchAndSettle(Settings("remote_config.json"), kLoaded);
    EXPECT_EQ(Interval(), 45);
    EXPECT_EQ(Stored(), 45);
    EXPECT_TRUE(std::filesystem::exists(data / LocalRemoteConfig::kCacheFileName));
    EXPECT_EQ(objects.remoteConfig->service->GetValue("config_test_string").text, "default local string");
    EXPECT_EQ(objects.remoteConfig->service->GetValue("config_test_string").source, ValueSource::Default);
    // A value from the content file counts as fetched, so its source is Remote, unlike a key
    // answered by the defaults.
    EXPECT_EQ(objects.remoteConfig->service->GetValue("time_watchads").source, ValueSource::Remote);
}

TEST_F(RemoteConfigTest, ADamagedCacheIsIgnoredAndReplaced) {
    std::ofstream(data / LocalRemoteConfig::kCacheFileName) << "{\"active\": {\"time_watchads\": 3";
    server.Respond(200, R"({"time_watchads": 30})");
    LaunchAndSettle(ServerSettings(), kLoaded);
    EXPECT_TRUE(log.Contains("remote config: the cache " + (data / LocalRemoteConfig::kCacheFileName).string() +
                             " is damaged (it is not a JSON object), starting without it"));
    EXPECT_EQ(Interval(), 30);
    std::ifstream in(data / LocalRemoteConfig::kCacheFileName);
    const nlohmann::json cache = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(cache.is_object());
    EXPECT_EQ(cache["active"]["time_watchads"], 30);
    EXPECT_FALSE(cache.dump().find("127.0.0.1") != std::string::npos) << "the address is not kept";
}

// A cache the game cannot read (a directory, a pipe) never stops the start: it is passed over with
// a log line naming it, and the served value applies.
TEST_F(RemoteConfigTest, AnUnreadableCacheIsIgnoredWithALogLineNamingIt) {
    const std::filesystem::path cache = data / LocalRemoteConfig::kCacheFileName;
    const struct {
        const char* name;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"directory", [&] { std::filesystem::create_directory(cache); }, "it is a directory"},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(cache.c_str(), 0600), 0); }, "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(cache);
        c.make();
        log.Clear();
        nowMs += 3600 * 1000;
        server.Respond(200, R"({"time_watchads": 30})");
        ASSERT_NO_THROW(LaunchAndSettle(ServerSettings(), kLoaded));
        EXPECT_TRUE(log.Contains("remote config: cannot read the cache " + cache.string() + " (" + c.why +
                                 "), starting without it"));
        EXPECT_EQ(Interval(), 30);
        scene.reset();
    }
}

// Fields of the wrong kind, and times the clock cannot hold, read as absent: the start goes on and
// the source is asked.
TEST_F(RemoteConfigTest, CacheFieldsOfTheWrongKindOrTimeReadAsAbsent) {
    std::ofstream(data / LocalRemoteConfig::kCacheFileName)
        << R"({"source": 5, "pendingActivation": "yes", "active": {"time_watchads": 33}, "fetched": [1],)"
        << R"( "fetchTime": 9000000000000000000, "lastAttempt": -9000000000000000000})";
    server.Respond(200, R"({"time_watchads": 30})");
    ASSERT_NO_THROW(LaunchAndSettle(ServerSettings(), kLoaded));
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(Interval(), 30);
    std::ifstream in(data / LocalRemoteConfig::kCacheFileName);
    const nlohmann::json cache = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(cache.is_object());
    EXPECT_EQ(cache["fetchTime"], kStart);
    EXPECT_EQ(cache["lastAttempt"], kStart);
}

// An answer is flat values: one nested deeper than the limit is refused, so that the cache written
// from it stays the size of the answer (an indented copy of a deep answer grew with the square of
// its depth).
TEST_F(RemoteConfigTest, ADeeplyNestedAnswerIsRefusedAndTheCacheStaysSmall) {
    // 64 levels in all, the answer's own object with them, are taken.
    server.Respond(200, R"({"time_watchads": 30, "deep": )" + std::string(63, '[') + std::string(63, ']') + "}");
    LaunchAndSettle(ServerSettings(), kLoaded);
    EXPECT_EQ(Interval(), 30);

    for (const int depth : {64, 3000}) {
        SCOPED_TRACE(depth);
        log.Clear();
        nowMs += 3600 * 1000;
        server.Respond(200, R"({"time_watchads": 20, "deep": )" + std::string(static_cast<std::size_t>(depth), '[') +
                                std::string(static_cast<std::size_t>(depth), ']') + "}");
        LaunchAndSettle(ServerSettings(), kUnknown);
        EXPECT_TRUE(log.Contains("remote config: fetch failed: the configuration nests deeper than 64 levels"));
        EXPECT_EQ(Interval(), 30);
    }
    EXPECT_LT(std::filesystem::file_size(data / LocalRemoteConfig::kCacheFileName), 4096u);
}

TEST_F(RemoteConfigTest, UnusableSourcesStopAtTheDependencyCheck) {
    for (const auto& [source, status] : {std::pair{"", "UnavailableDisabled"}, std::pair{"ftp://127.0.0.1/c", "UnavailableInvalid"}}) {
        log.Clear();
        LaunchAndSettle(Settings(source), std::string("Could not resolve all RemoteConfig dependencies: ") + status);
        // More frames after the failed check, so a fetch that started late would still be noticed.
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_FALSE(log.Contains("RemoteConfig configured and ready!"));
        EXPECT_FALSE(log.Contains("Fetching data..."));
        EXPECT_EQ(Interval(), 45);
    }
}

// Runs `argv` with its output thrown away; the process id, or -1.
pid_t Spawn(const std::vector<std::string>& args) {
    // The pointers borrow the strings in args, which must not be empty because argv[0] names the
    // program. The caller has to wait for the returned process.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // Searches PATH and returns an error number instead of setting errno.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool WaitUntilListening(int port) {
    // 200 tries with 50 ms between them give the server about 10 s.
    for (int attempt = 0; attempt < 200; ++attempt) {
        // A new socket for each try, since POSIX leaves a socket's state unspecified after a
        // failed connect.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (connected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int RunToEnd(const std::vector<std::string>& args) {
    const pid_t pid = Spawn(args);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit code and gives -1, like one that never started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RemoteConfigTest, AnHttpsServerWhoseCertificateIsNotTrustedIsRefused) {
    if (RunToEnd({"openssl", "version"}) != 0) GTEST_SKIP() << "no openssl program to serve TLS";
    const std::string key = (data / "key.pem").string();
    const std::string cert = (data / "cert.pem").string();
    ASSERT_EQ(RunToEnd({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}),
              0);
    // A free port: the test server's, once it is closed.
    int port = 0;
    {
        HttpTestServer probe;
        port = probe.port();
    }
    // It exits after eight connections, and -www makes it answer requests with a status page.
    const pid_t tls = Spawn({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert", cert,
                             "-key", key, "-www", "-naccept", "8"});
    ASSERT_GT(tls, 0);
    // Until the server listens (a loaded machine may take a while to start it); the probe's own
    // connection is one of the server's accepts.
    ASSERT_TRUE(WaitUntilListening(port)) << "the TLS server did not start";
    LaunchAndSettle(Settings("https://127.0.0.1:" + std::to_string(port) + "/"), kUnknown);
    ::kill(tls, SIGTERM);
    ::waitpid(tls, nullptr, 0);
    // That page is not JSON, so a client that accepted the certificate would also log kUnknown.
    // Only this line tells the two apart.
    EXPECT_TRUE(log.Contains("certificate")) << "the refusal names the certificate";
    EXPECT_EQ(Interval(), 45);
}

}  // namespace
}  // namespace mw::test
