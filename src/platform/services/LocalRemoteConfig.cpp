// The desktop remote configuration: a worker thread, the file or http(s) source, the throttle and
// the cache in the data folder.
#include "platform/services/LocalRemoteConfig.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/services/HttpFetch.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

// The last enumerator breaks out to the final return instead of returning itself, so a value
// outside the enum also gets a name. The three name functions below are built the same way.
const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: break;
    }
    return "UnavailableOther";
}

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
    case LastFetchStatus::Success: return "success";
    case LastFetchStatus::Pending: return "pending";
    case LastFetchStatus::Failure: break;
    }
    return "failure";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
    case FetchFailureReason::Throttled: return "throttled";
    case FetchFailureReason::Error: return "error";
    // Invalid reads as "none" because Fetch stores it when there is no failure to report: after a
    // success and after a cancelled fetch.
    case FetchFailureReason::Invalid: break;
    }
    return "none";
}

const char* ValueSourceName(ValueSource source) {
    switch (source) {
    case ValueSource::Default: return "default";
    case ValueSource::Remote: return "remote";
    case ValueSource::Static: break;
    }
    return "static";
}

const char* SourceKindName(const std::string& source) {
    bool https = false;
    if (source.empty()) return "none";
    if (IsHttpAddress(source, &https)) return https ? "https" : "http";
    if (source.find("://") != std::string::npos) return "invalid";
    return "file";
}

namespace {

// 64-bit FNV-1a: the cache remembers which source its throttle belongs to without keeping the
// address (which may carry a token) in the clear.
std::string Fingerprint(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    // Taken as unsigned char so that bytes above 127 are not sign-extended into the upper bits of
    // the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero; the zero padding keeps the length the same for
    // small hashes.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// The JSON text parsed, or discarded when it is not JSON or nests deeper than kRemoteConfigMaxDepth
// (`tooDeep` then says so).
nlohmann::json ParseShallow(std::string_view text, bool& tooDeep) {
    tooDeep = false;
    nlohmann::json::parser_callback_t depthCheck = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                              nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kRemoteConfigMaxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json j = nlohmann::json::parse(text, depthCheck, false);
    if (tooDeep) j = nlohmann::json(nlohmann::json::value_t::discarded);
    return j;
}

// A time the clock can hold, in Unix milliseconds after 1970; anything else reads as none (0).
long long TimeField(const nlohmann::json& cache, const char* key) {
    const auto it = cache.find(key);
    if (it == cache.end() || !it->is_number_integer()) return 0;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(kLatestUnixMillis) ? static_cast<long long>(v) : 0;
    }
    const auto v = it->get<std::int64_t>();
    return v > 0 && v <= kLatestUnixMillis ? v : 0;
}

// Reads a small regular file whole: false, with the reason, for a missing one (`missing` set), a
// directory or other non-file, one that cannot be read, or one over `maxBytes`.
bool ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text, std::string& error,
                   bool& missing) {
    missing = false;
    // Non-blocking, so that a pipe left at the path never stalls the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        missing = errno == ENOENT;
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        error = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        ok = false, error = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
    else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        ok = false, error = "it is larger than " + std::to_string(maxBytes) + " bytes";
    text.clear();
    char buffer[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            error = std::strerror(errno);
        } else if (n == 0) {
            break;
        } else if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            ok = false;
            error = "it is larger than " + std::to_string(maxBytes) + " bytes";
        } else {
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return ok;
}

nlohmann::json ToJson(const ConfigDefault& d) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, d);
}

// Writes the whole file beside the target, flushes it to the disk and renames it over the target,
// so that a kill leaves the old cache or the new one.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text) {
    // In the same folder, hence on the same file system, which rename needs to replace the target
    // in one step.
    const std::string temp = path.string() + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. An error
    // leaves done short of the size, which makes ok false below.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // The flush has to come before the rename; otherwise a power cut could leave the new name on a
    // file whose contents never reached the disk.
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

