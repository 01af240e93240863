// PuzzleData: the fragments collected of one puzzle of the picture collection (six pictures of nine
// fragments each), and its stored text: items picture * 10 + fragment in decimal, joined by '|',
// picture by picture in collection order ("3|0|28").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Random;

class PuzzleData {
public:
    static constexpr int kPictures = 6;
    static constexpr int kFragments = 9;

    // Collected fragments (0 ... 8) of pictures 0 ... 5, each in order of collection.
    std::vector<int> fragmentList1;
    std::vector<int> fragmentList2;
    std::vector<int> fragmentList3;
    std::vector<int> fragmentList4;
    std::vector<int> fragmentList5;
    std::vector<int> fragmentList6;

    // Adds the fragments of a stored text. Empty items are padding and pass silently; items that
    // could not have been written by GetPuzzleData (not a decimal number, a picture outside 0 ... 5,
    // a fragment 9, a negative number, a fragment already held) are skipped. Returns how many were
    // skipped, so that the caller can report the text.
    int SetData(std::string_view data);
    std::string GetPuzzleData() const;

    // More than 53 of the 54 fragments held.
    bool IsFilled() const;
    // A uniformly chosen fragment not yet held, as picture * 10 + fragment; -1 when none is left.
    int GetFragment(Random& random) const;

    bool HaveFragment(int picId, int fragId) const;
    // Nothing for a picture outside 0 ... 5, a fragment outside 0 ... 8 or one already held: a second
    // copy would count towards filling the puzzle while a fragment is still missing.
    void AddFragment(int picId, int fragId);

    // The list of picture `picId`, or null outside 0 ... 5.
    std::vector<int>* FragmentList(int picId);
    const std::vector<int>* FragmentList(int picId) const;
    int Count() const;
};

}  // namespace mw
