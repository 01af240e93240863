// Opening a web page in the system's browser. On a phone this is SDL_OpenURL; on the Linux desktop
// the link handler runs as a program whose end is watched (CommandLinkOpener), since SDL_OpenURL
// there reports success before the browser has even started; either hands the address over as one
// argument (no shell ever sees it);
// a run without a window has no browser to show, so its opener only remembers the last link. The
// scene's opener is reached through scene.System<LinkSystem>(), which refuses anything but a plain
// https address before any opener sees it.
#pragma once

#include "platform/core/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False when the system could not open it.
    virtual bool Open(const std::string& url) = 0;
    // Whether the link last opened has since turned out not to open (the browser command it started
    // ended with an error). Asked once a frame by whoever waits to know; false while nothing says so.
    virtual bool LastOpenFailed() { return false; }
};

// The desktop's link handler run as a program of its own, `program` with the address as its one
// argument (no shell ever sees it), its output left to the game's. Its end is watched: a command
// that cannot start makes Open false, and one that exits with an error or is killed makes
// LastOpenFailed true. A command still running (a browser that stays in front) has not failed.
class CommandLinkOpener final : public LinkOpener {
public:
    explicit CommandLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(const std::string& url) override;
    bool LastOpenFailed() override;

private:
    std::string program_;
    int pid_ = -1;        // the last command, until it has ended
    bool failed_ = false;
    std::vector<int> older_;  // earlier commands still running, reaped as they end
};

class SdlLinkOpener final : public LinkOpener {
public:
    bool Open(const std::string& url) override;
};

// No browser: the link is kept (and logged) so that a scripted run or a test can see what was asked.
class HeadlessLinkOpener final : public LinkOpener {
public:
    bool Open(const std::string& url) override;
    const std::string& lastLink() const { return lastLink_; }
    int openCount() const { return openCount_; }

private:
    std::string lastLink_;
    int openCount_ = 0;
};

// An absolute https address with a host name and nothing a browser or a link handler could read as
// anything else: no spaces, control or non-ASCII bytes, quotes, angle brackets or backslashes, no
// user name before the host, at most 2048 characters.
bool IsSafeWebLink(std::string_view url);

class LinkSystem final : public SceneSystem {
public:
    explicit LinkSystem(Scene&) {}
    void Use(std::unique_ptr<LinkOpener> opener) { opener_ = std::move(opener); }
    // The one set by Use; otherwise SDL's where SDL's video is up (a window exists), else the
    // headless one.
    LinkOpener& opener();
    // Opens a safe link; an unsafe or empty one is refused with a log line and false.
    bool OpenLink(const std::string& url);
    // The opener's word on the link last opened (see LinkOpener::LastOpenFailed).
    bool LastOpenFailed() { return opener().LastOpenFailed(); }

private:
    std::unique_ptr<LinkOpener> opener_;
};

}  // namespace mw
