// The recipes of the shape catalogue: families of primitives and their combinations, each with
// its variants (sizes, orientations, hollow or solid, holes), already fitted to the game's rules.
#pragma once

#include "Voxels.h"

#include <string>
#include <vector>

namespace mw::shapes {

struct ShapeRecipe {
    std::string name;  // family and variant, for the README and for reading the catalogue
    Voxels voxels;
};

// Every recipe of every family, fitted and with duplicates removed, in family order.
std::vector<ShapeRecipe> AllRecipes();

}  // namespace mw::shapes
