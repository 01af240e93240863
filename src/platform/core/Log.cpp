// The debug log and its test capture.
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace mw {
namespace {

// Made on first use, so logging also works from the constructors of other files' static objects.
std::mutex& CaptureMutex() {
    static std::mutex m;
    return m;
}

std::vector<LogCapture*>& Captures() {
    // Borrowed pointers: each capture enters and removes itself, and the list is touched only
    // under CaptureMutex.
    static std::vector<LogCapture*> c;
    return c;
}

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("marlowin", sink);
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

void Write(spdlog::level::level_enum level, const std::string& text) {
    // The text is passed as an argument, so braces in it are not read as a format. The console
    // level filters only this call: at the initial info level a Debug line is not printed, yet
    // captures still record it.
    Logger().log(level, "{}", text);
    // Held for the whole walk, so a capture on another thread cannot finish its destructor while
    // its Add runs.
    std::lock_guard lock(CaptureMutex());
    for (LogCapture* c : Captures()) c->Add(level, text);
}

}  // namespace

void Log::Debug(const std::string& text) { Write(spdlog::level::debug, text); }
void Log::Info(const std::string& text) { Write(spdlog::level::info, text); }
void Log::Warning(const std::string& text) { Write(spdlog::level::warn, text); }
void Log::Error(const std::string& text) { Write(spdlog::level::err, text); }

// spdlog turns a name it does not know into "off", which silences the console.
void Log::SetLevel(const std::string& level) { Logger().set_level(spdlog::level::from_str(level)); }

LogCapture::LogCapture() {
    std::lock_guard lock(CaptureMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(CaptureMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::Add(spdlog::level::level_enum level, const std::string& text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, text});
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    // Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty
    // fragment matches every line.
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace mw
