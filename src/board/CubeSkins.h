// The cube skins every layer shares: how many there are, which wear the player's colour, and the
// resource names of their pictures (made by tools/skins into content/Skins).
#pragma once

#include <cmath>
#include <string>

namespace mw {

inline constexpr int kSkinCount = 14;
// Skins 0 to 11 are sold in the shop and wear a custom colour; the others are puzzle rewards, drawn
// white.
inline constexpr int kLastColouredSkin = 11;

inline bool IsSkin(int skin) { return skin >= 0 && skin < kSkinCount; }
inline bool IsShopSkin(int skin) { return skin >= 0 && skin <= kLastColouredSkin; }

// How many of the skins in `owned` the shop sells: the puzzle skins the collection grants neither
// raise the shop's price nor count toward its stock being sold out.
template <typename Ids>
int ShopSkinsOwned(const Ids& owned) {
    int n = 0;
    bool seen[kLastColouredSkin + 1] = {};
    for (const int id : owned)
        if (IsShopSkin(id) && !seen[id]) {
            seen[id] = true;
            ++n;
        }
    return n;
}
// The face texture the cube shader lays over a cube, and the shop's picture of the skin.
inline std::string SkinFaceTexture(int skin) { return "Skins/Skin" + std::to_string(skin); }
inline std::string SkinPreview(int skin) { return "Skins/Preview" + std::to_string(skin); }

// The shop's price of the next unlock with `owned` shop skins owned, and the coins its
// advertisement pays: n squared and 2 to the n - 1, each truncated toward zero (so 2^-1 counts 0).
inline int SkinPrice(int owned) {
    const double n = owned;
    return (static_cast<int>(std::trunc(n * n)) + static_cast<int>(std::trunc(std::pow(2.0, n - 1.0)))) * 100 + 100;
}
inline int SkinAdReward(int owned) {
    const double n = owned;
    return static_cast<int>(std::trunc(n * n)) * 25 + 150;
}

}  // namespace mw
