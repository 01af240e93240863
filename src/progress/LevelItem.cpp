#include "progress/LevelItem.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "screens/PlayRequests.h"
#include "progress/Data.h"
#include "screens/SoundController.h"

#include <algorithm>

namespace mw {

void LevelItem::OnEnable() { Evaluate(); }

void LevelItem::Evaluate() {
    const Data* data = peers().data.get();
    playable_ = data != nullptr &&
                std::find(data->unlockedLevels.begin(), data->unlockedLevels.end(), Id) != data->unlockedLevels.end();
    Button* own = gameObject()->GetComponent<Button>();
    for (Button* button : btnPlays) {
        if (button != nullptr) button->interactable = playable_;
        const glm::vec4& pill = pillColors[playable_ ? 1 : 0];
        if (button != nullptr && button->targetGraphic != nullptr && pill.a > 0.0f) button->targetGraphic->color = pill;
        if (btnTxt != nullptr) {
            btnTxt->text = playable_ ? "PLAY" : "LOCKED";
            if (data != nullptr && data->textStatusColors.size() >= 2)
                btnTxt->color = data->textStatusColors[playable_ ? 1 : 0];
        }
        if (own != nullptr) own->SetEnabled(playable_);
    }
}

void LevelItem::OnButtonLevel() {
    // A locked item's buttons cannot be pressed; a call from elsewhere is refused the same way.
    if (!playable_) return;
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
    PlayRequests* game = peers().play.get();
    if (game == nullptr) return;
    game->ChooseLevel(Id + 1);
}

}  // namespace mw
