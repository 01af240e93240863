/*
 * Keeps a button's named click handlers and decides whether a click may reach them and which tint
 * the button shows. Click asks IsLive once and then runs the handlers; both that check and
 * CurrentTint take the state of the groups from CanvasGroup::StateOf.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace mw {

void ButtonClickedEvent::AddListener(std::string name, std::function<void()> call) {
    listeners_.push_back({std::move(name), std::move(call)});
}

void ButtonClickedEvent::RemoveListener(const std::string& name) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Listener& l) { return l.name == name; }),
                     listeners_.end());
}

bool ButtonClickedEvent::HasListener(const std::string& name) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.name == name; });
}

void ButtonClickedEvent::Invoke() const {
    // The copy holds the functions too, so a handler that removes itself does not destroy the
    // function being run.
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot)
        if (l.call) l.call();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::StateOf(gameObject()).interactable; }

bool Button::IsLive() const { return enabled() && gameObject()->activeInHierarchy() && IsInteractable(); }

bool Button::Click() {
    if (!IsLive()) return false;
    onClick.Invoke();
    return true;
}

glm::vec4 Button::CurrentTint() const { return TintUnder(CanvasGroup::StateOf(gameObject()).interactable); }

glm::vec4 Button::TintUnder(bool groupsInteractable) const {
    // Disabled wins over pressed: a button held down while its group turns interaction off shows
    // disabledColor.
    if (!interactable || !groupsInteractable) return colors.disabledColor;
    return pressed_ ? colors.pressedColor : colors.normalColor;
}

}  // namespace mw
