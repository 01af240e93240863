// GameController: the cube skins the player owns, selects and colours, the feature buttons of the
// play screen with their attention wobble, the dormant feature-unlock hooks and the no-ads purchase.
#include "play/GameController.h"

#include "board/CubeSkins.h"
#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PrefStore.h"
#include "platform/tween/Tween.h"
#include "store/StoreKeys.h"
#include "screens/AttentionWobble.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace mw {

namespace {

void StoreInts(PrefStore* prefs, const keys::IntListKey& key, const std::vector<int>& values) {
    if (prefs == nullptr) return;
    const std::vector<std::int32_t> stored(values.begin(), values.end());
    key.Set(*prefs, stored);
}

Sequence FeaturePulse(GameController& game, SceneObject* button) {
    game.scene().tweens().Scale(button, {1.1f, 1.1f, 1.0f}, 0.3f);
    co_await Wait(0.3f);
    game.scene().tweens().Scale(button, {1.0f, 1.0f, 1.0f}, 0.12f);
    co_await Wait(0.12f);
}

}  // namespace

void GameController::LoadSkinsAndFeatures() {
    const PrefStore* prefs = scene().prefs();
    if (prefs == nullptr) return;
    if (keys::RemoveAds.Get(*prefs) != 0) PurchaseNoAds();
    // A button once pressed has been noticed: it no longer wobbles on later launches.
    if (keys::FeatureBtn0.Get(*prefs) == 1) StopFeatureWobble(0, nullptr);
    if (keys::FeatureBtn2.Get(*prefs) == 1) StopFeatureWobble(2, nullptr);
}

void GameController::ChangeSkin(int skinId) {
    selectedId = skinId;
    if (PrefStore* prefs = scene().prefs(); prefs != nullptr) keys::SelectedSkin.Set(*prefs, selectedId);
}

void GameController::UnlockSkill(int skinId) {
    unlockedSkins.push_back(skinId);
    StoreInts(scene().prefs(), keys::UnlockedSkins, unlockedSkins);
}

void GameController::ChangeColor(int id) {
    if (selectedId < 0) return;
    const auto skin = static_cast<size_t>(selectedId);
    // Every skin that can be selected gets its entry (colour 0) before the list is stored.
    if (skinCustomColorIds.size() <= skin)
        skinCustomColorIds.resize(std::max(skin + 1, static_cast<size_t>(kSkinCount)), 0);
    skinCustomColorIds[skin] = id;
    StoreInts(scene().prefs(), keys::CustomColorIds, skinCustomColorIds);
    if (levelController != nullptr) levelController->ChangeColor();
}

void GameController::StopFeatureWobble(int id, const keys::IntKey* pressed) {
    if (pressed != nullptr)
        if (PrefStore* prefs = scene().prefs(); prefs != nullptr) pressed->Set(*prefs, 1);
    if (id < 0 || static_cast<size_t>(id) >= parts_.featureButtons.size() || parts_.featureButtons[static_cast<size_t>(id)] == nullptr)
        return;
    SceneObject* button = parts_.featureButtons[static_cast<size_t>(id)];
    if (auto* wobble = button->GetComponent<AttentionWobble>(); wobble != nullptr) wobble->SetEnabled(false);
    button->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void GameController::OnButtonSkin() { StopFeatureWobble(0, &keys::FeatureBtn0); }

void GameController::OnButtonChallenge() { StopFeatureWobble(2, &keys::FeatureBtn2); }

void GameController::CheckUnlockFeature(int level) {
    const auto at = std::find(featureUnlockLevels.begin(), featureUnlockLevels.end(), level);
    if (at == featureUnlockLevels.end()) return;
    newFeatureId = static_cast<int>(at - featureUnlockLevels.begin());
    unlockNewFeature = true;
}

void GameController::UnlockNewFeature() {
    if (unlockNewFeature) unlockNewFeature = false;
}

void GameController::ShowFeatureBtn(int, bool) {}

void GameController::ShowButtonUI() {}

void GameController::ShowFeatureFX(int id, bool) {
    if (id < 0 || static_cast<size_t>(id) >= parts_.featureButtons.size() || parts_.featureButtons[static_cast<size_t>(id)] == nullptr)
        return;
    StartCoroutine(FeaturePulse(*this, parts_.featureButtons[static_cast<size_t>(id)]));
}

void GameController::GrantShopCoins() { AddCoin(SkinAdReward(static_cast<int>(unlockedSkins.size()))); }

void GameController::PurchaseNoAds() {
    if (parts_.bannerBackdrop != nullptr) parts_.bannerBackdrop->SetActive(false);
    if (parts_.removeAdsButton != nullptr) parts_.removeAdsButton->SetActive(false);
}

}  // namespace mw
