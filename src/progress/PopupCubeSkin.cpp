#include "progress/PopupCubeSkin.h"

#include "board/CubeSkins.h"
#include "board/LevelController.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SoleInstance.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "progress/ColorPick.h"
#include "progress/Data.h"
#include "progress/SkinWallet.h"
#include "store/StoreKeys.h"
#include "screens/OpenScreens.h"
#include "screens/PlayRequests.h"
#include "screens/SoundController.h"
#include "screens/StringFormat.h"
#include "services/PluginController.h"
#include "text/Texts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace mw {

PopupCubeSkin* PopupCubeSkin::Instance = nullptr;

namespace {

constexpr float kTickSeconds = 0.2f;

bool Owns(const std::vector<int>& owned, int id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); }

void Click(const PlayContext& peers) {
    if (SoundController* sound = peers.sound.get()) sound->PlaySoundClick();
}

}  // namespace

bool PopupCubeSkin::SoldOut(const SkinWallet& w) const {
    for (int id = 0; id < numCubeSkin; ++id)
        if (!Owns(w.OwnedSkins(), id)) return false;
    return true;
}

SkinWallet* PopupCubeSkin::wallet() const { return peers().wallet.get(); }

// Sets the lottery lock and takes the back key's close handler away while it is on. The early
// return matters: a second switch-on would move the already emptied handler over the saved one,
// and the back key could not get it back.
void PopupCubeSkin::SetUnlocking(bool on) {
    if (unlocking == on) return;
    unlocking = on;
    if (backKey == nullptr) return;
    if (on) {
        backClose_ = std::move(backKey->close);
        backKey->close = nullptr;
    } else if (backClose_) {
        backKey->close = std::move(backClose_);
        backClose_ = nullptr;
    }
}

void PopupCubeSkin::Awake() {
    ClaimSoleInstance(Instance, *this, "skin shop");
}

void PopupCubeSkin::OnDestroy() {
    ReleaseSoleInstance(Instance, *this);
}

void PopupCubeSkin::Start() {
    const SkinWallet* w = wallet();
    const bool colourable = w != nullptr && w->SkinInUse() <= kLastColouredSkin;
    if (colorOption != nullptr) colorOption->SetActive(colourable);
    if (colourable) SetColorPick();
}

void PopupCubeSkin::OnEnable() { SetCoin(); }

void PopupCubeSkin::OnDisable() {
    // Switched off in any way while the lottery ran (its sequence stopped with it): nothing was paid,
    // and the shop must not stay locked in the lottery.
    SetUnlocking(false);
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::SkinShop);
}

void PopupCubeSkin::Show(std::function<void()> closed) {
    onClosed = std::move(closed);
    if (LevelController* level = peers().level.get()) level->holds.HoldPlay(PlayHold::SkinShop);
    slide_.In(*this);
}

void PopupCubeSkin::HideFx() {
    if (unlocking) return;
    if (!gameObject()->activeInHierarchy()) return;
    Click(peers());
    slide_.Out(*this, [this] { Hide(); });
}

void PopupCubeSkin::Hide() {
    gameObject()->SetActive(false);
    if (onClosed) {
        // The callback is moved out and the member cleared before the call, so a callback that
        // shows the shop again can store a new one without it being wiped here.
        const std::function<void()> closed = std::move(onClosed);
        onClosed = nullptr;
        closed();
    }
}

void PopupCubeSkin::ShowBuyState(bool can) {
    canBuy_ = can;
    const size_t k = can ? 1 : 0;
    if (coinRequiredTxt != nullptr && k < txtColorStatus.size() && coinRequiredTxt->color != txtColorStatus[k])
        coinRequiredTxt->color = txtColorStatus[k];
    auto show = [k](Image* image, const std::vector<ShopPicture>& pictures) {
        if (image == nullptr || k >= pictures.size()) return;
        if (image->sprite != pictures[k].sprite) image->sprite = pictures[k].sprite;
        if (image->color != pictures[k].color) image->color = pictures[k].color;
    };
    show(btnImg, btnStatus);
    show(coinImg, coinStatus);
    // The key's lower edge follows its face, so a key that cannot be pressed is grey all over.
    if (btnLip != nullptr && btnImg != nullptr) {
        const glm::vec4 lip{glm::vec3(btnImg->color) * kLipShade, btnImg->color.a};
        if (btnLip->color != lip) btnLip->color = lip;
    }
}

void PopupCubeSkin::SetCoin() {
    const SkinWallet* w = wallet();
    const int owned = w != nullptr ? ShopSkinsOwned(w->OwnedSkins()) : 0;
    const int coin = w != nullptr ? w->Coins() : 0;
    coinRequired = SkinPrice(owned);
    coinAdd = SkinAdReward(owned);
    // The decimal mark is the language's ("114,6K" in French).
    const std::string mark = Texts::Of(scene()).decimalMark();
    if (coinRequiredTxt != nullptr) coinRequiredTxt->text = StringFormat::MoneyFormat(coinRequired, mark);
    if (coinRewardTxt != nullptr) coinRewardTxt->text = "+" + StringFormat::MoneyFormat(coinAdd, mark);
    if (coinTxt != nullptr) coinTxt->text = StringFormat::MoneyFormat(coin, mark);
    shownCoin_ = coin;
    ShowBuyState(coin >= coinRequired);
}

