// The English text table as it was when the game was built (content/Texts/en.txt).
#pragma once

namespace mw {

extern const char* const kBuiltInEnglishTexts;

}  // namespace mw
