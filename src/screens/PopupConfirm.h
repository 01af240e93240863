// The confirmation panel: a notice with one button (restart is off in endless mode), or a question
// whose yes carries out what was asked (leaving a level in progress for another) and whose no, or
// the back key, only closes it.
#pragma once

#include "platform/core/Behaviour.h"
#include "text/TextTable.h"

#include <functional>
#include <string>

namespace mw {

class SceneObject;
class Text;

class PopupConfirm : public Behaviour {
public:
    // Set by the scene.
    Text* title = nullptr;
    Text* yesCaption = nullptr;
    Text* noCaption = nullptr;
    SceneObject* noButton = nullptr;

    // The endless mode's notice ("confirm.endless" of the text tables).
    void Show();
    // Asks the question of `questionKey` (with `args`); the yes button (captioned by `yesKey`) closes
    // the panel and runs `onYes`. The keys are the text tables', shown in the player's language.
    void Ask(const std::string& questionKey, const TextArgs& args, const std::string& yesKey, const std::string& noKey,
             std::function<void()> onYes);
    void Hide();
    void OnButtonYes();
    void OnButtonNo() { Hide(); }
    bool shown() const;

private:
    std::function<void()> onYes_;
};

}  // namespace mw
