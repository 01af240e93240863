// The outside services' platform parts in the browser build, which has no threads, no libcurl and
// no desktop notifications:
// - a service's "worker" runs its jobs on the page's thread, each batch in a task of its own after
//   the call that posted them (so a continuation still never runs inside the call that started the
//   work);
// - an http(s) GET is the browser's own request (synchronous, on that task): the browser applies its
//   rules on top, same-origin unless the server allows others, no https page reading plain http;
// - reminders have no desktop to be shown on.
#include "platform/services/DesktopNotifier.h"
#include "platform/services/HttpFetch.h"
#include "platform/services/ServiceTask.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <unordered_map>

namespace mw {
namespace {

struct WorkerState {
    bool scheduled = false;  // a batch is waiting for its task
    bool running = false;    // inside a batch
};

// The workers alive now: a task that finds its worker gone does nothing.
std::unordered_map<const WorkerThread*, WorkerState>& Workers() {
    static std::unordered_map<const WorkerThread*, WorkerState> workers;
    return workers;
}

// clang-format off
// Returns the HTTP status (0 when no response came), the body or the reason in malloc'd text.
EM_JS(int, BrowserGet, (const char* url, char** body, char** error), {
    var put = function(text, where) {
        var n = lengthBytesUTF8(text) + 1;
        var p = _malloc(n);
        stringToUTF8(text, p, n);
        HEAP32[where >> 2] = p;
    };
    try {
        var xhr = new XMLHttpRequest();
        xhr.open('GET', UTF8ToString(url), false);
        xhr.setRequestHeader('Accept', 'application/json');
        xhr.send();
        put(xhr.responseText || "", body);
        return xhr.status;
    } catch (e) {
        put(String(e && e.name ? e.name : e), error);
        return 0;
    }
});
// clang-format on

std::string Take(char* text) {
    std::string s = text != nullptr ? text : "";
    std::free(text);
    return s;
}

}  // namespace

// --- WorkerThread --------------------------------------------------------------------------------

// No thread of their own here: nothing to hold back.
WorkerStartHold::WorkerStartHold() = default;
WorkerStartHold::~WorkerStartHold() = default;

WorkerThread::WorkerThread() { Workers()[this]; }

WorkerThread::~WorkerThread() {
    Stop();
    Workers().erase(this);
}

void WorkerThread::Post(std::function<void()> job) {
    if (stopped_) return;
    jobs_.push_back(std::move(job));
    WorkerState& state = Workers()[this];
    if (state.scheduled || state.running) return;
    state.scheduled = true;
    emscripten_async_call(
        [](void* self) {
            auto* worker = static_cast<WorkerThread*>(self);
            const auto found = Workers().find(worker);
            if (found == Workers().end()) return;
            found->second.scheduled = false;
            worker->Run();
        },
        this, 0);
}

void WorkerThread::Stop() {
    stopping_ = true;
    WorkerState& state = Workers()[this];
    if (state.running) {
        // From a job: no more jobs after this one.
        stopped_ = true;
        return;
    }
    Run();
    stopped_ = true;
}

void WorkerThread::Run() {
    WorkerState& state = Workers()[this];
    state.running = true;
    while (!stopped_ && !jobs_.empty()) {
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        job();
    }
    Workers()[this].running = false;
}

// --- http(s) -------------------------------------------------------------------------------------

bool IsHttpAddress(const std::string& source, bool* https) {
    const bool secure = source.rfind("https://", 0) == 0;
    if (https != nullptr) *https = secure;
    return secure || source.rfind("http://", 0) == 0;
}

// The browser speaks both.
bool HttpSupports(bool) { return true; }

HttpResult HttpGet(const HttpRequest& request) {
    HttpResult result;
    if (request.cancel != nullptr && request.cancel->load()) {
        result.outcome = HttpResult::Outcome::Canceled;
        result.error = "canceled";
        return result;
    }
    if (!IsHttpAddress(request.url)) {
        result.error = "not an http(s) address";
        return result;
    }
    char* body = nullptr;
    char* error = nullptr;
    result.status = BrowserGet(request.url.c_str(), &body, &error);
    std::string text = Take(body);
    const std::string reason = Take(error);
    if (result.status == 0) {
        result.error = "the browser could not fetch it (" + (reason.empty() ? std::string("no response") : reason) + ")";
        return result;
    }
    if (text.size() > request.maxBodyBytes) {
        result.error = "the body is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        return result;
    }
    if (result.status < 200 || result.status > 299) {
        result.error = "the server answered HTTP " + std::to_string(result.status);
        return result;
    }
    result.outcome = HttpResult::Outcome::Ok;
    result.body = std::move(text);
    return result;
}

// --- reminders -----------------------------------------------------------------------------------

std::unique_ptr<LibnotifySender> LibnotifySender::Open(const std::string&, std::string, std::string& error) {
    error = "a browser page has no desktop notifications";
    return nullptr;
}

LibnotifySender::~LibnotifySender() = default;

bool LibnotifySender::Show(const PendingReminder&, std::string& error) {
    error = "a browser page has no desktop notifications";
    return false;
}

}  // namespace mw
