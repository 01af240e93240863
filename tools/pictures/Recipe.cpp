// The cube item recipe. Pictures within a set differ in outline and main colour so that a player
// can tell them apart on a small cube face (no two round orange fruits, no two similar faces).
// Items are listed set by set; new items go at the end so the values already shipped keep their pictures.
#include "Recipe.h"

namespace mw::pictures {

const std::vector<RecipeItem>& RecipeItems() {
    static const std::vector<RecipeItem> items = {
        // fruit
        {"strawberry", 0x1F353}, {"banana", 0x1F34C}, {"grapes", 0x1F347}, {"watermelon", 0x1F349},
        {"tangerine", 0x1F34A}, {"kiwi", 0x1F95D}, {"coconut", 0x1F965}, {"pineapple", 0x1F34D},
        {"blueberries", 0x1FAD0}, {"avocado", 0x1F951},
        // animals
        {"elephant", 0x1F418}, {"giraffe", 0x1F992}, {"pig", 0x1F437}, {"frog", 0x1F438},
        {"panda", 0x1F43C}, {"fox", 0x1F98A}, {"bird", 0x1F426}, {"ladybug", 0x1F41E},
        {"monkey", 0x1F412}, {"peacock", 0x1F99A}, {"bat", 0x1F987}, {"chick", 0x1F424},
        // sweets
        {"lollipop", 0x1F36D}, {"candy", 0x1F36C}, {"cupcake", 0x1F9C1}, {"cookie", 0x1F36A},
        {"soft_ice_cream", 0x1F366}, {"chocolate_bar", 0x1F36B}, {"doughnut", 0x1F369}, {"dango", 0x1F361},
        {"popcorn", 0x1F37F}, {"shortcake", 0x1F370},
        // toys
        {"teddy_bear", 0x1F9F8}, {"kite", 0x1FA81}, {"balloon", 0x1F388}, {"jigsaw", 0x1F9E9},
        {"game_die", 0x1F3B2}, {"robot", 0x1F916}, {"gift", 0x1F381}, {"pool_ball", 0x1F3B1},
        // nature
        {"sunflower", 0x1F33B}, {"cactus", 0x1F335}, {"mushroom", 0x1F344}, {"cherry_blossom", 0x1F338},
        {"snowflake", 0x2744}, {"rainbow", 0x1F308}, {"fire", 0x1F525}, {"rock", 0x1FAA8},
        {"log", 0x1FAB5}, {"droplet", 0x1F4A7},
        // vehicles
        {"car", 0x1F697}, {"taxi", 0x1F695}, {"tractor", 0x1F69C}, {"airplane", 0x2708},
        {"locomotive", 0x1F682}, {"flying_saucer", 0x1F6F8}, {"ship", 0x1F6A2}, {"canoe", 0x1F6F6},
        // sea
        {"dolphin", 0x1F42C}, {"crab", 0x1F980}, {"tropical_fish", 0x1F420}, {"shark", 0x1F988},
        {"coral", 0x1FAB8}, {"squid", 0x1F991}, {"turtle", 0x1F422}, {"anchor", 0x2693},
        // food
        {"pizza", 0x1F355}, {"hamburger", 0x1F354}, {"carrot", 0x1F955}, {"broccoli", 0x1F966},
        {"eggplant", 0x1F346}, {"rice_ball", 0x1F359}, {"cheese", 0x1F9C0}, {"milk", 0x1F95B},
        {"poultry_leg", 0x1F357}, {"sushi", 0x1F363},
        // sports
        {"soccer_ball", 0x26BD}, {"basketball", 0x1F3C0}, {"trophy", 0x1F3C6}, {"boxing_glove", 0x1F94A},
        {"golf", 0x26F3}, {"curling_stone", 0x1F94C}, {"roller_skate", 0x1F6FC}, {"skateboard", 0x1F6F9},
        // objects
        {"magnet", 0x1F9F2}, {"umbrella", 0x2602}, {"alarm_clock", 0x23F0}, {"top_hat", 0x1F3A9},
        {"gem", 0x1F48E}, {"basket", 0x1F9FA}, {"yarn", 0x1F9F6}, {"battery", 0x1F50B},
        {"radio", 0x1F4FB}, {"hammer", 0x1F528},
    };
    return items;
}

const std::vector<std::vector<std::string_view>>& RecipeLookAlikes() {
    static const std::vector<std::vector<std::string_view>> groups = {
        {"dolphin", "shark"},
        {"blueberries", "grapes"},
        {"kiwi", "avocado"},
        {"cupcake", "shortcake", "soft_ice_cream"},
        {"candy", "lollipop"},
        {"cookie", "doughnut"},
        {"car", "taxi", "tractor"},
        {"tangerine", "basketball"},
        {"soccer_ball", "pool_ball"},
        // The nearest two reds with deuteranopia (colour distance 15.4, just over the check's 15).
        {"strawberry", "crab"},
    };
    return groups;
}

const std::vector<std::string_view>& RecipeReds() {
    static const std::vector<std::string_view> reds = {"strawberry", "watermelon", "crab",   "mushroom",
                                                        "fire",       "boxing_glove", "magnet", "ladybug"};
    return reds;
}

const std::vector<RecipeSet>& RecipeSets() {
    static const std::vector<RecipeSet> sets = {
        {1, "fruit", {"strawberry", "banana", "grapes", "watermelon", "tangerine", "kiwi", "coconut",
                      "pineapple", "blueberries", "avocado"}},
        {2, "animals", {"elephant", "giraffe", "pig", "frog", "panda", "fox", "bird", "ladybug", "monkey",
                        "peacock", "bat", "chick"}},
        {3, "sweets", {"lollipop", "candy", "cupcake", "cookie", "soft_ice_cream", "chocolate_bar", "doughnut",
                       "dango", "popcorn", "shortcake"}},
        {4, "toys", {"teddy_bear", "kite", "balloon", "jigsaw", "game_die", "robot", "gift", "pool_ball"}},
        {5, "nature", {"sunflower", "cactus", "mushroom", "cherry_blossom", "snowflake", "rainbow", "fire", "rock",
                       "log", "droplet"}},
        {6, "vehicles", {"car", "taxi", "tractor", "airplane", "locomotive", "flying_saucer", "ship", "canoe"}},
        {7, "sea", {"dolphin", "crab", "tropical_fish", "shark", "coral", "squid", "turtle", "anchor"}},
        {8, "food", {"pizza", "hamburger", "carrot", "broccoli", "eggplant", "rice_ball", "cheese", "milk",
                     "poultry_leg", "sushi"}},
        {9, "sports", {"soccer_ball", "basketball", "trophy", "boxing_glove", "golf", "curling_stone", "roller_skate",
                       "skateboard"}},
        {10, "objects", {"magnet", "umbrella", "alarm_clock", "top_hat", "gem", "basket", "yarn", "battery", "radio",
                         "hammer"}},
    };
    return sets;
}

}  // namespace mw::pictures
