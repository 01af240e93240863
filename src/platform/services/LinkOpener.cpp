// The link check, the scene's link system and its two openers.
#include "platform/services/LinkOpener.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace mw {

namespace {

constexpr std::string_view kScheme = "https://";
// Counts the whole address, scheme included.
constexpr size_t kMaxLinkLength = 2048;

// The casts matter: std::tolower is undefined for negative values, which a plain char can hold.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool HostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
}

}  // namespace

bool IsSafeWebLink(std::string_view url) {
    // The address must be longer than the scheme's 8 characters, so a bare scheme stops here.
    if (url.size() <= kScheme.size() || url.size() > kMaxLinkLength) return false;
    if (!SameLetters(url.substr(0, kScheme.size()), kScheme)) return false;
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // Refuses control characters, the space (0x20), DEL (0x7F) and all bytes above it, so an
        // international host name must come in its ASCII form.
        if (c <= 0x20 || c >= 0x7F) return false;
        switch (c) {
            case '"': case '\'': case '`': case '<': case '>': case '\\': case '^': case '{': case '}': case '|':
                return false;
            default:
                break;
        }
    }
    // The authority runs to the first '/', '?' or '#'; only a host name and an optional port.
    const std::string_view rest = url.substr(kScheme.size());
    // With none of the three found, substr takes the whole rest. From "host:8443/a?b" this leaves
    // "host:8443".
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.') return false;
    // '@' is not a host character, so "user@host" fails here; in "user:pw@host" the part after the
    // colon fails the port test instead.
    for (const char c : host)
        if (!HostCharacter(c)) return false;
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        // A colon must be followed by one to five digits; "host:" is refused.
        if (port.empty() || port.size() > 5) return false;
        for (const char c : port)
            if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}

bool SdlLinkOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning(std::string("open-link: the system could not open the link (") + SDL_GetError() + ")");
    return false;
}

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
namespace {
constexpr bool kDesktopCommand = true;
}  // namespace

bool CommandLinkOpener::Open(const std::string& url) {
    if (pid_ > 0) older_.push_back(pid_);
    pid_ = -1;
    failed_ = false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program_.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning("open-link: the link handler " + program_ + " could not start (" + std::strerror(error) + ")");
        return false;
    }
    pid_ = pid;
    return true;
}

bool CommandLinkOpener::LastOpenFailed() {
    for (auto it = older_.begin(); it != older_.end();)
        it = waitpid(*it, nullptr, WNOHANG) != 0 ? older_.erase(it) : it + 1;
    if (pid_ <= 0) return failed_;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return false;
    pid_ = -1;
    // No status to read (the child was reaped elsewhere): nothing says it failed.
    failed_ = done > 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
    if (failed_) Log::Warning("open-link: the link handler " + program_ + " ended with an error; no browser opened it");
    return failed_;
}
#else
namespace {
constexpr bool kDesktopCommand = false;
}  // namespace

bool CommandLinkOpener::Open(const std::string&) { return false; }
bool CommandLinkOpener::LastOpenFailed() { return false; }
#endif

// Reports success although nothing opens, so callers take the same path as with a browser.
bool HeadlessLinkOpener::Open(const std::string& url) {
    lastLink_ = url;
    ++openCount_;
    Log::Info("open-link: no browser in this run; the link was " + url);
    return true;
}

LinkOpener& LinkSystem::opener() {
    if (!opener_) {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) opener_ = std::make_unique<HeadlessLinkOpener>();
        else if (kDesktopCommand) opener_ = std::make_unique<CommandLinkOpener>();
        else opener_ = std::make_unique<SdlLinkOpener>();
    }
    return *opener_;
}

// The openers themselves check nothing, so links have to come through here rather than through
// opener().
bool LinkSystem::OpenLink(const std::string& url) {
    if (!IsSafeWebLink(url)) {
        // The text itself stays out of the log: it may hold anything.
        Log::Warning(url.empty() ? "open-link: no link is set; nothing opened"
                                 : "open-link: refused a link that is not a plain https web address");
        return false;
    }
    return opener().Open(url);
}

}  // namespace mw
