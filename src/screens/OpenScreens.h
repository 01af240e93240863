// The screens open over play, topmost last, and the Escape key (a phone's back button): it closes
// the topmost screen, or, when none is open, does what the scene says (opens the settings over
// play).
//
// A screen takes part by carrying an OpenScreen on the object it switches on when it shows:
//
//     auto* entry = popup->AddComponent<OpenScreen>();
//     entry->name = "PopupLevel";
//     entry->close = [popup] { popup->OnButtonBack(); };   // what its own back button does
//
// It joins the list when that object becomes active and leaves it when the object is switched off
// or destroyed, so a screen that fades out stays on top until it is gone. A screen with no close
// handler (an offer that must be answered) keeps the key to itself while it is on top. Escape
// pressed again while the topmost screen is closing does nothing more.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace mw {

class OpenScreen;

class OpenScreens : public SceneSystem {
public:
    explicit OpenScreens(Scene& scene) : scene_(scene) {}

    // Open screens in the order they opened: back() is the topmost.
    const std::vector<OpenScreen*>& screens() const { return open_; }
    OpenScreen* Top() const { return open_.empty() ? nullptr : open_.back(); }
    // What Escape does: closes the topmost screen; with none open calls whenNoneOpen. False when
    // nothing was done.
    bool Back();
    // Called by Escape with no screen open.
    std::function<void()> whenNoneOpen;

    void LateStep() override;

private:
    friend class OpenScreen;
    void Opened(OpenScreen* screen);
    void Closed(OpenScreen* screen);

    Scene& scene_;
    std::vector<OpenScreen*> open_;
};

class OpenScreen : public Behaviour {
public:
    std::string name;
    std::function<void()> close;
    // Escape closed it and it has not gone yet.
    bool closing() const { return closing_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class OpenScreens;
    bool closing_ = false;
};

}  // namespace mw
