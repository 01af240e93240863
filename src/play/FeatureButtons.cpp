// FeatureButtons: the attention wobble, the pulse, the dormant unlock hooks and the no-ads purchase.
#include "play/FeatureButtons.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PrefStore.h"
#include "platform/tween/Tween.h"
#include "play/PlayScreenParts.h"
#include "screens/AttentionWobble.h"
#include "store/StoreKeys.h"

#include <algorithm>

namespace mw {

namespace {

// A chain of the button's own tweens, so that it ends with the button if that goes first.
void FeaturePulse(Scene& scene, SceneObject* button) {
    scene.tweens().Scale(button, {1.1f, 1.1f, 1.0f}, 0.3f).OnComplete([&scene, button] {
        scene.tweens().Scale(button, {1.0f, 1.0f, 1.0f}, 0.12f);
    });
}

SceneObject* Button(const PlayScreenParts& parts, int id) {
    if (id < 0 || static_cast<size_t>(id) >= parts.featureButtons.size()) return nullptr;
    return parts.featureButtons[static_cast<size_t>(id)];
}

}  // namespace

FeatureButtons::FeatureButtons(Behaviour& host, const PlayScreenParts& parts, std::function<PrefStore*()> store)
    : host_(host), parts_(parts), store_(std::move(store)) {}

void FeatureButtons::Load() {
    const PrefStore* prefs = store_();
    if (prefs == nullptr) return;
    if (keys::RemoveAds.Get(*prefs) != 0) RemoveAds();
    // A button once pressed has been noticed: it no longer wobbles on later launches.
    if (keys::FeatureBtn0.Get(*prefs) == 1) StopWobble(kSkin, nullptr);
    if (keys::FeatureBtn2.Get(*prefs) == 1) StopWobble(kChallenge, nullptr);
}

void FeatureButtons::Pressed(int id) {
    if (id == kSkin) StopWobble(kSkin, &keys::FeatureBtn0);
    if (id == kChallenge) StopWobble(kChallenge, &keys::FeatureBtn2);
}

void FeatureButtons::StopWobble(int id, const keys::IntKey* pressed) {
    if (pressed != nullptr)
        if (PrefStore* prefs = store_(); prefs != nullptr) pressed->Set(*prefs, 1);
    SceneObject* button = Button(parts_, id);
    if (button == nullptr) return;
    if (auto* wobble = button->GetComponent<AttentionWobble>(); wobble != nullptr) wobble->SetEnabled(false);
    button->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void FeatureButtons::ShowFx(int id, bool) {
    SceneObject* button = Button(parts_, id);
    if (button != nullptr) FeaturePulse(host_.scene(), button);
}

void FeatureButtons::RemoveAds() {
    if (parts_.bannerBackdrop != nullptr) parts_.bannerBackdrop->SetActive(false);
    if (parts_.removeAdsButton != nullptr) parts_.removeAdsButton->SetActive(false);
}

void FeatureButtons::CheckUnlock(int level) {
    const auto at = std::find(unlockLevels_.begin(), unlockLevels_.end(), level);
    if (at == unlockLevels_.end()) return;
    newFeature_ = static_cast<int>(at - unlockLevels_.begin());
    unlockPending_ = true;
}

void FeatureButtons::UnlockNew() { unlockPending_ = false; }

}  // namespace mw
