// The fourteen cube skins: each a look of the cube body around the item picture (its material, its
// pattern and its edge) painted from code, and the colours the shop offers for it. Skins 0-11 are
// sold in the shop and tinted by the player's colour (their face texture is mostly light so that a
// colour shows as itself); 12 and 13 are the puzzle rewards, drawn untinted in their own colours.
#pragma once

#include "Paint.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mw::skins {

inline constexpr int kSkinCount = 14;
inline constexpr int kShopSkins = 12;
// The skin the first unlock in the shop grants.
inline constexpr int kFirstSkin = 3;

struct Colour {
    std::uint8_t r = 255, g = 255, b = 255;
};

struct SkinRecipe {
    const char* name;
    std::vector<Colour> colours;  // the shop's swatches; empty for the puzzle skins
    Rgba (*paint)(double u, double v);
};

const std::array<SkinRecipe, kSkinCount>& Recipes();

// The face texture of a skin, painted texel by texel at texel centres.
Canvas PaintFace(const SkinRecipe& recipe);

}  // namespace mw::skins
