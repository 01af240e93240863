// Fuzzes the reader of a puzzle's stored text: any text gives a puzzle whose every list holds
// distinct fragments 0 ... 8, whose text reads back to the same lists with nothing skipped, and
// whose draw of a missing fragment names one it does not hold.
#include "platform/core/Random.h"
#include "progress/PuzzleData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mw::PuzzleData puzzle;
    const int skipped = puzzle.SetData(text);
    if (skipped < 0) std::abort();

    for (int q = 0; q < mw::PuzzleData::kPictures; ++q) {
        const std::vector<int>& list = *puzzle.FragmentList(q);
        const std::set<int> distinct(list.begin(), list.end());
        if (distinct.size() != list.size()) std::abort();
        for (int f : list)
            if (f < 0 || f >= mw::PuzzleData::kFragments) std::abort();
    }

    const std::string written = puzzle.GetPuzzleData();
    mw::PuzzleData back;
    if (back.SetData(written) != 0 || back.GetPuzzleData() != written) std::abort();
    for (int q = 0; q < mw::PuzzleData::kPictures; ++q)
        if (*back.FragmentList(q) != *puzzle.FragmentList(q)) std::abort();

    mw::Random random(size);
    const int drawn = puzzle.GetFragment(random);
    if (puzzle.IsFilled() != (drawn == -1)) std::abort();
    if (drawn != -1 && (drawn < 0 || drawn > 58 || puzzle.HaveFragment(drawn / 10, drawn % 10))) std::abort();
    return 0;
}