void PopupCubeSkin::SetColorPick() {
    const SkinWallet* w = wallet();
    const Data* data = peers().data.get();
    if (w == nullptr || data == nullptr) return;
    const int skin = w->SkinInUse();
    if (skin < 0 || skin > kLastColouredSkin || static_cast<size_t>(skin) >= data->skinColorCollections.size()) return;
    const std::vector<glm::vec4>& colours = data->skinColorCollections[static_cast<size_t>(skin)].colors;
    for (size_t i = 0; i < colorPicks.size(); ++i)
        if (colorPicks[i] != nullptr && colorPicks[i]->colorImg != nullptr && i < colours.size())
            colorPicks[i]->colorImg->color = colours[i];
}

void PopupCubeSkin::Update() {
    const SkinWallet* w = wallet();
    if (w == nullptr) return;
    const int coin = w->Coins();
    if (coin != shownCoin_) {
        // A balance that changed while the shop is open (an advertisement's coins) also changes
        // whether the next unlock can be bought.
        if (coinTxt != nullptr) coinTxt->text = StringFormat::MoneyFormat(coin, Texts::Of(scene()).decimalMark());
        shownCoin_ = coin;
        ShowBuyState(coin >= coinRequired);
    }
    if (moving_ && list != nullptr) {
        const float y = list->offset().y;
        const float step = scrollSpeed * time().deltaTime;
        const float next = std::abs(target_.y - y) <= step ? target_.y : y + std::copysign(step, target_.y - y);
        list->SetOffset({list->offset().x, next});
        if (next == target_.y || list->offset().y != next) moving_ = false;
    }
    if (colorOption != nullptr) colorOption->SetActive(w->SkinInUse() <= kLastColouredSkin && w->SkinInUse() >= 0);
    if (SoldOut(*w)) {
        if (btnImg != nullptr)
            if (Button* button = btnImg->gameObject()->GetComponent<Button>(); button != nullptr) button->interactable = false;
        if (canBuy_ || (coinRequiredTxt != nullptr && !txtColorStatus.empty() && coinRequiredTxt->color != txtColorStatus[0]))
            ShowBuyState(false);
    }
}

void PopupCubeSkin::OnButtonUnlock() {
    // The lottery sets `unlocking` in its first step, inside StartCoroutine: a second press finds it.
    if (unlocking) return;
    Click(peers());
    StartCoroutine(UnlockEffect());
}

void PopupCubeSkin::OnButtonAds() {
    Click(peers());
    // Pays the coins its label promises (its own reward id; id 0 stays the hint refill).
    if (PluginController* ads = peers().ads.get()) ads->ShowRewardedVideo(VideoReward::ShopCoins);
}

Sequence PopupCubeSkin::UnlockEffect() {
    unlockingId = -1;
    SkinWallet* w = wallet();
    if (w == nullptr || w->Coins() < coinRequired) {
        co_return;
    }
    SetUnlocking(true);
    std::vector<int> available;
    for (int id = 0; id < numCubeSkin; ++id)
        if (!Owns(w->OwnedSkins(), id)) available.push_back(id);
    if (available.empty()) {
        SetUnlocking(false);
        co_return;
    }
    const int count = static_cast<int>(available.size());
    lastTicks_ = count > 9 ? 4 : count / 2;
    for (int t = 0; t < lastTicks_; ++t) {
        unlockingId = available[static_cast<size_t>(scene().random().Range(count))];
        co_await Wait(kTickSeconds);
    }
    w = wallet();
    if (w == nullptr) {
        SetUnlocking(false);
        co_return;
    }
    // The win, the payment, the first-unlock flag and the skin put to use are one write: a game
    // ended at this moment keeps all of them or none.
    PrefStore* prefs = scene().prefs();
    std::optional<PrefStore::Transaction> transaction;
    if (prefs != nullptr) transaction.emplace(*prefs);
    const Data* data = peers().data.get();
    const bool first = prefs == nullptr || keys::FirstUnlockSkin.Get(*prefs) == 0;
    int skin = 0;
    if (first && data != nullptr && Owns(available, data->firstSkin))
        skin = data->firstSkin;
    else
        skin = available[static_cast<size_t>(scene().random().Range(count))];
    if (prefs != nullptr) keys::FirstUnlockSkin.Set(*prefs, 1);
    unlockingId = skin;
    w->UnlockSkin(skin);
    w->AddCoin(-coinRequired);
    SetCoin();
    // Scroll so that the entry won stands in the middle of the list's view.
    if (list != nullptr && content != nullptr && skin < content->childCount()) {
        const RectTransform* view = list->viewport();
        const float rowY = -content->GetChild(skin)->localPosition().y;
        const float half = view != nullptr ? view->rect().height * 0.5f : 0.0f;
        target_ = {list->offset().x, std::clamp(rowY - half, 0.0f, list->maxOffset().y), 0.0f};
        moving_ = true;
    }
    SetUnlocking(false);
    w->ChangeSkin(skin);
    SetColorPick();
    if (transaction) transaction->Commit();
}

}  // namespace mw
