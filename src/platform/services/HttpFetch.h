// One GET of an http(s) address with libcurl, for the configuration service's worker: TLS peers and
// host names verified against the system's certificates, a connect and a total timeout, a limit on
// the body, redirects kept to http(s) (and to https once on https), and a cancel flag checked while
// the transfer runs.
#pragma once

#include <atomic>
#include <string>

namespace mw {

struct HttpRequest {
    std::string url;
    long connectTimeoutMs = 5000;
    long timeoutMs = 10000;
    std::size_t maxBodyBytes = 64 * 1024;
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResult {
    enum class Outcome { Ok, Canceled, Failed };
    Outcome outcome = Outcome::Failed;
    long status = 0;  // the HTTP status when a response came
    std::string body;
    // Why it failed; it may name the host, never the path or query of the address.
    std::string error;
};

// Blocking; any thread.
HttpResult HttpGet(const HttpRequest& request);

// True for http:// and https:// addresses; `https` says which.
bool IsHttpAddress(const std::string& source, bool* https = nullptr);
// Whether the transfer library here can fetch this kind of address (https needs a TLS backend).
bool HttpSupports(bool https);

}  // namespace mw
