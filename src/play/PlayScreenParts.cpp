// PlayScreenParts: the counters as play shows them.
#include "play/PlayScreenParts.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

#include <string>

namespace mw {

namespace {
void ShowCount(int count, Text* label, SceneObject* badge) {
    if (badge != nullptr) badge->SetActive(count <= 0);
    if (label == nullptr) return;
    label->gameObject()->SetActive(count > 0);
    if (count > 0) label->text = std::to_string(count);
}
}  // namespace

void PlayScreenParts::HoldTopBar(bool held) const {
    if (topBarGroup != nullptr) topBarGroup->interactable = !held;
}

void PlayScreenParts::ShowStars(int stars) const {
    if (starCount != nullptr) starCount->text = std::to_string(stars);
}

void PlayScreenParts::ShowHints(int count) const { ShowCount(count, hintCount, hintAdBadge); }
void PlayScreenParts::ShowUndos(int count) const { ShowCount(count, undoCount, undoAdBadge); }

}  // namespace mw
