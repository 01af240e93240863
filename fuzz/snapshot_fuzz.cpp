// Fuzzes the reading of a stored level snapshot (the grid record, a line break, the tray record):
// whatever is accepted is a board and tray that play can have left, and it reads back the same when
// written in the stored form again.
#include "board/LevelSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

// The highest item number a cell or a tray cube may carry. Both parses get the same limit, so the
// second reading cannot refuse a value for being out of range when the first took it.
constexpr std::size_t kItems = 94;

std::string GridText(const mw::LevelSnapshot& s) {
    std::string out = std::to_string(s.xSize) + '|' + std::to_string(s.ySize) + '|' + std::to_string(s.height);
    for (const int v : s.blocks) out += '|' + std::to_string(v);
    return out;
}

// An empty tray gives an empty text, the same record the harness passes on when the input has no
// line break.
std::string TrayText(const mw::LevelSnapshot& s) {
    std::string out;
    for (const auto& c : s.tray) {
        if (!out.empty()) out += ';';
        out += std::to_string(c.id) + '|' + std::to_string(c.value) + '|' + std::to_string(c.slot);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = text.find('\n');
    const std::string_view grid = text.substr(0, cut);
    // Without a line break cut is npos, and npos + 1 wraps round to 0: the whole input would then
    // be taken as the tray too, so that case is split off.
    const std::string_view tray = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    const auto s = mw::ParseLevelSnapshot(grid, tray, kItems);
    if (!s) return 0;

    if (s->xSize < 1 || s->ySize < 1 || s->height < 1) std::abort();
    // Widened before multiplying, because three int sizes can overflow an int product. The check
    // above has already ruled out zero and negative sizes, which would turn huge in the unsigned
    // type.
    const std::uint64_t cells = static_cast<std::uint64_t>(s->xSize) * static_cast<std::uint64_t>(s->ySize) *
                                static_cast<std::uint64_t>(s->height);
    if (cells != s->blocks.size()) std::abort();
    for (const int v : s->blocks)
        if (v != -1 && (v < 1 || static_cast<std::size_t>(v) > kItems)) std::abort();
    if (s->tray.size() >= 7) std::abort();
    std::set<int> ids;
    int lastSlot = -1;
    for (const auto& c : s->tray) {
        // Slots must rise strictly within 0 to 6, gaps allowed: 0, 2, 5 passes, while 2, 2 and 5,
        // 3 abort.
        if (c.slot <= lastSlot || c.slot >= 7) std::abort();
        lastSlot = c.slot;
        // A tray cube's id is the index of the cell it left, so that cell must be empty (-1). The
        // range is tested first, since the last test indexes blocks with the id.
        if (c.id < 0 || static_cast<std::size_t>(c.id) >= s->blocks.size() || s->blocks[c.id] != -1) std::abort();
        if (!ids.insert(c.id).second) std::abort();
        if (c.value < 1 || static_cast<std::size_t>(c.value) > kItems) std::abort();
    }

    const auto back = mw::ParseLevelSnapshot(GridText(*s), TrayText(*s), kItems);
    if (!back || GridText(*back) != GridText(*s) || TrayText(*back) != TrayText(*s)) std::abort();
    return 0;
}
