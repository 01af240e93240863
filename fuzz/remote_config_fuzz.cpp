// Fuzzes the remote configuration's two parsers of outside text: the source's answer and the cache
// file in the data folder. The first byte picks which; the rest is the text.
//
// An answer is taken only as a JSON object within the nesting limit; every value reads as text or
// a finite number, and the cache written from it is read back to the same values, no larger than
// the limit the cache is read with. A cache is read without an exception, its times inside the
// clock's range, its text written and read back the same; and the service opens on it as a file.
#include "FuzzFolder.h"
#include "platform/core/Log.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/MainThreadQueue.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

const std::filesystem::path& Folder() { return mw::fuzz::Folder("remote-config"); }

void CheckRoundTrip(const mw::RemoteConfigCache& cache) {
    mw::RemoteConfigCache back;
    std::string error;
    if (!mw::ParseRemoteConfigCache(mw::RemoteConfigCacheText(cache), back, error)) std::abort();
    if (back.source != cache.source || back.lastAttemptMs != cache.lastAttemptMs ||
        back.fetchTimeMs != cache.fetchTimeMs || back.pendingActivation != cache.pendingActivation ||
        back.fetched != cache.fetched || back.active != cache.active)
        std::abort();
}

void FuzzAnswer(std::string_view body) {
    nlohmann::json values;
    std::string error;
    if (!mw::ParseRemoteConfigAnswer(body, values, error)) {
        if (error.empty() || !values.is_object() || !values.empty()) std::abort();
        return;
    }
    if (!values.is_object()) std::abort();
    for (const auto& [key, value] : values.items()) {
        const mw::ConfigValue v = mw::ToConfigValue(value, mw::ValueSource::Remote);
        if (v.isNumber && !std::isfinite(v.number)) std::abort();
        if (!v.isNumber && v.DoubleValue() != 0) std::abort();
    }
    mw::RemoteConfigCache cache;
    cache.fetched = values;
    cache.active = values;
    cache.pendingActivation = true;
    // The service reads a cache of up to ten answers' bytes and 64 KiB.
    if (mw::RemoteConfigCacheText(cache).size() > 10 * body.size() + 64 * 1024) std::abort();
    CheckRoundTrip(cache);
}

void FuzzCache(std::string_view text) {
    mw::RemoteConfigCache cache;
    std::string error;
    if (!mw::ParseRemoteConfigCache(text, cache, error)) {
        if (error.empty()) std::abort();
    } else {
        for (const long long ms : {cache.fetchTimeMs, cache.lastAttemptMs})
            if (ms < 0 || ms > mw::kLatestUnixMillis || mw::ToUnixMillis(mw::FromUnixMillis(ms)) != ms) std::abort();
        if (!cache.fetched.is_object() || !cache.active.is_object()) std::abort();
        CheckRoundTrip(cache);
    }

    // The same text as the file a launch finds.
    {
        std::ofstream out(Folder() / mw::LocalRemoteConfig::kCacheFileName, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    mw::RemoteConfigSettings settings;
    settings.source.clear();
    mw::LocalRemoteConfig service(settings, std::string(), Folder(), std::make_shared<mw::MainThreadQueue>(),
                                  [] { return mw::FromUnixMillis(1780315200000LL); });
    (void)service.Info();
    const mw::ConfigValue v = service.GetValue("time_watchads");
    if (v.isNumber && !std::isfinite(v.number)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mw::Log::SetLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        FuzzAnswer(text);
    else
        FuzzCache(text);
    return 0;
}
