// Tutorial: the first level's steps on screen, and its end.
#include "board/Tutorial.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Text.h"
#include "store/StoreKeys.h"
#include "text/Texts.h"

namespace mw {

void Tutorial::SetTutorial() {
    SceneObject* caption = TextTutorial != nullptr ? TextTutorial->gameObject() : nullptr;
    if (playTut && StepTut <= 3) {
        if (caption != nullptr) caption->SetActive(true);
        if (StepTut == 3) {
            if (HandTutorial != nullptr) HandTutorial->SetActive(false);
            if (tutRotate != nullptr) tutRotate->SetActive(true);
            Texts::Of(level_.scene()).Bind(TextTutorial, "tutorial.drag");
        } else {
            if (HandTutorial != nullptr) {
                HandTutorial->SetActive(true);
                HandTutorial->transform()->SetLocalPosition(kHandAt[static_cast<size_t>(StepTut)]);
            }
            Texts::Of(level_.scene()).Bind(TextTutorial, "tutorial.tap");
        }
        return;
    }
    if (HandTutorial != nullptr) HandTutorial->SetActive(false);
    if (tutRotate != nullptr) tutRotate->SetActive(false);
    if (caption != nullptr) caption->SetActive(false);
    playTut = false;
    if (PrefStore* prefs = level_.scene().prefs(); prefs != nullptr) keys::Tutorial.Set(*prefs, 1);
}

}  // namespace mw
