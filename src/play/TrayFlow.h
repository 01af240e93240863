// TrayFlow: what a tapped cube does in the tray and what the tray means for the level. A cube taken
// from the board joins the tray (Tray); a triple counts a match: the combo rises, its window
// narrows, and the wallet earns the combo's stars; a full tray offers the continue, and the
// continue empties the tray by hints and gives the clock a minute. The combo panel shows the combo.
#pragma once

#include "play/Tray.h"

#include <glm/vec4.hpp>

#include <cstddef>
#include <vector>

namespace mw {

class Behaviour;
class Block;
class Cube;
class LevelController;
class PlayClock;
class PlayContext;
class ScreenRouter;
class Wallet;
struct PlayScreenParts;

// The continue's extra time on the clock.
inline constexpr float kContinueSeconds = 60.0f;
// The combo window: the seconds from one match to the next that keep the combo going. It starts at
// kComboWindowStart, each match narrows it by kComboWindowStep down to kComboWindowFloor, and once
// the combo has run out it is opened to kComboWindowRest again.
inline constexpr float kComboWindowStart = 10.0f;
inline constexpr float kComboWindowStep = 0.3f;
inline constexpr float kComboWindowFloor = 8.0f;
inline constexpr float kComboWindowRest = 15.0f;
// The combo label's colour by band: up to 3, 4-6, 7-9, 10-12, 13 and more (the settings' default).
inline const std::vector<glm::vec4> kComboBandColours{
    {1, 1, 1, 1}, {1, 0.9f, 0.3f, 1}, {1, 0.6f, 0.2f, 1}, {1, 0.35f, 0.3f, 1}, {0.8f, 0.4f, 1, 1}};

class TrayFlow {
public:
    // `host` is the gameplay controller: its scene, and the object the combo's tweens belong to;
    // `context` its play context (the settings' haptics, the sound), null until it is handed one.
    TrayFlow(Behaviour& host, Wallet& wallet, PlayClock& clock, const PlayScreenParts& parts,
             ScreenRouter& screens, LevelController* const& level, const PlayContext* const& context);
    TrayFlow(const TrayFlow&) = delete;
    TrayFlow& operator=(const TrayFlow&) = delete;

    const Tray& tray() const { return tray_; }
    // The tray's slot nodes, leftmost first (the scene makes them).
    void UseSlots(std::vector<Transform*> slots) { tray_.PositionSelect = std::move(slots); }
    // One of the slots was destroyed: see Tray::DropSlots.
    void LoseSlots() { tray_.DropSlots(); }
    void UseComboColours(std::vector<glm::vec4> colours) { comboColours_ = std::move(colours); }

    // Puts a board cube into the tray; refused (false) when the tray has no free slot or the cube
    // no longer stands in its cell.
    bool Select(Block* block);
    // The hint's crush: the first tray group completed from the board (or a board triple with an
    // empty tray); false, and nothing crushed, when no triple can be formed.
    bool Hint();
    // The undo's move: the cube selected last flies back to its cell. False with an empty tray.
    bool SendBackLast();
    // The attempt is lost (a full tray, a spent clock): play is held under the continue popup.
    void ShowContinue();
    // Continue after a loss: the continue popup's hold goes and play runs on (ContinueLevel).
    void SaveLife();
    // The continue's outcome without resuming play (the popup still closes over it): a minute more
    // and the tray emptied by hints, stored in one transaction.
    void ContinueLevel();

    // The combo's timer for one frame of play.
    void RunCombo(float dt);
    // Shows the combo from its second match on: the flash, the pop and the colour of its band.
    void ShowCombo();
    int combo() const { return combo_; }
    float comboTime() const { return comboTime_; }
    float comboWindow() const { return comboWindow_; }

    // The tray's share of the snapshot and of a new board.
    const Cube* TrayCube(std::size_t slot) const;
    bool PlaceInTray(Cube* cube, std::size_t slot);
    void ResetPositionSelect(float time) { tray_.ResetPositionSelect(time); }
    void ResetSelect() { tray_.ResetSelect(); }

private:
    // Who may set the combo outside a match: the snapshot's restore (the gameplay controller), a
    // challenge stage, which has none, and the tests' starting points.
    friend class GameController;
    friend class ChallengeController;
    friend struct PlayProbe;
    // The combo as a snapshot kept it (shown by ShowCombo).
    void RestoreCombo(int combo, float time, float window);
    void EndCombo() { combo_ = 0; }

    void CountMatch();
    void CrushGroup(const std::vector<Block*>& cubes);
    void FadeInFlash();
    void FadeOutFlash();
    void PopLabel();
    void BandColour();

    Behaviour& host_;
    Wallet& wallet_;
    PlayClock& clock_;
    const PlayScreenParts& parts_;
    ScreenRouter& screens_;
    LevelController* const& level_;
    const PlayContext* const& context_;

    Tray tray_;
    int combo_ = 0;
    float comboTime_ = 0;
    float comboWindow_ = kComboWindowStart;
    std::vector<glm::vec4> comboColours_ = kComboBandColours;
    glm::vec4 colourFrom_{1.0f};
    glm::vec4 colourTo_{1.0f};
};

}  // namespace mw
