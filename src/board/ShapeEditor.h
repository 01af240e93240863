// ShapeEditor: the in-game shape editor (the gameplay controller's editing mode) on a level's
// board: cubes put against the face a tap entered, the edited board saved as a shape line, full
// boxes, and the check of a level line. It writes into `folder` (the data folder's "levelgen" when
// empty): shape.txt. The generator's modes are the `marlowin levelgen` command's.
#pragma once

#include <string>

namespace mw {

class LevelController;
class Transform;
struct RaycastHit;

class ShapeEditor {
public:
    explicit ShapeEditor(LevelController& level) : level_(level) {}
    ShapeEditor(const ShapeEditor&) = delete;
    ShapeEditor& operator=(const ShapeEditor&) = delete;

    std::string folder;

    // Whether an arrow level can be cleared by letting free cubes leave; false (and logged) for a
    // malformed line. The board in play is not touched.
    bool CheckValidLevel(const std::string& levelTxt) const;
    // A cube next to the face of `blockT` that `hit` entered; false when one stands there.
    bool SpawnBlock(const RaycastHit& hit, Transform* blockT);
    // The first cube of a new shape, at the stack's centre.
    void SpawnRootBlock();
    // The cubes of the edited board as a shape line, appended to shape.txt; the line.
    std::string GenerateShapeData();
    // Eight full boxes appended to shape.txt.
    void BoxShapeGenerate();

    const LevelController& level() const { return level_; }

private:
    LevelController& level_;
};

}  // namespace mw
