// The fourteen cube skins: each a material of the cube body around the item picture (its colours,
// its pattern, its edge and its gloss) painted from code, and the colours the shop offers for it.
// Skins 0-11 are sold in the shop; the player's colour multiplies the material (a white colour
// shows it as painted, a tint varies it: a darker wood, a bluer steel), and under the picture the
// material turns into a pale label of itself so that every picture reads on it. 12 and 13 are the
// puzzle rewards, drawn in their own colours. A gloss of 0.85 and more (metal, glass, jelly, gold)
// also mirrors the cube shader's surroundings.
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
