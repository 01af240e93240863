// The dump key `puzzles`: each puzzle's collected fragments (as fragment ids, puzzle * 100 +
// picture * 10 + fragment) and whether it is filled, the collection screen (shown, its scroll
// view's height, the covers left on each picture) and the new-fragment popup (shown, its fragment,
// its continue button, the cover lift). Their buttons are pressed with `button OnButtonPuzzle`
// (the home screen's), `button OnButtonBack` and `button ButtonFragmentContinue`.
#pragma once

namespace mw {

class Driver;

void AddPuzzleCommands(Driver& driver);

}  // namespace mw
