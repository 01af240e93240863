// Tray: the seven slots under the board where tapped cubes wait. It keeps its cubes in slot order
// (closed up to the left, never a gap or a null), puts a new cube beside its equals, sees a triple
// coming and moves the cubes to their slots. What a triple or a full tray means for the level (the
// combo, the stars, the continue popup, the snapshot) is the gameplay controller's business.
#pragma once

#include <cstddef>
#include <vector>

namespace mw {

class Block;
class Transform;

class Tray {
public:
    static constexpr size_t kSlots = 7;
    static constexpr float kSelectFlight = 0.35f;
    static constexpr float kShiftFlight = 0.1f;

    // What became of a cube given to the tray.
    enum class Placed { Refused, Waiting, Triple };

    // The slot nodes, leftmost first (set by the scene).
    std::vector<Transform*> PositionSelect;
    // A slot has gone (and the cubes it held with it): the tray lets go of its cubes and slots and,
    // with none left, refuses every cube from now on (`full`), so a tapped cube stays on the board.
    void DropSlots() {
        PositionSelect.clear();
        ListSelect_.clear();
    }

    // The cubes waiting, in slot order.
    const std::vector<Block*>& ListSelect() const { return ListSelect_; }
    // The number of cubes selected since the board was built: the order an undo takes them back in.
    int TurnGame() const { return TurnGame_; }
    size_t size() const { return ListSelect_.size(); }
    bool empty() const { return ListSelect_.empty(); }
    // No room for one more cube.
    bool full() const;

    // Puts `block` beside its equals (at the end when it has none) and starts its flight there; the
    // cubes right of it move one slot on. With two equals already waiting the three meet at the
    // first one's slot and leave the tray together (Triple). Refused when there is no room.
    Placed Add(Block* block);
    // Sends every cube that is not at its slot to its slot in `time` seconds.
    void ResetPositionSelect(float time);
    // Empties it and restarts the turn counter (a new board).
    void ResetSelect();
    // The undo's pick: the cube selected last leaves the tray (it is returned, no longer in a slot)
    // and the cubes right of it close up. Null when the tray is empty.
    Block* TakeLastSelected();
    // The first cube and its equals, the group a hint completes.
    std::vector<Block*> FirstGroup() const;
    // Takes `cubes` out; the others close up to the left.
    void Remove(const std::vector<Block*>& cubes);
    // A restored snapshot's cube goes straight into the next free slot; false (and nothing changes)
    // when `slot` is not that one or there is none.
    bool PlaceRestored(Block* cube, size_t slot);

private:
    std::vector<Block*> ListSelect_;
    int TurnGame_ = 0;
};

}  // namespace mw
