// Driver commands of the board: `level N` loads level N, and the dump key `level`.
#pragma once

namespace mw {

class Driver;

void AddBoardCommands(Driver& driver);

}  // namespace mw
