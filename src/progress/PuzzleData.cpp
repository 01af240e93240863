// PuzzleData: reading and writing the stored text of one puzzle, and the fragment queries.
#include "progress/PuzzleData.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <charconv>

namespace mw {

namespace {

// The item as a number 0 ... 58 naming a real fragment, or -1. Only plain digits are taken: the
// writer never produces a sign or spaces, and overlong numbers must not wrap into range.
int ReadItem(std::string_view item) {
    if (item.empty() || !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    int v = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    if (ec != std::errc() || end != item.data() + item.size()) return -1;
    if (v / 10 >= PuzzleData::kPictures || v % 10 >= PuzzleData::kFragments) return -1;
    return v;
}

bool Holds(const std::vector<int>& list, int fragId) {
    return std::find(list.begin(), list.end(), fragId) != list.end();
}

}  // namespace

std::vector<int>* PuzzleData::FragmentList(int picId) {
    return const_cast<std::vector<int>*>(static_cast<const PuzzleData*>(this)->FragmentList(picId));
}

const std::vector<int>* PuzzleData::FragmentList(int picId) const {
    switch (picId) {
        case 0: return &fragmentList1;
        case 1: return &fragmentList2;
        case 2: return &fragmentList3;
        case 3: return &fragmentList4;
        case 4: return &fragmentList5;
        case 5: return &fragmentList6;
        default: return nullptr;
    }
}

int PuzzleData::Count() const {
    int n = 0;
    for (int q = 0; q < kPictures; ++q) n += static_cast<int>(FragmentList(q)->size());
    return n;
}

int PuzzleData::SetData(std::string_view data) {
    int skipped = 0;
    size_t start = 0;
    while (start <= data.size()) {
        size_t bar = data.find('|', start);
        if (bar == std::string_view::npos) bar = data.size();
        const std::string_view item = data.substr(start, bar - start);
        start = bar + 1;
        if (item.empty()) continue;
        const int v = ReadItem(item);
        if (v < 0 || HaveFragment(v / 10, v % 10)) {
            ++skipped;
            continue;
        }
        AddFragment(v / 10, v % 10);
    }
    return skipped;
}

std::string PuzzleData::GetPuzzleData() const {
    std::string text;
    for (int q = 0; q < kPictures; ++q) {
        for (int f : *FragmentList(q)) {
            if (!text.empty()) text += '|';
            text += std::to_string(q * 10 + f);
        }
    }
    return text;
}

bool PuzzleData::IsFilled() const { return Count() > kPictures * kFragments - 1; }

int PuzzleData::GetFragment(Random& random) const {
    int candidates[kPictures * kFragments];
    int n = 0;
    // Fragment-major order: the draw must pick the same fragment for the same random number.
    for (int f = 0; f < kFragments; ++f)
        for (int q = 0; q < kPictures; ++q)
            if (!Holds(*FragmentList(q), f)) candidates[n++] = q * 10 + f;
    if (n == 0) return -1;
    return candidates[random.Range(n)];
}

bool PuzzleData::HaveFragment(int picId, int fragId) const {
    const std::vector<int>* list = FragmentList(picId);
    return list != nullptr && Holds(*list, fragId);
}

void PuzzleData::AddFragment(int picId, int fragId) {
    std::vector<int>* list = FragmentList(picId);
    if (list == nullptr || fragId < 0 || fragId >= kFragments || Holds(*list, fragId)) return;
    list->push_back(fragId);
}

}  // namespace mw
