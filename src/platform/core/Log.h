// The debug log: spdlog underneath, one logger for the whole program, plus a capture that tests use
// to see exactly which lines were written.
#pragma once

#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <vector>

namespace mw {

class Log {
public:
    // Plain diagnostic lines ("end", "Show Inter Ads", "Level fail"); Debug only with --log-level debug.
    static void Debug(const std::string& text);
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);

    template <typename... Args>
    static void Infof(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Info(fmt::format(fmt, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warningf(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Warning(fmt::format(fmt, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Errorf(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Error(fmt::format(fmt, std::forward<Args>(args)...));
    }

    // Lowest level that reaches the console: "debug", "info", "warn", "error", "off".
    static void SetLevel(const std::string& level);
};

// While alive, records every line the log receives (in addition to printing it), so that a test can
// assert that a given text was logged. Captures nest; each sees the lines written during its lifetime.
class LogCapture {
public:
    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // True when some line contains `fragment`.
    bool Contains(const std::string& fragment) const;
    // Number of lines that contain `fragment`.
    int Count(const std::string& fragment) const;
    void Clear();

    // Called by the log for every line; public so that the log's sink can reach it.
    void Add(spdlog::level::level_enum level, const std::string& text);

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace mw
