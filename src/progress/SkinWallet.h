// SkinWallet: what the skin shop reads of the player's coins and skins and the operations through
// which it changes them. The gameplay controller keeps them and implements this; it is the current
// wallet while it lives. With none (a shop on its own in a test) the shop shows nothing owned.
#pragma once

#include "platform/core/Handle.h"

#include <vector>

namespace mw {

class SkinWallet {
public:
    // Null with none, or once it is destroyed.
    static inline Handle<SkinWallet> current;

    virtual int Coins() const = 0;
    // Owned skin ids in unlock order (a repeat is kept).
    virtual const std::vector<int>& OwnedSkins() const = 0;
    virtual int SkinInUse() const = 0;
    // The colour index chosen for each skin, by skin id (may be shorter than the skin count).
    virtual const std::vector<int>& SkinColours() const = 0;

    virtual void UnlockSkill(int skinId) = 0;
    // Adds (or, negative, pays) coins and stores the balance.
    virtual void AddCoin(int coinAdd) = 0;
    virtual void ChangeSkin(int skinId) = 0;
    virtual void ChangeColor(int id) = 0;

protected:
    ~SkinWallet() = default;
};

}  // namespace mw
