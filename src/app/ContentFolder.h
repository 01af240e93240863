// Where the game's content folder is when the command line names none.
#pragma once

#include <string>

namespace mw {

// The folder installed with the program (<prefix>/share/marlowin/content beside <prefix>/bin/marlowin,
// wherever the prefix was moved), when there is one; otherwise the source tree's content folder,
// where a built but not installed program finds it.
const std::string& DefaultContentDir();

}  // namespace mw
