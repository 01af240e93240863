// The tray on its own: the slot order it keeps through each of its operations, without a board or
// a gameplay controller behind it.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "play/Block.h"
#include "play/Tray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mw {
namespace {

// Supplies seven empty slots and bare cubes, so that a failure here points at the tray itself and
// not at the board or the animation around it.
class TrayClassTest : public ::testing::Test {
protected:
    // Declared before the tray, so it is destroyed after it and the tray's pointers stay valid for
    // the tray's whole life.
    Scene scene;
    Tray tray;

    void SetUp() override {
        // The tray makes no slots of its own: it works with the transforms it is given, and their
        // order is the slot order.
        for (int i = 0; i < 7; ++i) {
            SceneObject* slot = scene.CreateObject("Slot" + std::to_string(i));
            slot->transform()->SetPosition({10.0f * static_cast<float>(i), 0.0f, 0.0f});
            tray.PositionSelect.push_back(slot->transform());
        }
    }
    // The scene owns the cube, so the tests never delete one, even after it has left the tray.
    Block* Cube(int value) {
        Block* b = scene.CreateObject("Cube")->AddComponent<Block>();
        b->Value = value;
        return b;
    }
    // The values from left to right, which is what the ordering rules are about.
    std::vector<int> Values() const {
        std::vector<int> out;
        for (const Block* b : tray.ListSelect()) out.push_back(b->Value);
        return out;
    }
    // Every cube knows the slot it stands in.
    void ExpectSlotsKnown() const {
        // Tests that take cubes out call ResetPositionSelect before this check, as that is what
        // renumbers the cubes left behind.
        for (size_t i = 0; i < tray.size(); ++i) EXPECT_EQ(tray.ListSelect()[i]->PositionSelect, static_cast<int>(i));
    }
};

TEST_F(TrayClassTest, AddKeepsEqualsTogetherAndATripleLeavesAtOnce) {
    struct Step {
        int value;
        Tray::Placed placed;
        std::vector<int> after;
    };
    // In the last step the third 1 joins the two at the front and the three leave within the same
    // call, so {1, 1, 2, 2, 3} becomes {2, 2, 3}.
    const Step steps[] = {
        {1, Tray::Placed::Waiting, {1}},          {2, Tray::Placed::Waiting, {1, 2}},
        {1, Tray::Placed::Waiting, {1, 1, 2}},    {3, Tray::Placed::Waiting, {1, 1, 2, 3}},
        {2, Tray::Placed::Waiting, {1, 1, 2, 2, 3}}, {1, Tray::Placed::Triple, {2, 2, 3}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(tray.Add(Cube(s.value)), s.placed) << "adding " << s.value;
        EXPECT_EQ(Values(), s.after) << "adding " << s.value;
    }
    // Six cubes were added, and the ones that left as a triple still count.
    EXPECT_EQ(tray.TurnGame(), 6);
}

TEST_F(TrayClassTest, AFullTrayRefusesAndTheUndoTakesTheLastSelectedWherever) {
    for (int v : {1, 2, 3, 4, 5, 6}) tray.Add(Cube(v));
    Block* last = Cube(2);
    // The tray now reads 1, 2, 2, 3, 4, 5, 6, so the last cube selected is not the last one
    // standing.
    tray.Add(last);  // lands beside the other 2, in slot 2
    EXPECT_TRUE(tray.full());
    // A refused cube must not become the last selected one, or the undo below would return it.
    EXPECT_EQ(tray.Add(Cube(7)), Tray::Placed::Refused);
    EXPECT_EQ(tray.Add(nullptr), Tray::Placed::Refused);
    EXPECT_EQ(tray.size(), 7u);

    EXPECT_EQ(tray.TakeLastSelected(), last);
    EXPECT_EQ(last->PositionSelect, -1);
    EXPECT_EQ(Values(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    tray.ResetPositionSelect(0.0f);
    ExpectSlotsKnown();
    tray.ResetSelect();
    // Clearing the tray also forgets the last selection, so an undo afterwards finds nothing.
    EXPECT_EQ(tray.TakeLastSelected(), nullptr);
    EXPECT_EQ(tray.TurnGame(), 0);
}

TEST_F(TrayClassTest, TheHintsGroupIsTheFirstCubeAndItsEqualsAndRemovingClosesUp) {
    for (int v : {4, 4, 5, 6}) tray.Add(Cube(v));
    // The group is kept in its own vector, so it stays whole while Remove changes the tray.
    const std::vector<Block*> group = tray.FirstGroup();
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0]->Value, 4);
    EXPECT_EQ(group[1]->Value, 4);
    tray.Remove(group);
    EXPECT_EQ(Values(), (std::vector<int>{5, 6}));
    tray.ResetPositionSelect(0.0f);
    ExpectSlotsKnown();
    tray.ResetSelect();
    EXPECT_TRUE(tray.FirstGroup().empty());
}

TEST_F(TrayClassTest, ARestoredCubeGoesOnlyIntoTheNextFreeSlot) {
    Block* first = Cube(3);
    // A slot is accepted only if it equals the number of cubes already placed. The refused cube is
    // left unplaced and is used again below.
    EXPECT_FALSE(tray.PlaceRestored(first, 1)) << "a gap before it";
    EXPECT_TRUE(tray.PlaceRestored(first, 0));
    EXPECT_EQ(first->transform()->parent(), tray.PositionSelect[0]);
    EXPECT_FALSE(tray.PlaceRestored(Cube(3), 0)) << "slot 0 is taken";
    EXPECT_FALSE(tray.PlaceRestored(nullptr, 1));
    // Cubes stay where they are put: the 3 in slot 3 is not moved next to the 3 in slot 0, unlike
    // with Add.
    for (size_t slot = 1; slot < 7; ++slot) EXPECT_TRUE(tray.PlaceRestored(Cube(static_cast<int>(slot)), slot));
    EXPECT_FALSE(tray.PlaceRestored(Cube(9), 7)) << "no eighth slot";
    // No renumbering call is needed here, since PlaceRestored gives the cube its slot number
    // itself.
    ExpectSlotsKnown();
}

}  // namespace
}  // namespace mw