ConfigValue ToConfigValue(const nlohmann::json& v, ValueSource source) {
    ConfigValue out;
    out.source = source;
    if (v.is_number()) {
        out.isNumber = true;
        out.number = v.get<double>();
        out.text = v.dump();
    } else if (v.is_string()) {
        out.text = v.get<std::string>();
        double d = 0;
        const char* begin = out.text.data();
        const char* end = begin + out.text.size();
        const auto [ptr, ec] = std::from_chars(begin, end, d);
        out.isNumber = !out.text.empty() && ec == std::errc() && ptr == end && std::isfinite(d);
        if (out.isNumber) out.number = d;
    } else {
        out.text = v.dump();
    }
    return out;
}

bool ParseRemoteConfigAnswer(std::string_view body, nlohmann::json& values, std::string& error) {
    bool tooDeep = false;
    values = ParseShallow(body, tooDeep);
    if (tooDeep) {
        error = "the configuration nests deeper than " + std::to_string(kRemoteConfigMaxDepth) + " levels";
    } else if (values.is_discarded() || !values.is_object()) {
        error = "the configuration is not a JSON object";
    } else {
        return true;
    }
    values = nlohmann::json::object();
    return false;
}

bool ParseRemoteConfigCache(std::string_view text, RemoteConfigCache& out, std::string& error) {
    bool tooDeep = false;
    const nlohmann::json cache = ParseShallow(text, tooDeep);
    if (cache.is_discarded() || !cache.is_object()) {
        error = tooDeep ? "it nests too deep" : "it is not a JSON object";
        return false;
    }
    const auto object = [&](const char* key) {
        auto it = cache.find(key);
        return it != cache.end() && it->is_object() ? *it : nlohmann::json::object();
    };
    out = RemoteConfigCache{};
    out.active = object("active");
    out.fetched = object("fetched");
    const auto pending = cache.find("pendingActivation");
    out.pendingActivation = pending != cache.end() && pending->is_boolean() && pending->get<bool>();
    const auto source = cache.find("source");
    if (source != cache.end() && source->is_string()) out.source = source->get<std::string>();
    out.fetchTimeMs = TimeField(cache, "fetchTime");
    out.lastAttemptMs = TimeField(cache, "lastAttempt");
    return true;
}

std::string RemoteConfigCacheText(const RemoteConfigCache& c) {
    const nlohmann::json cache = {
        {"source", c.source},   {"lastAttempt", c.lastAttemptMs},         {"fetchTime", c.fetchTimeMs},
        {"fetched", c.fetched}, {"pendingActivation", c.pendingActivation}, {"active", c.active},
    };
    // One line: an indented dump grows with the values' nesting.
    return cache.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

LocalRemoteConfig::LocalRemoteConfig(RemoteConfigSettings settings, std::string contentDir,
                                     std::filesystem::path dataDir, std::shared_ptr<MainThreadQueue> main,
                                     WallClock clock)
    : settings_(std::move(settings)), contentDir_(std::move(contentDir)), main_(std::move(main)),
      clock_(clock ? std::move(clock) : SystemWallClock()), worker_(std::make_shared<WorkerThread>()) {
    // With no data folder cacheFile_ stays empty, and LoadCache and SaveCache then do nothing.
    // LoadCache needs no lock here because no job has been posted yet.
    if (!dataDir.empty()) cacheFile_ = dataDir / kCacheFileName;
    LoadCache();
}

LocalRemoteConfig::~LocalRemoteConfig() { Shutdown(); }

void LocalRemoteConfig::Shutdown() {
    {
        // The flag makes a second call, such as the destructor's after an explicit Shutdown,
        // return at once. The lock ends before Stop, so a job still running can take mutex_.
        std::lock_guard lock(mutex_);
        if (shutDown_) return;
        shutDown_ = true;
    }
    // Set before Stop because a running HttpGet was given this flag and can end early through it.
    cancel_ = true;
    worker_->Stop();
}

// Judges the source by its form and by HTTP support alone. A file that does not exist still counts
// as Available and shows up as a failed fetch later.
Task<DependencyStatus> LocalRemoteConfig::CheckAndFixDependenciesAsync() {
    Task<DependencyStatus> task = NewTask<DependencyStatus>();
    worker_->Post([this, task]() mutable {
        const std::string& source = settings_.source;
        bool https = false;
        DependencyStatus status = DependencyStatus::Available;
        if (source.empty())
            status = DependencyStatus::UnavailableDisabled;
        else if (IsHttpAddress(source, &https))
            status = HttpSupports(https) ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
        else if (source.find("://") != std::string::npos)
            status = DependencyStatus::UnavailableInvalid;
        task.SetResult(status);
    });
    return task;
}

Task<> LocalRemoteConfig::SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults) {
    Task<> task = NewTask<NoResult>();
    nlohmann::json values = nlohmann::json::object();
    // Converted on the calling thread, so the job owns its values and the caller's map may go
    // away.
    for (const auto& [key, value] : defaults) values[key] = ToJson(value);
    worker_->Post([this, task, values = std::move(values)]() mutable {
        {
            std::lock_guard lock(mutex_);
            // Replaces the whole set: a key missing from the new map loses its earlier default.
            // Until this job has run, GetValue answers from the old set.
            defaults_ = std::move(values);
        }
        task.SetResult({});
    });
    return task;
}

