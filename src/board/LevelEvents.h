// LevelEvents: what the level announces to the game above it, and the game's share of the level
// snapshot. The board knows nothing of the play layer: the gameplay controller implements this and
// hands itself to its level controller (`LevelController::events`). With none (a board on its own,
// in a tool or a test) the level still builds and plays, but writes no snapshot: the snapshot
// carries the tray.
#pragma once

#include "text/TextTable.h"

#include <glm/vec4.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace mw {

class Cube;

// The counters a level snapshot carries besides the grid and the tray.
struct LevelCounters {
    int MaxTime = 0;      // seconds allowed, 0 on an untimed level
    float TimePush = 0;   // seconds used on the clock
    int Combo = 0;
    float TimeCombo = 0;
    float TimeComboMax = 0;
};

// The skin the cubes wear: the selected skin and, for shop skins, its chosen colour (0-3, or 4 and
// up for a random one of the four per cube) out of the skin's palette (none: white cubes).
struct SkinChoice {
    int skin = 0;
    int colour = 0;
    std::array<glm::vec4, 4> palette{};
    std::size_t paletteSize = 0;
};

class LevelEvents {
public:
    // A catalogue level's board is built and about to fly in.
    virtual void OnLevelStarted(int level) = 0;
    // The board of `level` was cleared, inside the win's store transaction: the stars, the coins and
    // the next level's unlock go with it.
    virtual void OnLevelWon(int level) = 0;
    // The win is stored and play is stopped: the victory sequence may begin.
    virtual void OnVictory() = 0;
    // A new board is coming (next, restart, another level): the tray empties.
    virtual void OnBoardCleared() = 0;
    // The player moved on from a board to the next level or to the same one again (its new board is
    // loading): a break in play.
    virtual void OnLevelLeft() = 0;
    // A level from the catalogue starts its clock: `seconds` allowed, 0 for none.
    virtual void OnLevelClock(int seconds) = 0;
    // The level's label: the key of its text in the player's language ("level.label", which reads
    // "Level 12" with {level} 12) and the text's parameters.
    virtual void OnLevelLabel(const std::string& key, const TextArgs& args) = 0;

    // The snapshot: the tray's cubes in slot order, and a restored cube put back into `slot` (false
    // when the tray cannot take it there: the restore stops at that cube).
    virtual std::size_t TrayCubeCount() const = 0;
    virtual const Cube* TrayCube(std::size_t slot) const = 0;
    virtual bool PlaceInTray(Cube* cube, std::size_t slot) = 0;
    virtual LevelCounters Counters() const = 0;
    virtual void RestoreCounters(const LevelCounters& counters) = 0;
    virtual SkinChoice SelectedSkin() const = 0;

protected:
    ~LevelEvents() = default;
};

}  // namespace mw
