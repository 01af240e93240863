// The recipe of the cube items: which emoji each item shows, and which items form each item set.
#pragma once

#include <string_view>
#include <vector>

namespace mw::pictures {

struct RecipeItem {
    std::string_view icon_name;  // lowercase ascii; also the picture's file name
    char32_t codepoint;          // one emoji codepoint of the font
};

struct RecipeSet {
    int id;
    std::string_view name;
    std::vector<std::string_view> items;  // icon names
};

// Items in file order: an item's value is its 1-based position here.
const std::vector<RecipeItem>& RecipeItems();
// Sets in file order. Their ids, names and sizes are relied on by the shape generator.
const std::vector<RecipeSet>& RecipeSets();
// Groups of pictures a player can mistake for one another at play size (by shape, or by colour under
// colour-blindness), whatever the measured check says. The level generator keeps each group off one
// board until the levels that use look-alikes on purpose.
const std::vector<std::vector<std::string_view>>& RecipeLookAlikes();
// The red pictures. With deuteranopia every red leans to one olive, so they must stay apart by
// lightness or outline as well: the picture check holds every pair of them to its look-alike rule
// whether or not they can share a board.
const std::vector<std::string_view>& RecipeReds();

}  // namespace mw::pictures
