// GameController: the combo panel's flash, pop and colour, and the explosion pool.
#include "play/GameController.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace mw {

void GameController::SetTextCombo() {
    SceneObject* panel =
        parts_.comboLabel != nullptr && parts_.comboLabel->transform()->parent() != nullptr ? parts_.comboLabel->transform()->parent()->gameObject() : nullptr;
    if (Combo == 1) {
        if (panel != nullptr) panel->SetActive(false);
        return;
    }
    if (panel != nullptr) panel->SetActive(true);
    FadeInFxCombo();
    EffectScaleCombo1();
    ChangeColorFx();
    if (parts_.comboLabel != nullptr) {
        // Formatted in place: "X" + std::to_string(...) trips a false -Wrestrict of GCC 12 at -O2.
        char label[16] = {'X'};
        const char* end = std::to_chars(label + 1, label + sizeof label, Combo).ptr;
        parts_.comboLabel->text.assign(label, static_cast<size_t>(end - label));
    }
}

// The flash rises for 0.2 s, then its completion starts the fade-out, which waits 0.1 s and falls
// for 0.2 s: about half a second in all.
void GameController::FadeInFxCombo() {
    scene().tweens().Value(gameObject(), 0.0f, 1.0f, 0.2f).SetEase(Ease::Linear)
        .OnUpdate([this](float v) { ChangeAlpha(v); })
        .OnComplete([this] { FadeOutFxCombo(); });
}

void GameController::FadeOutFxCombo() {
    scene().tweens().Value(gameObject(), 1.0f, 0.0f, 0.2f).SetDelay(0.1f).SetEase(Ease::Linear)
        .OnUpdate([this](float v) { ChangeAlpha(v); });
}

void GameController::ChangeAlpha(float a) {
    if (parts_.comboFlash != nullptr) parts_.comboFlash->color.a = a;
}

void GameController::EffectScaleCombo1() {
    if (parts_.comboLabel == nullptr) return;
    scene().tweens().Scale(parts_.comboLabel->gameObject(), glm::vec3(1.5f), 0.2f).SetEase(Ease::Linear)
        .OnComplete([this] { EffectScaleCombo2(); });
}

void GameController::EffectScaleCombo2() {
    if (parts_.comboLabel == nullptr) return;
    scene().tweens().Scale(parts_.comboLabel->gameObject(), glm::vec3(1.0f), 0.2f).SetEase(Ease::Linear);
}

void GameController::ChangeColorFx() {
    if (parts_.comboLabel == nullptr || ListColorCombo.empty()) return;
    ColorStart = parts_.comboLabel->color;
    const int band = std::clamp((Combo - 1) / 3, 0, 4);
    ColorEnd = ListColorCombo[std::min(static_cast<size_t>(band), ListColorCombo.size() - 1)];
    if (ColorStart == ColorEnd) return;
    scene().tweens().Value(gameObject(), 0.0f, 1.0f, 0.3f).SetEase(Ease::Linear)
        .OnUpdate([this](float v) { ChangeColorTextFx(v); });
}

void GameController::ChangeColorTextFx(float i) {
    if (parts_.comboLabel == nullptr) return;
    const float t = std::clamp(i, 0.0f, 1.0f);
    parts_.comboLabel->color = ColorStart + (ColorEnd - ColorStart) * t;
}

SceneObject* GameController::GetAEffectExplore() {
    for (SceneObject* fx : PoolEffectExplore) {
        if (!fx->activeInHierarchy()) {
            fx->SetActive(true);
            return fx;
        }
    }
    if (!parts_.makeExplosion) return nullptr;
    SceneObject* fx = parts_.makeExplosion(parts_.explosionParent);
    if (fx == nullptr) return nullptr;
    PoolEffectExplore.push_back(fx);
    fx->SetActive(true);
    return fx;
}

}  // namespace mw
