// The entry point of the browser build. The program runs as on the desktop (RunProgram) with the
// page's canvas as its window, the content folder preloaded at /content and the data folder at
// /data, which the page keeps in IndexedDB (see web/pre.js). Differences from the desktop:
// - the browser runs the frames: the real-time run hands a frame function to the page's animation
//   frames instead of looping;
// - every committed write of the store is followed, at the end of that frame (or of the pause or
//   focus change that made it), by a save of /data to IndexedDB, so that closing the tab keeps the
//   last move;
// - links open in a new tab, and a haptic pulse is the page's vibration;
// - a program that cannot start tells the page why (the page shows it);
// - the page can read the driver's dump and run its commands (Module.marlowin in web/pre.js), which
//   the browser test uses.
#include "app/Driver.h"
#include "app/FrameLoop.h"
#include "app/Options.h"
#include "app/PlayDriver.h"
#include "app/Program.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/Haptics.h"
#include "platform/services/LinkOpener.h"
#include "platform/web/WebBackend.h"

#include <emscripten/emscripten.h>

#include <sqlite3.h>

#include <iostream>
#include <memory>
#include <string>

namespace mw {
namespace {

// --- the data folder's save ----------------------------------------------------------------------

bool g_dataDirty = false;

// SQLite calls this as a transaction commits; the save starts once the frame (and the commit) is over.
int OnCommit(void*) {
    g_dataDirty = true;
    return 0;  // go on with the commit
}

// Runs for every connection the program opens. In exclusive locking mode SQLite keeps the write-ahead
// log's index in memory instead of a shared-memory file: a page has one connection, and emscripten's
// file system has no shared mappings.
int OnOpen(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    sqlite3_commit_hook(db, OnCommit, nullptr);
    return SQLITE_OK;
}

// clang-format off
EM_JS(void, SaveDataFolder, (), { Module.marlowinSave(); });
EM_JS(void, OpenInNewTab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
EM_JS(void, NotifyFirstFrame, (), { if (Module.onFirstFrame) Module.onFirstFrame(); });
EM_JS(void, NotifyProgramFailed, (const char* why), {
    if (Module.onProgramFailed) Module.onProgramFailed(UTF8ToString(why));
});
EM_JS(void, PageVibrate, (int ms), { if (Module.vibrate) Module.vibrate(ms); });
// clang-format on

void SaveIfDirty() {
    if (!g_dataDirty) return;
    g_dataDirty = false;
    SaveDataFolder();
}

class TabLinkOpener final : public LinkOpener {
public:
    bool Open(const std::string& url) override {
        OpenInNewTab(url.c_str());
        return true;
    }
};

// A haptic pulse is the page's vibration (where the device has one and the browser lets pages use it).
class PageHaptics final : public Haptics {
public:
    void Vibrate(int milliseconds) override {
        if (milliseconds > 0) PageVibrate(milliseconds);
    }
};

// The program's error output: on to the browser's console as before, and kept, so that the page can
// say why the program did not start.
class KeptErrors final : public std::streambuf {
public:
    const std::string& text() const { return text_; }

protected:
    int overflow(int c) override {
        if (c == EOF) return 0;
        text_.push_back(static_cast<char>(c));
        return std::cerr.rdbuf()->sputc(static_cast<char>(c)) == EOF ? EOF : c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text_.append(s, static_cast<std::size_t>(n));
        return std::cerr.rdbuf()->sputn(s, n);
    }
    int sync() override { return std::cerr.rdbuf()->pubsync(); }

private:
    std::string text_;
};

// --- the run -------------------------------------------------------------------------------------

struct WebRun {
    FrameLoop* loop = nullptr;
    WebBackend* backend = nullptr;
    std::unique_ptr<Driver> driver;
    double last = 0;
    long frames = 0;
    // Milliseconds the program spends in a frame (the scene's frame and drawing), for the figures.
    double stepMs = 0, stepMsMax = 0, stepMsTotal = 0;
    std::string reply;  // the text the last call from the page returned
};

WebRun g_run;

void Frame(void*) {
    WebRun& run = g_run;
    const double now = run.backend->Now();
    const double begun = emscripten_get_now();
    // A long gap (a hidden tab) is one long frame: the scene clamps what it simulates of it.
    const bool goOn = run.loop->Step(static_cast<float>(now - run.last));
    run.last = now;
    run.stepMs = emscripten_get_now() - begun;
    run.stepMsTotal += run.stepMs;
    if (run.stepMs > run.stepMsMax) run.stepMsMax = run.stepMs;
    if (++run.frames == 1) NotifyFirstFrame();
    SaveIfDirty();
    if (!goOn) emscripten_cancel_main_loop();
}

void RunInBrowser(FrameLoop& loop, Backend& backend) {
    WebRun& run = g_run;
    run.loop = &loop;
    run.backend = static_cast<WebBackend*>(&backend);
    run.last = backend.Now() - 1.0 / 60.0;
    run.backend->SetAfterApplicationEvent(SaveIfDirty);
    loop.scene().System<LinkSystem>().Use(std::make_unique<TabLinkOpener>());
    loop.scene().System<HapticsSystem>().Use(std::make_unique<PageHaptics>());
    run.driver = BuildDriver(loop);
    run.driver->AddDumpKey("web", [](Scene&) -> nlohmann::json {
        const WebRun& r = g_run;
        return {{"frames", r.frames},
                {"stepMs", r.stepMs},
                {"stepMsMax", r.stepMsMax},
                {"stepMsMean", r.frames > 0 ? r.stepMsTotal / static_cast<double>(r.frames) : 0.0},
                {"pressFrame", r.backend->pressFrame()},
                {"releaseFrame", r.backend->releaseFrame()},
                {"paused", r.backend->applicationPaused()},
                {"contextLosses", r.backend->contextLosses()},
                {"contextRestores", r.backend->contextRestores()}};
    });
    // Never returns: the page calls Frame from now on, and RunProgram's state stays where it is.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
}

}  // namespace
}  // namespace mw

extern "C" {

// For the page (Module.marlowin): the driver's dump as JSON text.
EMSCRIPTEN_KEEPALIVE const char* marlowin_dump() {
    mw::WebRun& run = mw::g_run;
    run.reply = run.driver ? run.driver->Dump().dump() : "null";
    return run.reply.c_str();
}

// Runs one driver command line between two frames; empty on success, else the error.
EMSCRIPTEN_KEEPALIVE const char* marlowin_command(const char* line) {
    mw::WebRun& run = mw::g_run;
    run.reply = run.driver ? run.driver->Execute(line) : "the game has not started";
    mw::SaveIfDirty();
    return run.reply.c_str();
}

// Where a touch takes the board cube of `cell`: {"x":..,"y":..} in the window's CSS pixels (a
// touch's client position), or {"error": why}.
EMSCRIPTEN_KEEPALIVE const char* marlowin_cube_point(int cell) {
    mw::WebRun& run = mw::g_run;
    nlohmann::json reply;
    std::string error = "the game has not started";
    if (run.loop) {
        if (const auto point = mw::CubeTapPoint(run.loop->scene(), cell, error)) {
            const glm::vec2 css = run.backend->InputToCss(*point);
            reply = {{"x", css.x}, {"y", css.y}};
        }
    }
    if (reply.is_null()) reply = {{"error", error}};
    run.reply = reply.dump();
    return run.reply.c_str();
}
}

// main keeps nothing that needs destroying and catches nothing around RunProgram. The browser's
// frame loop takes over by unwinding the JavaScript stack from inside RunProgram; a frame of main
// with a cleanup or a catch would put the C stack pointer back above RunProgram's frame on the way
// out, and the scene, the store and the loop that live in that frame would be overwritten by the
// next frame's calls. Without one, the stack pointer stays where RunProgram left it.
int main(int argc, char** argv) {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(mw::OnOpen));
    static std::vector<std::string> args;
    args.assign({"--content", "/content", "--data-dir", "/data"});
    args.insert(args.end(), argv + 1, argv + argc);
    static const mw::WindowBackendFactory makeWindow = [](const mw::Options& options,
                                                          std::string& error) -> std::unique_ptr<mw::Backend> {
        return mw::WebBackend::Create("#canvas", error, mw::SdlBackendOptions::AntialiasingNamed(options.antialiasing));
    };
    static const mw::RealTimeRunner runInBrowser = mw::RunInBrowser;
    static mw::KeptErrors kept;
    static std::ostream errors(&kept);
    const int code = mw::RunProgram(args, std::cout, errors, makeWindow, runInBrowser);
    // Only a program that did not start comes back here: the page says why.
    errors.flush();
    std::string why = kept.text();
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    if (why.rfind("marlowin: ", 0) == 0) why.erase(0, 10);
    if (const auto hint = why.find(" (run with --headless"); hint != std::string::npos) why.erase(hint);
    mw::NotifyProgramFailed(why.empty() ? "it ended at once" : why.c_str());
    return code;
}
