// What the tests set up in the gameplay controller that no player action would: counts put in place
// without storing them, as the starting point of a case. Only tests use it (the controller names it
// its friend); the game reaches these counts through its actions alone.
#pragma once

#include "play/GameController.h"

#include <vector>

namespace mw {

struct PlayProbe {
    static void SetStars(GameController& game, int stars) { Edit(game, [&](Wallet::Counts& c) { c.stars = stars; }); }
    static void SetCoins(GameController& game, int coins) { Edit(game, [&](Wallet::Counts& c) { c.coins = coins; }); }
    static void SetHints(GameController& game, int hints) { Edit(game, [&](Wallet::Counts& c) { c.hints = hints; }); }
    static void SetUndos(GameController& game, int undos) { Edit(game, [&](Wallet::Counts& c) { c.undos = undos; }); }

    // The level's clock: seconds allowed, seconds used.
    static void SetClockAllowed(GameController& game, int seconds) { game.clock_.Restore(seconds, game.clock_.used()); }
    static void SetClockUsed(GameController& game, float seconds) {
        game.clock_.Restore(game.clock_.allowed(), seconds);
    }
    // The combo, the seconds since its last match and its window, as a snapshot may hold them.
    static void SetCombo(GameController& game, int combo) {
        game.flow_.RestoreCombo(combo, game.flow_.comboTime(), game.flow_.comboWindow());
    }
    static void SetComboTime(GameController& game, float seconds) {
        game.flow_.RestoreCombo(game.flow_.combo(), seconds, game.flow_.comboWindow());
    }
    static void SetComboWindow(GameController& game, float seconds) {
        game.flow_.RestoreCombo(game.flow_.combo(), game.flow_.comboTime(), seconds);
    }
    static void SetClaimedChallenges(GameController& game, std::vector<int> ids) {
        game.claimedChallenges_ = std::move(ids);
    }
    static void SetFlyAwaySpeed(GameController& game, float speed) { game.motion_.movingAwaySpeed = speed; }

private:
    template <typename F>
    static void Edit(GameController& game, F&& change) {
        Wallet::Counts counts = game.wallet_.counts();
        change(counts);
        game.wallet_.Reset(counts);
    }
};

}  // namespace mw
