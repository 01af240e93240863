// The confirmation panel.
#include "screens/PopupConfirm.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "text/Texts.h"

namespace mw {

void PopupConfirm::Show() {
    onYes_ = nullptr;
    Texts& texts = Texts::Of(scene());
    texts.Bind(title, "confirm.endless");
    texts.Bind(yesCaption, "confirm.ok");
    if (noButton != nullptr) noButton->SetActive(false);
    gameObject()->SetActive(true);
}

void PopupConfirm::Ask(const std::string& questionKey, const TextArgs& args, const std::string& yesKey,
                       const std::string& noKey, std::function<void()> onYes) {
    onYes_ = std::move(onYes);
    Texts& texts = Texts::Of(scene());
    texts.Bind(title, questionKey, args);
    texts.Bind(yesCaption, yesKey);
    texts.Bind(noCaption, noKey);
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
