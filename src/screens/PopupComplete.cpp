// The level-complete card: filling it by form, its show and hide sequences, and its buttons.
#include "screens/PopupComplete.h"

#include "board/LevelController.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PlayRequests.h"
#include "screens/StringFormat.h"
#include "store/StoreKeys.h"
#include "text/Texts.h"

#include <cctype>

namespace mw {

namespace {

// The sizes ShowAnim grows these items to; the other lines end at 1.
constexpr float kEmoScale = 0.4f;
constexpr float kRetryScale = 0.9f;
constexpr float kFailedTitleScale = 1.2f;
constexpr int kFirstLevelToRate = 5;

std::string Capitals(std::string text) {
    // The cast to unsigned char is needed: toupper is undefined for negative values other than
    // EOF, and a plain char can hold them.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A uniform draw from `list`; an empty list draws nothing (and uses no random number).
const std::string* Draw(Random& random, const std::vector<std::string>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(random.Range(static_cast<int>(list.size())))];
}

void SetActive(SceneObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}

SceneObject* ObjectOf(const Text* label) { return label != nullptr ? label->gameObject() : nullptr; }
SceneObject* ObjectOf(const Image* image) { return image != nullptr ? image->gameObject() : nullptr; }

}  // namespace

void PopupComplete::ShowFx(int coinAdd, bool challenge, bool challengeResult) {
    StopSequences();
    if (Group != nullptr) Group->alpha = 1.0f;  // a hide cut short left it part way
    challenging_ = challenge;
    challengeR_ = challengeResult;
    SetEmoAnimation(false);

    Random& rng = scene().random();
    const std::string* icon = nullptr;
    const std::string* congrat = nullptr;
    std::string title;
    if (!challenge) {
        icon = Draw(rng, iconList);
        congrat = Draw(rng, congratStrs);
        title = "complete.level";
    } else if (challengeResult) {
        congrat = Draw(rng, congratStrs);
        icon = Draw(rng, iconList);
        title = "complete.challenge";
    } else {
        icon = Draw(rng, iconFailList);
        title = "complete.challenge_failed";
    }
    const bool lost = challenge && !challengeResult;
    SetActive(congratFX, !lost);
    if (emoIcon != nullptr && icon != nullptr) emoIcon->sprite = *icon;
    // The phrases and the title are keys of the text tables (whose cheers are in capitals already),
    // read in the player's language; a phrase that is no key is shown as it is, in capitals.
    Texts& texts = Texts::Of(scene());
    if (lost || congrat == nullptr) texts.SetPlain(congratTxt, std::string());
    else if (texts.Has(*congrat)) texts.Bind(congratTxt, *congrat);
    else texts.SetPlain(congratTxt, Capitals(*congrat));
    if (lost && btnRetry != nullptr) {
        btnRetry->transform()->SetLocalScale(glm::vec3(0.0f));
        btnRetry->SetActive(true);
    }
    if (textList.size() > 1 && textList[1] != nullptr)
        if (Text* label = textList[1]->GetComponentInChildren<Text>(true)) {
            texts.Bind(label, title);
            if (RectTransform* rt = label->rectTransform(); rt != nullptr && titleWidth > 0.0f)
                rt->SetSizeDelta({titleWidth / (lost ? kFailedTitleScale : 1.0f), rt->sizeDelta().y});
        }

    gameObject()->SetActive(true);
    if (coinText != nullptr) {
        // Built in a local first: "+" + a temporary trips a false -Wrestrict of GCC 12 at -O2.
        std::string line = StringFormat::MoneyFormat(coinAdd, texts.decimalMark());
        line.insert(line.begin(), '+');
        coinText->text.swap(line);
    }
    if (LevelController* level = peers().level.get()) level->holds.HoldPlay(PlayHold::CompleteCard);
    show_ = StartCoroutine(ShowAnim());
}

// Each scale runs 0.2 s but most waits are 0.1 s, so the items overlap: icon at 0, first line at
// 0.1, title at 0.2, then at 0.3 the retry button, joined by the coins on a success. Both branches
// wait 0.3 s in total, which puts the continue button at 0.5 s in either form.
Sequence PopupComplete::ShowAnim() {
    const bool lost = challenging_ && !challengeR_;
    SceneObject* emo = ObjectOf(emoIcon);
    SetActive(emo, true);
    ScaleTo(emo, kEmoScale, 0.2f);
    co_await Wait(0.1f);

    SceneObject* first = !textList.empty() ? textList[0] : nullptr;
    SetActive(first, true);
    ScaleTo(first, 1.0f, 0.2f);
    co_await Wait(0.1f);

    SceneObject* title = textList.size() > 1 ? textList[1] : nullptr;
    if (lost) {
        SetActive(title, true);
        ScaleTo(title, kFailedTitleScale, 0.2f);
        co_await Wait(0.1f);
        ScaleTo(btnRetry, kRetryScale, 0.2f);
        co_await Wait(0.2f);
    } else {
        SetEmoAnimation(true);
        SetActive(title, true);
        ScaleTo(title, 1.0f, 0.2f);
        co_await Wait(0.1f);
        SceneObject* coins = ObjectOf(coinText);
        SetActive(coins, true);
        ScaleTo(coins, 1.0f, 0.2f);
        ScaleTo(btnRetry, kRetryScale, 0.2f);
        co_await Wait(0.2f);
    }
    SetActive(continueBtn, true);
    // Zero means not running, so StopSequences leaves a finished sequence alone.
    show_ = 0;
}

void PopupComplete::OnButtonContinue() {
    HideFx();
    PrefStore* prefs = scene().prefs();
    const LevelController* level = peers().level.get();
    PlayRequests* game = peers().play.get();
    if (prefs != nullptr && level != nullptr && keys::Review.Get(*prefs) == 0 &&
        level->currentLevel >= kFirstLevelToRate) {
        keys::Review.Set(*prefs, 1);
        if (game != nullptr) game->ShowRate();
    }
    if (game != nullptr) game->OnButtonNextLevel();
}

void PopupComplete::OnButtonRetry() {
    HideFx();
    if (PlayRequests* game = peers().play.get()) game->RestartLevel();
}

void PopupComplete::HideFx() {
    // The next level may start under the card's scale-out.
    ReleaseHold();
    // Goes at once rather than with the fade, so a second press cannot ask for another level.
    SetActive(continueBtn, false);
    // A show cut short here must not go on to its last step, which would bring the continue button
    // back.
    StopSequences();
    if (!gameObject()->activeInHierarchy()) {
        // Nothing is shown, so there is nothing to animate: only the end state.
        SwitchOff();
        return;
    }
    hide_ = StartCoroutine(HideAnim());
}

// Ends in SwitchOff on both paths; the group only decides whether the lines scale away in turn or
// fade together.
Sequence PopupComplete::HideAnim() {
    SetEmoAnimation(false);
    ScaleTo(ObjectOf(emoIcon), 0.0f, 0.2f);
    if (Group == nullptr) {
        // No group to fade: the lines scale away one after the other.
        co_await Wait(0.05f);
        for (size_t i = 0; i < textList.size(); ++i) {
            ScaleTo(textList[i], 0.0f, 0.2f);
            co_await Wait(0.1f);
        }
        ScaleTo(ObjectOf(coinText), 0.0f, 0.1f);
        ScaleTo(btnRetry, 0.0f, 0.1f);
        co_await Wait(0.1f);
    } else {
        // The card fades out whole, its lines with it.
        for (float t = 0.0f; t < kHideSeconds; t += time().deltaTime) {
            // Falls in a straight line from 1: at t = 0.175 of 0.35 s the alpha is 0.5. The loop
            // ends before it writes 0, and SwitchOff removes what is left.
            Group->alpha = 1.0f - t / kHideSeconds;
            co_await NextFrame();
        }
    }
    hide_ = 0;
    SwitchOff();
    // Restored only after the object is off, so the card does not flash back at full strength.
    if (Group != nullptr) Group->alpha = 1.0f;
}

void PopupComplete::ReleaseHold() {
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::CompleteCard);
}

