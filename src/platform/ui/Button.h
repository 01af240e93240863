// A button: a press and release over it calls its click handlers, each a named operation
// ("OnButtonUndo") so that a script can find the button by what it does.
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

namespace mw {

class Graphic;

// The handlers of a click, called in the order they were added.
class ButtonClickedEvent {
public:
    struct Listener {
        std::string name;
        std::function<void()> call;
    };

    void AddListener(std::string name, std::function<void()> call);
    // Removes every handler of that name.
    void RemoveListener(const std::string& name);
    void RemoveAllListeners() { listeners_.clear(); }
    bool HasListener(const std::string& name) const;
    const std::vector<Listener>& listeners() const { return listeners_; }
    // A handler may add or remove handlers, or switch the button off: the call runs over the list as
    // it was when the click began.
    void Invoke() const;

private:
    std::vector<Listener> listeners_;
};

class Button : public Behaviour {
public:
    bool interactable = true;
    // The graphic the button tints; usually the image on the same object.
    Graphic* targetGraphic = nullptr;
    ButtonClickedEvent onClick;

    struct ColorBlock {
        glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
        glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };
    ColorBlock colors;

    // Shorthand for onClick.AddListener.
    void AddListener(std::string name, std::function<void()> call) { onClick.AddListener(std::move(name), std::move(call)); }

    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;
    // Switched on, its object active, and interactable.
    bool IsLive() const;
    // Calls the handlers as a completed press would; false (and nothing called) when the button is
    // not live.
    bool Click();

    // The tint the renderer multiplies into the target graphic.
    glm::vec4 CurrentTint() const;
    // The same when the caller already knows whether the groups above allow interaction.
    glm::vec4 TintUnder(bool groupsInteractable) const;
    bool isPressed() const { return pressed_; }

private:
    friend class EventSystem;
    bool pressed_ = false;
};

}  // namespace mw