Task<> LocalRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    Task<> task = NewTask<NoResult>();
    {
        std::lock_guard lock(mutex_);
        // Counted before the job is posted, so Info says pending from the moment of the call, even
        // while the worker is busy with something else.
        ++inFlight_;
    }
    worker_->Post([this, task, cacheExpiration] { Fetch(task, cacheExpiration); });
    return task;
}

void LocalRemoteConfig::Fetch(Task<> task, std::chrono::seconds cacheExpiration) {
    const WallTime now = clock_();
    const long long nowMs = ToUnixMillis(now);
    const long long intervalMs = std::llround(settings_.minimumFetchIntervalSeconds * 1000.0);
    enum class Step { Cached, Throttled, Fetch } step = Step::Fetch;
    {
        std::lock_guard lock(mutex_);
        if (cacheExpiration.count() > 0 && info_.fetchTime.time_since_epoch().count() != 0 &&
            now - info_.fetchTime < cacheExpiration) {
            step = Step::Cached;
        } else if (lastAttemptMs_ != 0 && nowMs >= lastAttemptMs_ && nowMs - lastAttemptMs_ < intervalMs) {
            step = Step::Throttled;
            info_.throttledEndTime = FromUnixMillis(lastAttemptMs_ + intervalMs);
        } else {
            // Failed attempts count too: a source that is down is not asked again at once.
            lastAttemptMs_ = nowMs;
            SaveCache();
        }
    }

    std::string body;
    std::string error;
    bool canceled = false;
    nlohmann::json values;
    bool ok = step == Step::Cached;
    if (step == Step::Throttled) {
        error = "throttled";
        Log::Warning("remote config: fetch refused, the last one was less than " +
                     std::to_string(intervalMs / 1000) + " s ago");
    } else if (step == Step::Fetch && ReadSource(body, error, canceled)) {
        ok = ParseRemoteConfigAnswer(body, values, error);
    }
    if (!ok && !canceled && step == Step::Fetch) Log::Warning("remote config: fetch failed: " + error);

    // The outcome is in the info before the task completes, so that its continuations read it.
    {
        std::lock_guard lock(mutex_);
        --inFlight_;
        if (ok) {
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.lastFetchFailureReason = FetchFailureReason::Invalid;
            if (step == Step::Fetch) {
                fetched_ = std::move(values);
                haveFetched_ = true;
                info_.fetchTime = now;
            }
        } else {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = canceled                  ? FetchFailureReason::Invalid
                                           : step == Step::Throttled ? FetchFailureReason::Throttled
                                                                     : FetchFailureReason::Error;
        }
        SaveCache();
    }
    if (canceled)
        task.SetCanceled();
    else if (ok)
        task.SetResult({});
    else
        task.SetFault(error);
}

