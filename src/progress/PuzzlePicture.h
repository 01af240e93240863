// The view of one picture of the puzzle collection: the picture with a cover over each fragment not
// yet collected. The covers are set again every time the view is switched on.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"

#include <vector>

namespace mw {

class SceneObject;
class Image;

class PuzzlePicture : public Behaviour, public PlayContextUser {
public:
    // A cover is a jigsaw piece larger than its fragment by the knobs that reach into its
    // neighbours: its side is this many fragment sides (content/Puzzle/Cover<i>.png).
    static constexpr float kCoverScale = 310.0f / 180.0f;

    // One cover per fragment: element i covers fragment i (row i / 3 from the top, column i % 3).
    std::vector<SceneObject*> puzzleFragments;
    int puzzleId = 0;
    int picId = 0;  // 0 ... 5
    // The picture itself (its sprite is set by whoever shows another picture in this view).
    Image* image = nullptr;

    void OnEnable() override { SetPieces(); }
    // Shows the cover of each fragment that is not collected and hides the others.
    void SetPieces();
    int CoversShown() const;
};

}  // namespace mw
