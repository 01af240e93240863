// TrayFlow: a tapped cube into the tray, a triple's match and combo, the hint's crush, the continue.
#include "play/TrayFlow.h"

#include "board/LevelController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/Block.h"
#include "play/PlayClock.h"
#include "play/PlayScreenParts.h"
#include "play/ScreenRouter.h"
#include "play/Wallet.h"
#include "screens/SettingController.h"
#include "services/PlayContext.h"
#include "screens/SoundController.h"
#include "store/StoredLimits.h"

#include <algorithm>
#include <charconv>

namespace mw {

namespace {
// The combo panel: the label's parent, shown and hidden whole.
SceneObject* ComboPanel(const PlayScreenParts& parts) {
    Text* label = parts.comboLabel;
    Transform* parent = label != nullptr ? label->transform()->parent() : nullptr;
    return parent != nullptr ? parent->gameObject() : nullptr;
}
}  // namespace

TrayFlow::TrayFlow(Behaviour& host, Wallet& wallet, PlayClock& clock, const PlayScreenParts& parts,
                   ScreenRouter& screens, LevelController* const& level, const PlayContext* const& context)
    : host_(host), wallet_(wallet), clock_(clock), parts_(parts), screens_(screens), level_(level), context_(context) {}

bool TrayFlow::Select(Block* block) {
    // A full tray stops play through the continue popup; in endless mode taps stay open, so the
    // refusal has to live here too.
    if (block == nullptr || tray_.full()) return false;
    // Only a cube that still stands in its cell can be taken: one already in the tray, flying to
    // complete a triple or shrinking under a hint would land in the tray with no partner to meet.
    if (block->PositionSelect >= 0 || block->claimed()) return false;
    // Nor one still flying in onto a new board.
    if (!block->canInteract) return false;
    LevelController* level = level_;
    if (level != nullptr && (block->id < 0 || static_cast<size_t>(block->id) >= level->blocks.size() ||
                             level->blocks[static_cast<size_t>(block->id)] != block->Value))
        return false;
    SettingController* settings = context_ != nullptr ? context_->settings.get() : nullptr;
    if (settings != nullptr) settings->Haptic();
    if (level != nullptr) level->blocks[static_cast<size_t>(block->id)] = -1;
    if (SoundController* sound = context_ != nullptr ? context_->sound.get() : nullptr; sound != nullptr)
        sound->PlaySoundClickBlock();

    if (tray_.Add(block) == Tray::Placed::Triple) CountMatch();
    if (tray_.full()) {
        ShowContinue();
    } else if (level != nullptr) {
        level->SaveCurrentLevel();
    }
    return true;
}

bool TrayFlow::Hint() {
    LevelController* level = level_;
    if (level == nullptr) return false;
    const std::vector<Block*> group = tray_.FirstGroup();
    // The board answers with its cubes; every one of them is play's Block.
    std::vector<Block*> triple;
    for (Cube* cube : level->GetAHint({group.begin(), group.end()}))
        if (auto* block = dynamic_cast<Block*>(cube)) triple.push_back(block);
    // Too few cubes of the value are left: nothing is crushed and the booster is kept.
    if (triple.size() < 3) return false;
    tray_.Remove(group);
    tray_.ResetPositionSelect(Tray::kSelectFlight);
    CrushGroup(triple);
    return true;
}

bool TrayFlow::SendBackLast() {
    if (tray_.empty()) return false;
    LevelController* level = level_;
    Block* cube = tray_.TakeLastSelected();
    if (level != nullptr && cube->id >= 0 && static_cast<size_t>(cube->id) < level->blocks.size())
        level->blocks[static_cast<size_t>(cube->id)] = cube->Value;
    cube->MoveTo3();
    if (level != nullptr) level->SaveCurrentLevel();
    return true;
}

void TrayFlow::CrushGroup(const std::vector<Block*>& cubes) {
    LevelController* level = level_;
    const glm::vec3 s = parts_.starTarget != nullptr ? parts_.starTarget->position() : glm::vec3(0);
    for (size_t i = 0; i < cubes.size(); ++i) {
        Block* cube = cubes[i];
        if (cube->id >= 0 && static_cast<size_t>(cube->id) < level->blocks.size() && cube->PositionSelect < 0)
            level->blocks[static_cast<size_t>(cube->id)] = -1;
        cube->Remove();
        if (SceneObject* star = i < parts_.crushStars.size() ? parts_.crushStars[i] : nullptr; star != nullptr) {
            const glm::vec3 at = cube->transform()->position();
            star->transform()->SetPosition(at);
            host_.scene().tweens().Move(star, {s.x, s.y, at.z}, 0.8f).SetEase(Ease::Linear);
        }
    }
    CountMatch();
    level->SaveCurrentLevel();
}

void TrayFlow::CountMatch() {
    combo_ = AddToCount(combo_, 1);
    ShowCombo();
    comboTime_ = 0;
    comboWindow_ = std::max(kComboWindowFloor, comboWindow_ - kComboWindowStep);
    wallet_.AddStars(combo_);
    parts_.ShowStars(wallet_.stars());
}

void TrayFlow::ShowContinue() {
    // The lost attempt is held until the continue popup carries out its outcome.
    if (LevelController* level = level_; level != nullptr) level->holds.HoldPlay(PlayHold::ContinuePopup);
    screens_.OpenContinueOffer();
}

void TrayFlow::SaveLife() {
    // The attempt goes on: the continue's hold goes (the popup, if any, has closed).
    if (LevelController* level = level_; level != nullptr) level->holds.ReleasePlay(PlayHold::ContinuePopup);
    ContinueLevel();
}

void TrayFlow::ContinueLevel() {
    // One transaction: the minute, the emptied tray and whatever the caller paid (it may hold an
    // outer transaction) reach the store together or not at all.
    Wallet::Change change(wallet_);
    clock_.GiveBack(kContinueSeconds);
    while (!tray_.empty()) {
        if (Hint()) continue;
        // The board has no partners left for the first group: it goes anyway, so that the tray
        // empties and the continue is worth its price.
        const std::vector<Block*> group = tray_.FirstGroup();
        tray_.Remove(group);
        tray_.ResetPositionSelect(Tray::kSelectFlight);
        CrushGroup(group);
    }
    // The clock's minute is stored even when the tray was empty (the time ran out).
    if (LevelController* level = level_; level != nullptr) level->SaveCurrentLevel();
    if (!change.Commit()) Log::Error("the continue could not be stored");
}

void TrayFlow::RunCombo(float dt) {
    if (combo_ >= 1) {
        comboTime_ += dt;
        if (comboTime_ >= comboWindow_) combo_ = 0;
        if (parts_.comboTimer != nullptr) {
            parts_.comboTimer->fillAmount = 1.0f - comboTime_ / comboWindow_;
            // The bar empties all the while: drawn 30 times a second at least.
            host_.scene().WantFrameWithin(1.0 / 30.0);
        }
    } else {
        if (parts_.comboTimer != nullptr) parts_.comboTimer->fillAmount = 0;
        comboWindow_ = std::max(kComboWindowRest, comboWindow_);
        if (SceneObject* panel = ComboPanel(parts_); panel != nullptr) panel->SetActive(false);
    }
}

void TrayFlow::RestoreCombo(int combo, float time, float window) {
    combo_ = combo;
    comboTime_ = time;
    comboWindow_ = window;
}

void TrayFlow::ShowCombo() {
    SceneObject* panel = ComboPanel(parts_);
    if (combo_ == 1) {
        if (panel != nullptr) panel->SetActive(false);
        return;
    }
    if (panel != nullptr) panel->SetActive(true);
    FadeInFlash();
    PopLabel();
    BandColour();
    if (Text* label = parts_.comboLabel; label != nullptr) {
        // Formatted in place: "X" + std::to_string(...) trips a false -Wrestrict of GCC 12 at -O2.
        char text[16] = {'X'};
        const char* end = std::to_chars(text + 1, text + sizeof text, combo_).ptr;
        label->text.assign(text, static_cast<size_t>(end - text));
    }
}

void TrayFlow::FadeInFlash() {
    host_.scene().tweens().Value(host_.gameObject(), 0.0f, 1.0f, 0.2f).SetEase(Ease::Linear)
        .OnUpdate([this](float v) {
            if (parts_.comboFlash != nullptr) parts_.comboFlash->color.a = v;
        })
        .OnComplete([this] { FadeOutFlash(); });
}

void TrayFlow::FadeOutFlash() {
    host_.scene().tweens().Value(host_.gameObject(), 1.0f, 0.0f, 0.2f).SetDelay(0.1f).SetEase(Ease::Linear)
        .OnUpdate([this](float v) {
            if (parts_.comboFlash != nullptr) parts_.comboFlash->color.a = v;
        });
}

void TrayFlow::PopLabel() {
    if (parts_.comboLabel == nullptr) return;
    host_.scene().tweens().Scale(parts_.comboLabel->gameObject(), glm::vec3(1.5f), 0.2f).SetEase(Ease::Linear)
        .OnComplete([this] {
            if (parts_.comboLabel == nullptr) return;
            host_.scene().tweens().Scale(parts_.comboLabel->gameObject(), glm::vec3(1.0f), 0.2f).SetEase(Ease::Linear);
        });
}

void TrayFlow::BandColour() {
    if (parts_.comboLabel == nullptr || comboColours_.empty()) return;
    colourFrom_ = parts_.comboLabel->color;
    const int band = std::clamp((combo_ - 1) / 3, 0, 4);
    colourTo_ = comboColours_[std::min(static_cast<size_t>(band), comboColours_.size() - 1)];
    if (colourFrom_ == colourTo_) return;
    host_.scene().tweens().Value(host_.gameObject(), 0.0f, 1.0f, 0.3f).SetEase(Ease::Linear)
        .OnUpdate([this](float v) {
            if (parts_.comboLabel == nullptr) return;
            const float t = std::clamp(v, 0.0f, 1.0f);
            parts_.comboLabel->color = colourFrom_ + (colourTo_ - colourFrom_) * t;
        });
}

const Cube* TrayFlow::TrayCube(std::size_t slot) const {
    const std::vector<Block*>& cubes = tray_.ListSelect();
    return slot < cubes.size() ? cubes[slot] : nullptr;
}

bool TrayFlow::PlaceInTray(Cube* cube, std::size_t slot) {
    // Every cube of the pool is play's Block (the scene makes them); anything else is refused.
    Block* block = dynamic_cast<Block*>(cube);
    if (block == nullptr || !tray_.PlaceRestored(block, slot)) return false;
    // A game ended under the continue offer left its tray full: the offer comes back with it.
    if (tray_.full()) ShowContinue();
    return true;
}

}  // namespace mw
