// Tray: where a selected cube lands, the triples it completes and the closing of gaps.
#include "play/Tray.h"

#include "platform/core/SceneObject.h"
#include "play/Block.h"

#include <algorithm>

namespace mw {

// The smaller of the two limits counts, so a tray with fewer than seven slot nodes fills up early
// and Add never indexes past PositionSelect. With no nodes it is full from the start.
bool Tray::full() const { return ListSelect_.size() >= std::min(kSlots, PositionSelect.size()); }

Tray::Placed Tray::Add(Block* block) {
    if (block == nullptr || full()) return Placed::Refused;

    std::vector<size_t> equal;
    for (size_t i = 0; i < ListSelect_.size(); ++i)
        if (ListSelect_[i]->Value == block->Value) equal.push_back(i);
    const size_t index = equal.empty() ? 0 : equal.front();

    block->Turn = TurnGame_++;
    // Only starts flights and leaves the list alone, so it has to run before the insert or erase
    // below, while indices still match the old slots.
    auto shiftRight = [this](size_t from) {
        for (size_t k = from; k < ListSelect_.size() && k + 1 < PositionSelect.size(); ++k)
            ListSelect_[k]->MoveTo(PositionSelect[k + 1], kShiftFlight);
    };

    // The new cube never enters the list. With A A B waiting, a third A flies to slot 0, the
    // others are sent one slot right, and the list shrinks to B alone. ResetPositionSelect then
    // brings B to slot 0 and renumbers it.
    if (equal.size() >= 2) {
        Block* first = ListSelect_[equal[0]];
        Block* second = ListSelect_[equal[1]];
        block->MoveTo(PositionSelect[index], kSelectFlight, true, first, second);
        shiftRight(index);
        std::erase(ListSelect_, first);
        std::erase(ListSelect_, second);
        return Placed::Triple;
    }
    // The new cube takes its equal's slot and pushes it right: A B plus A puts the new A in slot
    // 0, the old A in 1 and B in 2.
    if (equal.size() == 1) {
        block->MoveTo(PositionSelect[index], kSelectFlight);
        shiftRight(index);
        block->PositionSelect = static_cast<int>(index);
        ListSelect_.insert(ListSelect_.begin() + static_cast<std::ptrdiff_t>(index), block);
        return Placed::Waiting;
    }
    const size_t n = ListSelect_.size();
    block->MoveTo(PositionSelect[n], kSelectFlight);
    block->PositionSelect = static_cast<int>(n);
    ListSelect_.push_back(block);
    return Placed::Waiting;
}

void Tray::ResetPositionSelect(float time) {
    for (size_t i = 0; i < ListSelect_.size() && i < PositionSelect.size(); ++i) {
        Block* b = ListSelect_[i];
        // The index always follows the list; only a cube away from its slot is sent there.
        b->PositionSelect = static_cast<int>(i);
        const glm::vec3 at = b->transform()->position();
        const glm::vec3 slot = PositionSelect[i]->position();
        if (at.x == slot.x && at.y == slot.y) continue;
        b->MoveTo(PositionSelect[i], time);
    }
}

// Only forgets the cubes; they are neither moved nor destroyed here.
void Tray::ResetSelect() {
    ListSelect_.clear();
    TurnGame_ = 0;
}

// The newest cube need not be the rightmost, because Add inserts beside equals. Selecting A, B, A
// gives turns 2, 0, 1 from the left, so the cube in slot 0 is taken.
Block* Tray::TakeLastSelected() {
    if (ListSelect_.empty()) return nullptr;
    size_t found = 0;
    for (size_t i = 1; i < ListSelect_.size(); ++i)
        if (ListSelect_[i]->Turn > ListSelect_[found]->Turn) found = i;
    Block* cube = ListSelect_[found];
    cube->PositionSelect = -1;
    for (size_t j = found; j + 1 < ListSelect_.size(); ++j) ListSelect_[j + 1]->MoveTo(PositionSelect[j], kShiftFlight);
    ListSelect_.erase(ListSelect_.begin() + static_cast<std::ptrdiff_t>(found));
    return cube;
}

std::vector<Block*> Tray::FirstGroup() const {
    std::vector<Block*> group;
    if (ListSelect_.empty()) return group;
    group.push_back(ListSelect_.front());
    // The empty check above matters here: size() - 1 on an empty list would wrap to a huge index.
    for (size_t i = ListSelect_.size() - 1; i >= 1; --i)
        if (ListSelect_[i]->Value == group.front()->Value) group.push_back(ListSelect_[i]);
    return group;
}

// Starts no flight; the cubes that stay move and get new indices at the next ResetPositionSelect.
void Tray::Remove(const std::vector<Block*>& cubes) {
    for (Block* b : cubes) std::erase(ListSelect_, b);
}

// Cubes must be restored in slot order from 0: after two of them, only slot 2 is accepted.
bool Tray::PlaceRestored(Block* cube, size_t slot) {
    if (cube == nullptr || slot != ListSelect_.size() || slot >= PositionSelect.size() || full()) return false;
    ListSelect_.push_back(cube);
    cube->PositionSelect = static_cast<int>(slot);
    Transform* t = cube->transform();
    t->SetParent(PositionSelect[slot], false);
    t->SetLocalPosition(glm::vec3(0));
    t->SetLocalEulerAngles(glm::vec3(0));
    t->SetLocalScale(glm::vec3(1));
    return true;
}

}  // namespace mw
