// The configuration service's GET over libcurl, which is opened at the first fetch (or the first
// question whether one is possible), not linked: the game starts without it, and without it installed
// an http(s) source is reported missing.
#include "platform/services/HttpFetch.h"

#include "platform/services/SharedLibrary.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace mw {
namespace {

// The calls this file makes, bound from the library. (The members are not named after the calls:
// curl's header may define some of those names as checking macros.)
struct Curl {
    // Each pointer takes its type from curl's own header, so a call through it is checked against
    // the real signature although nothing is linked.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_version_info) versionInfo = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_strerror) describe = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    bool ready = false;
    std::string error;  // why it is not ready
};

// Opened, bound and initialised once, on whichever thread asks first; kept for the process's life.
const Curl& Library() {
    static Curl curl;
    // Later callers skip the block, and callers that arrive while it runs wait for it, so no
    // thread sees a half-bound table. A failure is kept too: it is not tried again in this
    // process.
    static std::once_flag once;
    std::call_once(once, [] {
        std::string why;
        void* lib = OpenSharedLibrary({"libcurl.so.4", "libcurl-gnutls.so.4"}, why);
        // The chain stops at the first symbol that cannot be bound, leaving the later pointers
        // null. Callers must therefore test ready before using any member.
        const bool bound = lib != nullptr && BindSharedSymbol(lib, curl.globalInit, "curl_global_init", why) &&
                           BindSharedSymbol(lib, curl.versionInfo, "curl_version_info", why) &&
                           BindSharedSymbol(lib, curl.init, "curl_easy_init", why) &&
                           BindSharedSymbol(lib, curl.cleanup, "curl_easy_cleanup", why) &&
                           BindSharedSymbol(lib, curl.setopt, "curl_easy_setopt", why) &&
                           BindSharedSymbol(lib, curl.perform, "curl_easy_perform", why) &&
                           BindSharedSymbol(lib, curl.getinfo, "curl_easy_getinfo", why) &&
                           BindSharedSymbol(lib, curl.describe, "curl_easy_strerror", why) &&
                           BindSharedSymbol(lib, curl.slistAppend, "curl_slist_append", why) &&
                           BindSharedSymbol(lib, curl.slistFreeAll, "curl_slist_free_all", why);
        if (!bound) {
            curl.error = "the transfer library libcurl is not available (" + why + ")";
            return;
        }
        if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            curl.error = "the transfer library could not start";
            return;
        }
        // Set last, after binding and global start have both succeeded; the two early returns
        // leave it false with error filled in.
        curl.ready = true;
    });
    return curl;
}

// What the two callbacks share with HttpGet for one request. It lives on HttpGet's stack, which is
// enough because perform blocks until the callbacks are done.
struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Called once per received piece, so the limit is tested against the running total before anything
// is stored. With a limit of 65536 and 60000 bytes held, a piece of 5536 still fits, while one of
// 6000 is refused whole and ends the transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->limit) {
        t->tooLarge = true;
        return 0;  // anything short of n aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// A nonzero return makes perform end with CURLE_ABORTED_BY_CALLBACK, which HttpGet reports as
// Canceled. With a null flag the request runs until it finishes or times out. The flag must
// outlive the call.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel != nullptr && t->cancel->load() ? 1 : 0;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

bool IsHttpAddress(const std::string& source, bool* https) {
    const bool secure = StartsWith(source, "https://");
    if (https != nullptr) *https = secure;
    return secure || StartsWith(source, "http://");
}

bool HttpSupports(bool https) {
    const Curl& api = Library();
    if (!api.ready) return false;
    // A library can be built without some protocols, so the one found at run time is asked. Its
    // protocol list ends with a null pointer.
    const curl_version_info_data* info = api.versionInfo(CURLVERSION_NOW);
    if (info == nullptr || info->protocols == nullptr) return false;
    const char* wanted = https ? "https" : "http";
    for (const char* const* p = info->protocols; *p != nullptr; ++p)
        if (std::strcmp(*p, wanted) == 0) return !https || (info->features & CURL_VERSION_SSL) != 0;
    return false;
}

HttpResult HttpGet(const HttpRequest& request) {
    const Curl& api = Library();
    HttpResult result;
    if (!api.ready) {
        result.error = api.error;
        return result;
    }
    // Frees the handle on every return below. The deleter is the bound pointer, since the function
    // itself is not linked.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(api.init(), api.cleanup);
    if (!curl) {
        result.error = "the transfer library could not start";
        return result;
    }
    bool https = false;
    IsHttpAddress(request.url, &https);
    Transfer t;
    t.limit = request.maxBodyBytes;
    t.cancel = request.cancel;
    // Starts empty so that the failure branch below can tell whether curl wrote a message of its
    // own.
    char errorText[CURL_ERROR_SIZE] = {0};
    CURL* c = curl.get();
    api.setopt(c, CURLOPT_URL, request.url.c_str());
    api.setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    api.setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api.setopt(c, CURLOPT_MAXREDIRS, 3L);
    // No step down from https to plain http on a redirect.
    api.setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    api.setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // setopt is variadic and converts nothing, so number options must be passed as long; the
    // request's timeouts are declared long for this.
    api.setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    api.setopt(c, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    // Threads: no signals for the resolver's timeouts.
    api.setopt(c, CURLOPT_NOSIGNAL, 1L);
    // This stops a body whose announced length is already too large. A response without a length
    // gets past it and is caught by OnBody while it arrives.
    api.setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    api.setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    api.setopt(c, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default; without this line OnProgress would not run and the cancel
    // flag would be ignored.
    api.setopt(c, CURLOPT_NOPROGRESS, 0L);
    api.setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    api.setopt(c, CURLOPT_XFERINFODATA, &t);
    api.setopt(c, CURLOPT_ERRORBUFFER, errorText);
    api.setopt(c, CURLOPT_USERAGENT, "Marlowin");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        api.slistAppend(nullptr, "Accept: application/json"), api.slistFreeAll);
    // curl keeps the pointer and does not copy the list, so headers has to stay alive until
    // perform returns.
    api.setopt(c, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = api.perform(c);
    // Read before the result is judged, so a failed transfer still carries its status when a
    // response came; otherwise it stays 0.
    api.getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.outcome = HttpResult::Outcome::Canceled;
        result.error = "canceled";
        return result;
    }
    // A refusal by OnBody comes back as a general write error, so tooLarge is tested before the
    // other codes to give the real reason.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the body is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        return result;
    }
    if (code != CURLE_OK) {
        result.error = errorText[0] != '\0' ? errorText : api.describe(code);
        return result;
    }
    // curl counts an error page as a completed transfer, so the status decides here: 204 passes,
    // 404 fails. The outcome is still the default Failed at this point.
    if (result.status < 200 || result.status > 299) {
        result.error = "the server answered HTTP " + std::to_string(result.status);
        return result;
    }
    result.outcome = HttpResult::Outcome::Ok;
    // The body is handed over only on success; a failed or canceled result has an empty one, even
    // if part of it arrived.
    result.body = std::move(t.body);
    return result;
}

}  // namespace mw
