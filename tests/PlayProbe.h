// What the tests set up in the gameplay controller that no player action would: counts put in place
// without storing them, as the starting point of a case. Only tests use it (the controller names it
// its friend); the game reaches these counts through its actions alone.
#pragma once

#include "play/GameController.h"

namespace mw {

struct PlayProbe {
    static void SetStars(GameController& game, int stars) { Edit(game, [&](Wallet::Counts& c) { c.stars = stars; }); }
    static void SetCoins(GameController& game, int coins) { Edit(game, [&](Wallet::Counts& c) { c.coins = coins; }); }
    static void SetHints(GameController& game, int hints) { Edit(game, [&](Wallet::Counts& c) { c.hints = hints; }); }
    static void SetUndos(GameController& game, int undos) { Edit(game, [&](Wallet::Counts& c) { c.undos = undos; }); }

private:
    template <typename F>
    static void Edit(GameController& game, F&& change) {
        Wallet::Counts counts = game.wallet_.counts();
        change(counts);
        game.wallet_.Reset(counts);
    }
};

}  // namespace mw
