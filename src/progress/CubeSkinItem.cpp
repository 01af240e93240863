#include "progress/CubeSkinItem.h"

#include "board/CubeSkins.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "progress/Data.h"
#include "progress/PopupCubeSkin.h"
#include "progress/SkinWallet.h"
#include "screens/SoundController.h"

#include <algorithm>

namespace mw {

namespace {

void Show(SceneObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}

// The colour a skin's cubes wear: the colour chosen for it (the first while the choice is "mixed"),
// white for the skins that take no colour.
glm::vec4 SkinTint(int skin, const SkinWallet& wallet, const Data* data) {
    if (skin < 0 || skin > kLastColouredSkin || data == nullptr ||
        static_cast<size_t>(skin) >= data->skinColorCollections.size())
        return glm::vec4(1.0f);
    const std::vector<glm::vec4>& colours = data->skinColorCollections[static_cast<size_t>(skin)].colors;
    const std::vector<int>& chosen = wallet.SkinColours();
    int k = static_cast<size_t>(skin) < chosen.size() ? chosen[static_cast<size_t>(skin)] : 0;
    if (k < 0 || k > 3) k = 0;
    return static_cast<size_t>(k) < colours.size() ? colours[static_cast<size_t>(k)] : glm::vec4(1.0f);
}

}  // namespace

void CubeSkinItem::Update() {
    const SkinWallet* wallet = peers().wallet.get();
    if (wallet == nullptr) return;
    Show(selected, id == wallet->SkinInUse());
    if (!unlocked_) {
        const std::vector<int>& owned = wallet->OwnedSkins();
        if (std::find(owned.begin(), owned.end(), id) != owned.end()) SetUnlock();
    }
    const PopupCubeSkin* shop = peers().shop.get();
    Show(unlockingHighlight, shop != nullptr && shop->unlocking && shop->unlockingId == id);
    const glm::vec4 tint = SkinTint(id, *wallet, peers().data.get());
    if (preview != nullptr && tint != tint_) {
        tint_ = tint;
        preview->color = tint;
    }
}

void CubeSkinItem::SetUnlock() {
    unlocked_ = true;
    Show(lockImg, false);
}

void CubeSkinItem::OnButtonSelected() {
    SkinWallet* wallet = peers().wallet.get();
    if (!unlocked_ || wallet == nullptr || id == wallet->SkinInUse()) return;
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
    wallet->ChangeSkin(id);
    // The swatches follow the skin now in use.
    if (PopupCubeSkin* shop = peers().shop.get()) shop->SetColorPick();
}

}  // namespace mw