// After a normal hide this is a second release; it matters when the card is switched off without
// HideFx.
void PopupComplete::OnDisable() { ReleaseHold(); }

// The shared end state of the animated hide and of a hide while inactive. Lines, coins and retry
// button go off one by one, because each show turns on only the items its form needs. The card's
// own object goes last.
void PopupComplete::SwitchOff() {
    SetEmoAnimation(false);
    SceneObject* emo = ObjectOf(emoIcon);
    SetActive(emo, false);
    for (SceneObject* line : textList) SetActive(line, false);
    if (emo != nullptr) emo->transform()->SetLocalPosition(kEmoRest);
    SetActive(ObjectOf(coinText), false);
    SetActive(btnRetry, false);
    gameObject()->SetActive(false);
}

void PopupComplete::StopSequences() {
    // Goes through pointers so that the reset reaches the members themselves and not copies.
    for (SequenceId* id : {&show_, &hide_}) {
        if (*id != 0) StopCoroutine(*id);
        *id = 0;
    }
}

void PopupComplete::SetEmoAnimation(bool on) {
    if (emoAnimation != nullptr) emoAnimation->SetEnabled(on);
}

void PopupComplete::ScaleTo(SceneObject* target, float scale, float seconds) {
    if (target == nullptr) return;
    TweenRunner& tweens = scene().tweens();
    // A scale still running from the other sequence would fight this one.
    tweens.Cancel(target);
    tweens.Scale(target, glm::vec3(scale), seconds);
}

}  // namespace mw
