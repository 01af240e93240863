// The cube skins as content: the skin list (content/Skins/Skins.txt) gives the first skin the shop
// grants and each skin's colours; the pictures are named in board/CubeSkins.h.
#pragma once

#include "progress/ColorCollection.h"

#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Data;
class Scene;

struct SkinCatalogue {
    int firstSkin = 0;
    std::vector<std::string> names;            // by skin id
    std::vector<ColorCollection> collections;  // by skin id; empty for skins drawn white
    // A line that cannot be read ("" when all were read).
    std::string error;

    static SkinCatalogue Parse(std::string_view text);
};

// Reads the skin list into the progress store's scene tables (its colour collections and first
// skin); a list that is missing or broken is logged and leaves them as they are.
void LoadSkinCatalogue(Scene& scene, Data& data);

}  // namespace mw
