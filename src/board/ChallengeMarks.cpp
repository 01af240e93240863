// ChallengeMarks: the wrong-move and life marks of a challenge stage.
#include "board/ChallengeMarks.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"

namespace mw {

void ChallengeMarks::ChallengeWrongMove() {
    if (!level_.started || wrongMove_ > 4) return;
    const int mark = 4 - wrongMove_;
    if (static_cast<size_t>(mark) < wrongMoveTracks.size() && wrongMoveTracks[static_cast<size_t>(mark)] != nullptr)
        wrongMoveTracks[static_cast<size_t>(mark)]->SetActive(true);
    ++wrongMove_;
}

void ChallengeMarks::ShowChallengeUI() {
    for (size_t i = 0; i < wrongMoveTracks.size(); ++i) {
        if (i < lifeTracks.size() && lifeTracks[i] != nullptr) lifeTracks[i]->transform()->SetLocalScale(glm::vec3(0.0f));
        if (wrongMoveTracks[i] != nullptr) wrongMoveTracks[i]->SetActive(false);
    }
    if (wrongMoveUI != nullptr) wrongMoveUI->SetActive(true);
    level_.StartCoroutine(ShowLifeFx());
}

Sequence ChallengeMarks::ShowLifeFx() {
    for (SceneObject* life : lifeTracks) {
        if (life != nullptr) level_.scene().tweens().Scale(life, {0.9f, 0.9f, 1.0f}, 0.25f);
        co_await Wait(0.1f);
    }
}

}  // namespace mw
