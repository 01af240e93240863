#include "progress/LevelItem.h"

#include "board/LevelController.h"
#include "board/PlayChoices.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "screens/PlayRequests.h"
#include "progress/Data.h"
#include "screens/SoundController.h"
#include "text/Texts.h"

#include <algorithm>
#include <cmath>

namespace mw {

namespace {
constexpr float kShakeReach = 14.0f;  // canvas units to each side
constexpr float kShakeWaves = 4.0f;   // to and fro over the shake
}  // namespace

void LevelItem::OnEnable() { Evaluate(); }

void LevelItem::OnDisable() { StopShake(); }

void LevelItem::Evaluate() {
    const Data* data = peers().data.get();
    playable_ = data != nullptr &&
                std::find(data->unlockedLevels.begin(), data->unlockedLevels.end(), Id) != data->unlockedLevels.end();
    completed_ = data != nullptr &&
                 std::find(data->completeLevel.begin(), data->completeLevel.end(), Id + 1) != data->completeLevel.end();
    const LevelController* level = peers().level.get();
    current_ = level != nullptr && level->currentLevel == Id + 1;
    if (tick != nullptr) tick->SetActive(completed_);
    if (tile != nullptr && tileColors[current_ ? 1 : 0].a > 0.0f) tile->color = tileColors[current_ ? 1 : 0];
    // The item's own button stays on: a press on a locked item reaches it, and is refused there.
    Button* own = gameObject()->GetComponent<Button>();
    if (own != nullptr) own->SetEnabled(true);
    for (Button* button : btnPlays) {
        if (button != nullptr) button->interactable = playable_;
        // A locked item's pill passes the press on to the item.
        if (button != nullptr && button != own) button->SetEnabled(playable_);
        const glm::vec4& pill = pillColors[playable_ ? 1 : 0];
        if (button != nullptr && button->targetGraphic != nullptr && pill.a > 0.0f) button->targetGraphic->color = pill;
        if (btnTxt != nullptr) {
            Texts::Of(scene()).Bind(btnTxt, playable_ ? "levels.play" : "levels.locked");
            if (data != nullptr && data->textStatusColors.size() >= 2)
                btnTxt->color = data->textStatusColors[playable_ ? 1 : 0];
        }
    }
}

void LevelItem::OnButtonLevel() {
    if (!playable_) {
        if (SoundController* sound = peers().sound.get()) sound->PlaySoundClickBlock();
        if (!PlayChoices::lessMotion && shake_ == 0) {
            rest_ = transform()->localPosition();
            shake_ = StartCoroutine(Shake());
        }
        return;
    }
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
    PlayRequests* game = peers().play.get();
    if (game == nullptr) return;
    game->ChooseLevel(Id + 1);
}

Sequence LevelItem::Shake() {
    for (float t = 0.0f; t < kShakeSeconds; t += time().deltaTime) {
        const float fade = 1.0f - t / kShakeSeconds;
        const float x = kShakeReach * fade * std::sin(t / kShakeSeconds * kShakeWaves * 2.0f * 3.14159265f);
        transform()->SetLocalPosition(rest_ + glm::vec3(x, 0.0f, 0.0f));
        co_await NextFrame();
    }
    transform()->SetLocalPosition(rest_);
    shake_ = 0;
}

void LevelItem::StopShake() {
    if (shake_ == 0) return;
    StopCoroutine(shake_);
    shake_ = 0;
    transform()->SetLocalPosition(rest_);
}

}  // namespace mw
