// Opening a web page in the system's browser. On the desktop and on phones this is SDL_OpenURL,
// which hands the address to the system's link handler as one argument (no shell ever sees it);
// a run without a window has no browser to show, so its opener only remembers the last link. The
// scene's opener is reached through scene.System<LinkSystem>(), which refuses anything but a plain
// https address before any opener sees it.
#pragma once

#include "platform/core/Scene.h"

#include <memory>
#include <string>
#include <string_view>

namespace mw {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False when the system could not open it.
    virtual bool Open(const std::string& url) = 0;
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

private:
    std::unique_ptr<LinkOpener> opener_;
};

}  // namespace mw