bool LocalRemoteConfig::ReadSource(std::string& body, std::string& error, bool& canceled) {
    const std::string& source = settings_.source;
    if (IsHttpAddress(source)) {
        HttpRequest request;
        request.url = source;
        // At least 1 ms: a setting such as 0.0002 s would otherwise round to 0.
        request.connectTimeoutMs = std::max(1L, std::lround(settings_.connectTimeoutSeconds * 1000.0));
        request.timeoutMs = std::max(1L, std::lround(settings_.timeoutSeconds * 1000.0));
        request.maxBodyBytes = settings_.maxBodyBytes;
        request.cancel = &cancel_;
        HttpResult result = HttpGet(request);
        canceled = result.outcome == HttpResult::Outcome::Canceled;
        if (result.outcome != HttpResult::Outcome::Ok) {
            error = result.error;
            return false;
        }
        body = std::move(result.body);
        return true;
    }
    std::filesystem::path path(source);
    if (path.is_absolute()) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "the configuration file cannot be read";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        body = text.str();
    } else {
        // A relative path is looked up through the content folder, not the working directory.
        AssetData data = Assets(contentDir_).LoadBytes(source);
        if (!data) {
            error = "the configuration file " + source + " is not in the content folder";
            return false;
        }
        body = std::move(data.bytes);
    }
    // Reached by file sources only, as the HTTP branch passes its limit in the request. A body of
    // exactly the limit is accepted.
    if (body.size() > settings_.maxBodyBytes) {
        error = "the configuration is larger than " + std::to_string(settings_.maxBodyBytes) + " bytes";
        body.clear();
        return false;
    }
    return true;
}

ConfigInfo LocalRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    ConfigInfo info = info_;
    // Laid over the copy, so info_ keeps the last finished outcome. With two fetches queued,
    // pending lasts until both are done.
    if (inFlight_ > 0) info.lastFetchStatus = LastFetchStatus::Pending;
    return info;
}

Task<bool> LocalRemoteConfig::ActivateAsync() {
    Task<bool> task = NewTask<bool>();
    bool changed = false;
    {
        // The values change at once; the task completes on the worker after whatever runs there now.
        std::lock_guard lock(mutex_);
        if (haveFetched_) {
            // Compared before the assignment, which would make both equal. The result is false
            // when nothing new was fetched or the new values are the same.
            changed = active_ != fetched_;
            // The whole object is replaced, so a key the new configuration lacks falls back to its
            // default.
            active_ = fetched_;
            haveFetched_ = false;
            SaveCache();
        }
    }
    worker_->Post([task, changed]() mutable { task.SetResult(changed); });
    return task;
}

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return ToConfigValue(*it, ValueSource::Remote);
    if (auto it = defaults_.find(key); it != defaults_.end()) return ToConfigValue(*it, ValueSource::Default);
    return ConfigValue{};
}

void LocalRemoteConfig::LoadCache() {
    if (cacheFile_.empty()) return;
    // The cache holds two answers at most (written out, a number may take four times its answer's
    // bytes); anything far larger is not one.
    const std::size_t maxBytes = 10 * settings_.maxBodyBytes + 64 * 1024;
    std::string text;
    std::string why;
    bool missing = false;
    RemoteConfigCache cache;
    if (!ReadSmallFile(cacheFile_, maxBytes, text, why, missing)) {
        if (!missing) Log::Warning("remote config: cannot read the cache " + cacheFile_.string() + " (" + why +
                                   "), starting without it");
        return;
    }
    if (!ParseRemoteConfigCache(text, cache, why)) {
        Log::Warning("remote config: the cache " + cacheFile_.string() + " is damaged (" + why +
                     "), starting without it");
        return;
    }
    active_ = std::move(cache.active);
    fetched_ = std::move(cache.fetched);
    haveFetched_ = cache.pendingActivation;
    if (cache.fetchTimeMs > 0) {
        info_.fetchTime = FromUnixMillis(cache.fetchTimeMs);
        info_.lastFetchStatus = LastFetchStatus::Success;
    }
    // The throttle belongs to the source it was earned with.
    if (cache.source == Fingerprint(settings_.source)) lastAttemptMs_ = cache.lastAttemptMs;
}

void LocalRemoteConfig::SaveCache() {
    if (cacheFile_.empty()) return;
    RemoteConfigCache cache;
    cache.source = Fingerprint(settings_.source);
    cache.lastAttemptMs = lastAttemptMs_;
    cache.fetchTimeMs = info_.fetchTime.time_since_epoch().count() != 0 ? ToUnixMillis(info_.fetchTime) : 0;
    cache.fetched = fetched_;
    cache.pendingActivation = haveFetched_;
    cache.active = active_;
    if (!WriteAtomically(cacheFile_, RemoteConfigCacheText(cache)))
        Log::Warning("remote config: cannot write the cache " + cacheFile_.string());
}

}  // namespace mw
