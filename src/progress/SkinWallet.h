// SkinWallet: what the skin shop reads of the player's coins and skins and the operations through
// which it changes them. The gameplay controller keeps them and implements this; the play scene's
// context hands it to the shop (PlayContext::wallet). With none (a shop on its own in a test) the
// shop shows nothing owned.
#pragma once

#include <vector>

namespace mw {

class SkinWallet {
public:
    virtual int Coins() const = 0;
    // Owned skin ids in unlock order (a repeat is kept).
    virtual const std::vector<int>& OwnedSkins() const = 0;
    virtual int SkinInUse() const = 0;
    // The colour index chosen for each skin, by skin id (may be shorter than the skin count).
    virtual const std::vector<int>& SkinColours() const = 0;

    virtual void UnlockSkin(int skinId) = 0;
    // Adds (or, negative, pays) coins and stores the balance.
    virtual void AddCoin(int coinAdd) = 0;
    virtual void ChangeSkin(int skinId) = 0;
    virtual void ChangeColor(int id) = 0;

protected:
    ~SkinWallet() = default;
};

}  // namespace mw
