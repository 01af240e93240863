// Driver commands and the dump key of the arrow challenge and the shape editor. The dump key
// `challenge` shows the stages, the stage on the board (its number, the wrong moves, the cubes left,
// each cube's cell and arrow, lost or won) and the claimed stages. `challenge-stage N` plays stage N
// as the list's entry does (scripts usually press `button OnButtonChallenge`, then `button STAGE N`);
// `editing on|off` switches the shape editor (on: the board is emptied and a root cube placed).
#pragma once

namespace mw {

class Driver;

void AddChallengeCommands(Driver& driver);

}  // namespace mw
