#include "progress/HomeUI.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "screens/PlayRequests.h"
#include "screens/SettingController.h"
#include "screens/SoundController.h"
#include "text/Texts.h"

#include <string>

namespace mw {

namespace {

void Click(const PlayContext& peers) {
    if (SoundController* sound = peers.sound.get()) sound->PlaySoundClick();
}

}  // namespace

void HomeUI::Show() {
    StopSequences();
    LevelController* level = peers().level.get();
    if (level != nullptr) level->holds.HoldPlay(PlayHold::Home);
    if (group != nullptr) group->blocksRaycasts = true;
    Cover(true);
    gameObject()->SetActive(true);
    if (btnContinue != nullptr) btnContinue->SetActive(false);
    show_ = StartCoroutine(ShowFx());
}

void HomeUI::HideFx() {
    if (btnContinue != nullptr) btnContinue->SetActive(false);
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::Home);
    if (group != nullptr) group->blocksRaycasts = false;
    Cover(false);
    StopSequences();
    if (!gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
        return;
    }
    hide_ = StartCoroutine(HideAnim());
}

Sequence HomeUI::ShowFx() {
    for (SceneObject* item : objs) {
        ScaleTo(item, 1.0f);
        co_await Wait(kStepSeconds);
    }
    co_await Wait(kStepSeconds);
    // Read now: at a launch the level is chosen in the same first frame as the screen is shown.
    if (LevelController* level = peers().level.get(); level != nullptr && levelLabel != nullptr)
        Texts::Of(scene()).Bind(levelLabel, "home.level", {{"level", std::to_string(level->currentLevel)}});
    if (btnContinue != nullptr) btnContinue->SetActive(true);
    show_ = 0;
}

Sequence HomeUI::HideAnim() {
    for (SceneObject* item : objs) {
        ScaleTo(item, 0.0f);
        co_await Wait(kStepSeconds);
    }
    co_await Wait(kStepSeconds);
    hide_ = 0;
    gameObject()->SetActive(false);
}

void HomeUI::ScaleTo(SceneObject* item, float scale) {
    if (item == nullptr) return;
    // A hide during the growing would otherwise leave two tweens pulling the same item's scale in
    // opposite directions.
    scene().tweens().Cancel(item);
    scene().tweens().Scale(item, glm::vec3(scale), kGrowSeconds);
}

void HomeUI::Cover(bool on) {
    for (CanvasGroup* screen : covered) {
        if (screen == nullptr) continue;
        screen->alpha = on ? 0.0f : 1.0f;
        screen->blocksRaycasts = !on;
    }
    if (onCover) onCover(on);
}

void HomeUI::StopSequences() {
    for (SequenceId* id : {&show_, &hide_}) {
        if (*id != 0) StopCoroutine(*id);
        *id = 0;
    }
}

void HomeUI::OnButtonContinue() {
    Click(peers());
    HideFx();
    // PLAY goes on with the level it names, never with a stage left open under the home screen.
    if (leaveStage) leaveStage();
}

void HomeUI::OnButtonSkin() {
    Click(peers());
    HideFx();
}

void HomeUI::OnButtonChallenge() {
    Click(peers());
    HideFx();
    if (showChallenges) showChallenges();
}

void HomeUI::OnButtonLevels() {
    Click(peers());
    HideFx();
    if (PlayRequests* game = peers().play.get()) game->ShowPopupLevel();
}

void HomeUI::OnButtonSetting() {
    Click(peers());
    HideFx();
    if (SettingController* settings = peers().settings.get()) {
        settings->ShowSetting([home = Handle<HomeUI>(this)] {
            if (home != nullptr) home->Show();
        });
    } else if (PlayRequests* game = peers().play.get()) {
        game->ShowPopupSetting();
    }
}

bool HomeUI::showing() const { return gameObject()->activeSelf() && hide_ == 0; }

void HomeUI::OnDisable() {
    show_ = hide_ = 0;
    Cover(false);
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::Home);
}

}  // namespace mw
