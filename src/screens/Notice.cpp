/*
 * Writes a message to a label and counts its time down each frame until the label is emptied.
 */
#include "screens/Notice.h"

#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace mw {

void Notice::Show(const std::string& text) {
    if (label == nullptr) return;
    label->text = text;
    // A new message gets the full time, whatever was left of the last one.
    left_ = seconds;
}

void Notice::Update() {
    if (left_ <= 0.0f) return;
    left_ -= time().unscaledDeltaTime;
    if (left_ <= 0.0f && label != nullptr) label->text.clear();
}

void Notice::OnDisable() {
    left_ = 0.0f;
    if (label != nullptr) label->text.clear();
}

}  // namespace mw
