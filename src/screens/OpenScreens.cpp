/*
 * Keeps the enabled screens in the order they opened and turns Escape into a call of the topmost
 * one's close handler. Enabling an OpenScreen adds it and clears its closing mark; disabling or
 * destroying it takes it out.
 */
#include "screens/OpenScreens.h"

#include <algorithm>

namespace mw {

void OpenScreens::Opened(OpenScreen* screen) {
    // Removing it first keeps a screen in the list once and moves a reopened one to the top.
    Closed(screen);
    open_.push_back(screen);
}

void OpenScreens::Closed(OpenScreen* screen) { open_.erase(std::remove(open_.begin(), open_.end(), screen), open_.end()); }

bool OpenScreens::Back() {
    OpenScreen* top = Top();
    if (top == nullptr) {
        if (!whenNoneOpen) return false;
        whenNoneOpen();
        return true;
    }
    if (top->closing_ || !top->close) return false;
    top->closing_ = true;
    // A copy: the handler may switch the screen off, which removes it from the list.
    const std::function<void()> close = top->close;
    close();
    return true;
}

void OpenScreens::LateStep() {
    if (scene_.input().GetKeyDown("escape")) Back();
}

void OpenScreen::OnEnable() {
    closing_ = false;
    scene().System<OpenScreens>().Opened(this);
}

void OpenScreen::OnDisable() {
    if (OpenScreens* list = scene().FindSystem<OpenScreens>()) list->Closed(this);
}

void OpenScreen::OnDestroy() { OnDisable(); }

}  // namespace mw
