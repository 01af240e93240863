#include "progress/ColorPick.h"

#include "board/CubeSkins.h"
#include "platform/core/SceneObject.h"
#include "progress/SkinWallet.h"
#include "screens/SoundController.h"

namespace mw {

void ColorPick::Update() {
    const SkinWallet* wallet = peers().wallet.get();
    if (wallet == nullptr || selected == nullptr) return;
    const int skin = wallet->SkinInUse();
    const std::vector<int>& chosen = wallet->SkinColours();
    const int colour = skin >= 0 && static_cast<size_t>(skin) < chosen.size() ? chosen[static_cast<size_t>(skin)] : 0;
    selected->SetActive(skin >= 0 && skin <= kLastColouredSkin && colour == id);
}

void ColorPick::OnButtonSelect() {
    SkinWallet* wallet = peers().wallet.get();
    if (wallet == nullptr) return;
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
    wallet->ChangeColor(id);
}

}  // namespace mw
