// The desktop remote configuration: values come from a JSON object in a local file (the content
// folder's remote_config.json by default, so that the game runs offline) or from an http(s) address
// fetched with libcurl. Everything runs on one worker thread of the service. A fetch that reaches
// the source counts towards a minimum interval; one asked for inside it fails as throttled, with the
// time it ends. The fetched and active values, the last fetch time and the last attempt are kept in
// remote_config_cache.json in the data folder, so that the next launch starts from them.
#pragma once

#include "platform/services/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

namespace mw {

struct RemoteConfigSettings {
    // A file (relative: in the content folder), an http:// or https:// address, or empty for none.
    std::string source = "remote_config.json";
    double minimumFetchIntervalSeconds = 60;
    double connectTimeoutSeconds = 5;
    double timeoutSeconds = 10;
    std::size_t maxBodyBytes = 64 * 1024;
};

// "file", "http", "https", or "none"; never the address itself, which may carry a token.
const char* SourceKindName(const std::string& source);

// The deepest nesting of arrays and objects an answer or the cache may have: the values are flat,
// and copying or writing a deeper one would recurse that deep.
inline constexpr int kRemoteConfigMaxDepth = 64;

// The source's answer: a JSON object of values, nested at most kRemoteConfigMaxDepth deep. False,
// with the reason, for anything else.
bool ParseRemoteConfigAnswer(std::string_view body, nlohmann::json& values, std::string& error);
// One value as the game reads it.
ConfigValue ToConfigValue(const nlohmann::json& value, ValueSource source);

// What remote_config_cache.json keeps between launches. Times are Unix milliseconds, 0 for none.
struct RemoteConfigCache {
    std::string source;  // the fingerprint of the source the throttle was earned with
    long long lastAttemptMs = 0;
    long long fetchTimeMs = 0;
    nlohmann::json fetched = nlohmann::json::object();
    bool pendingActivation = false;  // fetched holds values not yet activated
    nlohmann::json active = nlohmann::json::object();
};
// The cache file's text. False, with the reason, when it is no cache at all; a field of the wrong
// kind, nested too deep, or a time outside the clock's range reads as absent.
bool ParseRemoteConfigCache(std::string_view text, RemoteConfigCache& cache, std::string& error);
// The text ParseRemoteConfigCache reads back (one line).
std::string RemoteConfigCacheText(const RemoteConfigCache& cache);

class LocalRemoteConfig final : public RemoteConfigService {
public:
    static constexpr const char* kCacheFileName = "remote_config_cache.json";

    // `dataDir` empty: nothing is cached. `main` receives the main-thread continuations.
    LocalRemoteConfig(RemoteConfigSettings settings, std::string contentDir, std::filesystem::path dataDir,
                      std::shared_ptr<MainThreadQueue> main, WallClock clock = SystemWallClock());
    ~LocalRemoteConfig() override;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    Task<> SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults) override;
    Task<> FetchAsync(std::chrono::seconds cacheExpiration) override;
    ConfigInfo Info() const override;
    Task<bool> ActivateAsync() override;
    ConfigValue GetValue(const std::string& key) const override;
    void Shutdown() override;

    const RemoteConfigSettings& settings() const { return settings_; }

private:
    template <typename T>
    Task<T> NewTask() const { return Task<T>(worker_, main_); }
    void Fetch(Task<> task, std::chrono::seconds cacheExpiration);
    // The source's body, or false with the reason.
    bool ReadSource(std::string& body, std::string& error, bool& canceled);
    void LoadCache();
    void SaveCache();  // under mutex_

    RemoteConfigSettings settings_;
    std::string contentDir_;
    std::filesystem::path cacheFile_;
    std::shared_ptr<MainThreadQueue> main_;
    WallClock clock_;
    std::shared_ptr<WorkerThread> worker_;
    std::atomic<bool> cancel_{false};

    mutable std::mutex mutex_;
    nlohmann::json defaults_ = nlohmann::json::object();
    nlohmann::json fetched_ = nlohmann::json::object();
    nlohmann::json active_ = nlohmann::json::object();
    bool haveFetched_ = false;  // fetched_ holds values not yet activated
    ConfigInfo info_;
    int inFlight_ = 0;
    long long lastAttemptMs_ = 0;  // 0: none for this source
    bool shutDown_ = false;
};

}  // namespace mw
