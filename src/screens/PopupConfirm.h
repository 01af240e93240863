// The confirmation panel: a notice with one button (restart is off in endless mode), or a question
// whose yes carries out what was asked (leaving a level in progress for another) and whose no, or
// the back key, only closes it.
#pragma once

#include "platform/core/Behaviour.h"

#include <functional>
#include <string>

namespace mw {

class SceneObject;
class Text;

class PopupConfirm : public Behaviour {
public:
    static constexpr const char* kEndlessNotice = "Restart is off in endless mode";

    // Set by the scene.
    Text* title = nullptr;
    Text* yesCaption = nullptr;
    Text* noCaption = nullptr;
    SceneObject* noButton = nullptr;

    // The endless mode's notice.
    void Show();
    // Asks `question`; the yes button (captioned `yes`) closes the panel and runs `onYes`.
    void Ask(const std::string& question, const std::string& yes, const std::string& no, std::function<void()> onYes);
    void Hide();
    void OnButtonYes();
    void OnButtonNo() { Hide(); }
    bool shown() const;

private:
    std::function<void()> onYes_;
};

}  // namespace mw
