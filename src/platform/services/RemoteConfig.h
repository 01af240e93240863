// The remote configuration service: values by key that a server (or a local file) supplies, with
// local defaults below them. The game checks the service's dependencies, sets its defaults, fetches,
// reads what the last fetch did, activates the fetched values and reads values as numbers. Every
// asynchronous operation answers with a Task that completes on the service's worker thread.
#pragma once

#include "platform/services/ServiceTask.h"
#include "platform/services/WallClock.h"

#include <chrono>
#include <map>
#include <string>
#include <variant>

namespace mw {

// What the dependency check found. On the desktop: Disabled when no source is set, Invalid when the
// source is neither a file nor an http(s) address, Missing when the transfer library cannot speak
// the address's protocol.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
// Why the last fetch failed; Invalid when it did not, or for a reason that is neither (a cancel).
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* LastFetchStatusName(LastFetchStatus status);
const char* FetchFailureReasonName(FetchFailureReason reason);

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    // When a throttled service takes fetches again.
    WallTime throttledEndTime{};
    // The time of the last successful fetch (the epoch when there was none).
    WallTime fetchTime{};
};

// Static: no value anywhere (empty, not a number); Default: a local default; Remote: an activated
// fetched value.
enum class ValueSource { Static, Default, Remote };
const char* ValueSourceName(ValueSource source);

struct ConfigValue {
    ValueSource source = ValueSource::Static;
    std::string text;
    // A JSON number, or a text that is one number and nothing else ("30", "59.9").
    bool isNumber = false;
    double number = 0;

    // The value as a double: 0 when it is not a number.
    double DoubleValue() const { return isNumber ? number : 0.0; }
};

using ConfigDefault = std::variant<std::string, long long, double, bool>;

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual Task<> SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults) = 0;
    // A fetch younger than `cacheExpiration` is answered from the cache; 0 always asks the source.
    virtual Task<> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
    virtual ConfigInfo Info() const = 0;
    // The fetched values become the active ones. The task's result says whether anything changed.
    virtual Task<bool> ActivateAsync() = 0;
    // Any thread.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    // Stops the service: a fetch under way is cancelled, completions already due still run, and the
    // worker ends. Nothing runs on the worker after it returns.
    virtual void Shutdown() = 0;
};

}  // namespace mw
