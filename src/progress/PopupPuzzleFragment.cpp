#include "progress/PopupPuzzleFragment.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Data.h"
#include "progress/PuzzlePicture.h"
#include "screens/PlayRequests.h"
#include "screens/SoundController.h"
#include "text/Texts.h"

#include <algorithm>

namespace mw {

namespace {

constexpr float kLiftRise = 120.0f;     // canvas units the cover rises
constexpr float kLiftTurn = 14.0f;      // degrees it turns as it goes
constexpr float kLiftGrowth = 0.25f;    // it comes nearer: this much larger at the end

}  // namespace

void PopupPuzzleFragment::Show(int fragmentId) {
    StopSequences();
    fragmentId_ = fragmentId;
    const int puzzle = fragmentId / 100, pic = (fragmentId % 100) / 10;
    if (LevelController* level = peers().level.get()) level->holds.HoldPlay(PlayHold::Puzzles);
    if (picture != nullptr) picture->gameObject()->SetActive(false);
    if (btnContinue != nullptr) btnContinue->SetActive(false);
    gameObject()->SetActive(true);
    const Data* data = peers().data.get();
    const bool filled = data != nullptr && puzzle >= 0 && puzzle < static_cast<int>(data->puzzleDatas.size()) &&
                        data->puzzleDatas[static_cast<size_t>(puzzle)].IsFilled();
    if (skinUnlocked != nullptr) skinUnlocked->SetActive(filled);
    if (layOut) layOut(filled);
    Texts::Of(scene()).Bind(title, filled ? "fragment.complete" : "fragment.new");
    if (picture == nullptr) return;
    const size_t element = static_cast<size_t>(puzzle * PuzzleData::kPictures + pic);
    if (picture->image != nullptr && puzzlePicture != nullptr && element < puzzlePicture->size())
        picture->image->sprite = (*puzzlePicture)[element];
    picture->puzzleId = puzzle;
    picture->picId = pic;
    picture->transform()->SetLocalScale(glm::vec3(0.0f));
    picture->gameObject()->SetActive(true);  // its covers are set as it comes on
    show_ = StartCoroutine(ShowFx());
    const size_t piece = static_cast<size_t>(fragmentId % 10);
    if (piece < picture->puzzleFragments.size() && picture->puzzleFragments[piece] != nullptr)
        lift_ = StartCoroutine(LiftCover(picture->puzzleFragments[piece]));
}

// The button comes on after 0.2 s, while the lift runs from 0.25 s to about 0.95 s, so continue
// can be pressed with the cover still in the air.
Sequence PopupPuzzleFragment::ShowFx() {
    scene().tweens().Scale(picture->gameObject(), glm::vec3(1.0f), kGrowSeconds);
    co_await Wait(kGrowSeconds);
    if (btnContinue != nullptr) btnContinue->SetActive(true);
    show_ = 0;
}

// The collected fragment's cover is put back over it as it was, and then taken off: it rises,
// turns, comes nearer and fades.
Sequence PopupPuzzleFragment::LiftCover(SceneObject* cover) {
    // Place, sibling index and alpha are recorded before anything moves, since PutBackLiftedCover
    // restores from them.
    Transform* t = cover->transform();
    liftCover_ = cover;
    liftPlace_ = t->localPosition();
    liftIndex_ = t->GetSiblingIndex();
    Image* image = cover->GetComponent<Image>();
    liftAlpha_ = image != nullptr ? image->color.a : 1.0f;
    // Last among its siblings: drawn over the neighbours it lifts off.
    if (t->parent() != nullptr) t->SetSiblingIndex(static_cast<int>(t->parent()->children().size()) - 1);
    cover->SetActive(true);
    liftProgress_ = 0.0f;
    co_await Wait(kLiftDelay);
    float elapsed = 0.0f;
    while (elapsed < kLiftSeconds) {
        co_await NextFrame();
        elapsed += time().deltaTime;
        liftProgress_ = std::min(1.0f, elapsed / kLiftSeconds);
        // Fast at first, slowing to the end: at half progress eased is 0.75, so the cover has
        // risen 90 units and turned 10.5 degrees. The fade stays linear, at half alpha by then.
        const float eased = 1.0f - (1.0f - liftProgress_) * (1.0f - liftProgress_);
        t->SetLocalPosition(liftPlace_ + glm::vec3(0.0f, kLiftRise * eased, 0.0f));
        t->SetLocalEulerAngles({0.0f, 0.0f, kLiftTurn * eased});
        t->SetLocalScale(glm::vec3(1.0f + kLiftGrowth * eased));
        if (image != nullptr) image->color.a = liftAlpha_ * (1.0f - liftProgress_);
    }
    lift_ = 0;
    PutBackLiftedCover();
}

// Clearing liftCover_ first makes a second call do nothing, so the end of the lift, StopSequences
// and OnDisable can each call it. Turn and scale go back to 0 and 1, not to recorded values.
void PopupPuzzleFragment::PutBackLiftedCover() {
    SceneObject* cover = liftCover_;
    liftCover_ = nullptr;
    if (cover == nullptr) return;
    Transform* t = cover->transform();
    t->SetLocalPosition(liftPlace_);
    t->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    t->SetLocalScale(glm::vec3(1.0f));
    t->SetSiblingIndex(liftIndex_);
    if (Image* image = cover->GetComponent<Image>()) image->color.a = liftAlpha_;
    // Lifted off or not, the fragment is collected: its cover is gone.
    cover->SetActive(false);
}

void PopupPuzzleFragment::OnButtonContinue() {
    if (hide_ != 0) return;
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
    hide_ = StartCoroutine(HideFx());
}

Sequence PopupPuzzleFragment::HideFx() {
    if (picture != nullptr) scene().tweens().Scale(picture->gameObject(), glm::vec3(0.0f), kGrowSeconds);
    co_await Wait(kGrowSeconds);
    hide_ = 0;
    // The popup is switched off before onHidden runs, so the next step does not start under a
    // popup still showing.
    gameObject()->SetActive(false);
    if (onHidden) onHidden();
}

// A stopped lift does not reach its own clean-up, so the cover is put back here.
void PopupPuzzleFragment::StopSequences() {
    for (SequenceId* id : {&show_, &lift_, &hide_}) {
        if (*id != 0) StopCoroutine(*id);
        *id = 0;
    }
    PutBackLiftedCover();
}

void PopupPuzzleFragment::OnDisable() {
    show_ = lift_ = hide_ = 0;
    PutBackLiftedCover();
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::Puzzles);
}

}  // namespace mw
