// PlayerSkins: the cube skins the player owns, the one in use and the colour chosen for each, with
// their store keys. Plain code over the store, like the wallet: each change is stored at once.
#pragma once

#include "board/LevelEvents.h"

#include <functional>
#include <vector>

namespace mw {

class PlayContext;
class PrefStore;

class PlayerSkins {
public:
    // `context` is the gameplay controller's play context (the skin collections' palettes in the
    // progress store), null until it is handed one.
    PlayerSkins(std::function<PrefStore*()> store, const PlayContext* const& context)
        : store_(std::move(store)), context_(context) {}

    // Reads the skins back; what was never stored keeps a new player's start (skin 0 owned and in use).
    void Load();
    // The skin in use, stored; the cubes already on the board keep their colours.
    void Select(int skinId);
    // Adds a skin to the owned list (as it comes: a repeat is kept) and stores the list.
    void Unlock(int skinId);
    // The skin in use wears colour `id` of its collection; false (nothing stored) with no skin in use.
    bool Colour(int id);

    bool Has(int skinId) const;
    int selected() const { return selected_; }
    const std::vector<int>& owned() const { return owned_; }
    const std::vector<int>& colours() const { return colours_; }
    // The skin in use with its colour and palette (progress/Data's skin collections).
    SkinChoice Choice() const;

private:
    std::function<PrefStore*()> store_;
    const PlayContext* const& context_;
    int selected_ = 0;
    std::vector<int> owned_{0};
    std::vector<int> colours_;
};

}  // namespace mw
