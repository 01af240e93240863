// The skin shop: coins buy cube skins through a short lottery among the skins not yet owned, owned
// skins are chosen by tapping them, and skins 0-11 offer a row of colour swatches. It slides in over
// whatever opened it (the home screen, the play screen's skin button) and holds play while it is up;
// it cannot close while the lottery runs, and closes back to where it was opened from.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"
#include "screens/SlideMotion.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

namespace mw {

class Text;
class Image;
class Transform;
class SceneObject;
class ScrollView;
class ColorPick;
class CubeSkinItem;
class SkinWallet;
class OpenScreen;

// A picture of a state: its sprite and the colour it is drawn in.
struct ShopPicture {
    std::string sprite;
    glm::vec4 color{1.0f};
};

class PopupCubeSkin : public Behaviour, public PlayContextUser {
public:
    // The first shop created; a second one never replaces it. Cleared when it is destroyed.
    static PopupCubeSkin* Instance;

    Text* coinTxt = nullptr;
    Text* coinRequiredTxt = nullptr;
    Text* coinRewardTxt = nullptr;
    int numCubeSkin = 12;  // the shop sells skin ids 0 ... numCubeSkin - 1
    int coinRequired = 0;
    int coinAdd = 0;
    // The scrolling list of skin entries: child k is the entry of skin id k.
    Transform* content = nullptr;
    ScrollView* list = nullptr;
    std::vector<ColorPick*> colorPicks;
    SceneObject* colorOption = nullptr;
    std::vector<glm::vec4> txtColorStatus;  // the price: [0] cannot buy, [1] can buy
    std::vector<ShopPicture> btnStatus;     // the unlock button
    std::vector<ShopPicture> coinStatus;    // the coin icon beside the price
    Image* btnImg = nullptr;
    // The unlock key's lower edge, drawn `kLipShade` as bright as the key's face.
    Image* btnLip = nullptr;
    static constexpr float kLipShade = 0.75f;
    Image* coinImg = nullptr;
    bool unlocking = false;
    int unlockingId = -1;
    // Scroll speed toward the skin just won, canvas units per second.
    float scrollSpeed = 400.0f;
    // Run when the shop has closed (the home screen comes back when it opened the shop).
    std::function<void()> onClosed;
    // The shop's place among the screens the back key closes: while the lottery runs the key is
    // kept (it closes nothing) instead of being spent on a close that cannot happen.
    OpenScreen* backKey = nullptr;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Slides in, holding play; `closed` runs once the shop has slid away again.
    void Show(std::function<void()> closed = {});
    // Slides out, then Hide(); does nothing while the lottery runs.
    void HideFx();
    void Hide();
    // The price and the advertisement's coins for the skins owned now; labels and buy state.
    void SetCoin();
    // Colours the swatches for the skin in use (nothing for skins above 11).
    void SetColorPick();
    void OnButtonUnlock();
    // The rewarded advertisement: pays coinAdd coins.
    void OnButtonAds();

    bool canBuy() const { return canBuy_; }
    bool scrolling() const { return moving_; }
    // How many highlights the last lottery flashed before the result.
    int lastTicks() const { return lastTicks_; }

private:
    Sequence UnlockEffect();
    void ShowBuyState(bool can);
    // Every skin the shop sells is owned (the puzzle skins are not for sale).
    bool SoldOut(const SkinWallet& w) const;
    SkinWallet* wallet() const;
    void SetUnlocking(bool on);
    std::function<void()> backClose_;

    SlideMotion slide_;
    glm::vec3 target_{0.0f};
    bool moving_ = false;
    bool canBuy_ = false;
    int shownCoin_ = -1;
    int lastTicks_ = 0;
};

}  // namespace mw
