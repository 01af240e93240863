// The confirmation panel.
#include "screens/PopupConfirm.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace mw {

void PopupConfirm::Show() {
    onYes_ = nullptr;
    if (title != nullptr) title->text = kEndlessNotice;
    if (yesCaption != nullptr) yesCaption->text = "OK";
    if (noButton != nullptr) noButton->SetActive(false);
    gameObject()->SetActive(true);
}

void PopupConfirm::Ask(const std::string& question, const std::string& yes, const std::string& no,
                       std::function<void()> onYes) {
    onYes_ = std::move(onYes);
    if (title != nullptr) title->text = question;
    if (yesCaption != nullptr) yesCaption->text = yes;
    if (noCaption != nullptr) noCaption->text = no;
    if (noButton != nullptr) noButton->SetActive(true);
    gameObject()->SetActive(true);
}

void PopupConfirm::Hide() {
    onYes_ = nullptr;
    gameObject()->SetActive(false);
}

void PopupConfirm::OnButtonYes() {
    std::function<void()> then = std::move(onYes_);
    Hide();
    if (then) then();
}

bool PopupConfirm::shown() const { return gameObject()->activeSelf(); }

}  // namespace mw
