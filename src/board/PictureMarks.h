// PictureMarks: the picture assist's marks on the cubes of the board and the tray. While the assist
// is on, every cube shows the mark of its picture (the n-th picture of the level, by item value,
// shows mark n); none while it is off.
#pragma once

#include <string>
#include <vector>

namespace mw {

class LevelController;

class PictureMarks {
public:
    explicit PictureMarks(LevelController& level) : level_(level) {}
    PictureMarks(const PictureMarks&) = delete;
    PictureMarks& operator=(const PictureMarks&) = delete;

    // The marks there are; a level with more pictures leaves the ones past the last mark unmarked.
    static constexpr int kMarkCount = 24;
    // The resource name of mark `index` (0-based): "UI/Marks/Mark01" for 0.
    static std::string MarkName(int index);

    // Marks the cubes as the assist says. `newBoard` numbers the pictures of the board just built;
    // otherwise the numbering of the level stays, so a mark never moves to another picture in the
    // middle of a level.
    void ApplyPictureMarks(bool newBoard = false);

private:
    LevelController& level_;
    std::vector<int> markedValues_;
};

}  // namespace mw
