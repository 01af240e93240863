// Reading the level snapshot's grid and tray records.
#include "board/LevelSnapshot.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

namespace mw {

namespace {

// Turns two stored texts into a LevelSnapshot or nothing. Text is cut into fields by separator,
// each field must parse whole as an integer, and one `ok` flag carries the verdict through the
// stages: sides, cell values, tray entries, then tray against grid. A stage runs only while `ok`
// holds, because later ones index the grid with numbers that earlier ones have bounded. The result
// is filled after the last check, so a caller never receives a half-read level.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(sep, start);
        // An empty text yields one empty field and a trailing separator a last empty one; ParseInt
        // refuses both.
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

std::optional<int> ParseInt(std::string_view field) {
    int v = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    // from_chars stops at the first character it cannot use, so the end test is what refuses
    // "12a"; a number past the int range is reported in `ec`.
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<LevelSnapshot> ParseLevelSnapshot(std::string_view gridText, std::string_view trayText,
                                                std::size_t itemCount) {
    std::vector<int> grid;
    bool ok = true;
    for (std::string_view f : Split(gridText, '|')) {
        const auto v = ParseInt(f);
        if (!v) {
            ok = false;
            break;
        }
        grid.push_back(*v);
    }
    int cells = 0;
    if (ok && grid.size() >= 3 && grid[0] > 0 && grid[1] > 0 && grid[2] > 0) {
        // In 64 bits, stopping once past the fields there are: three stored sides can multiply
        // past the int range.
        const std::int64_t fields = static_cast<std::int64_t>(grid.size()) - 3;
        std::int64_t n = grid[0];
        for (const int side : {grid[1], grid[2]}) n = n > fields ? n : n * side;
        ok = n <= fields;
        if (ok) cells = static_cast<int>(n);
    } else {
        ok = false;
    }
    for (int i = 0; ok && i < cells; ++i) {
        const int v = grid[static_cast<size_t>(i) + 3];
        ok = v == -1 || (v >= 1 && static_cast<size_t>(v) <= itemCount);
    }
    std::vector<LevelSnapshot::TrayCube> tray;
    if (ok && !trayText.empty()) {
        for (std::string_view entry : Split(trayText, ';')) {
            const std::vector<std::string_view> f = Split(entry, '|');
            const auto id = f.size() == 3 ? ParseInt(f[0]) : std::nullopt;
            const auto value = f.size() == 3 ? ParseInt(f[1]) : std::nullopt;
            const auto slot = f.size() == 3 ? ParseInt(f[2]) : std::nullopt;
            if (!id || !value || !slot || *slot < 0 || *slot >= 7 || *id < 0 || *id >= cells || *value < 1 ||
                static_cast<size_t>(*value) > itemCount) {
                ok = false;
                break;
            }
            tray.push_back({*id, *value, *slot});
        }
    }
    // A tray that play cannot have left: three equal pictures (they are crushed as the third comes;
    // a full tray, saved when the game is paused under the continue offer, holds no triple), two
    // cubes in one slot, one cube twice, or a tray cube whose cell still holds a cube on the board.
    for (size_t i = 0; ok && i < tray.size(); ++i)
        ok = std::count_if(tray.begin(), tray.end(), [&](const auto& c) { return c.value == tray[i].value; }) < 3;
    for (size_t i = 0; ok && i < tray.size(); ++i) {
        ok = grid[static_cast<size_t>(tray[i].id) + 3] == -1;
        for (size_t j = 0; ok && j < i; ++j) ok = tray[j].slot != tray[i].slot && tray[j].id != tray[i].id;
    }
    if (!ok) return std::nullopt;

    LevelSnapshot s;
    s.xSize = grid[0];
    s.ySize = grid[1];
    s.height = grid[2];
    s.blocks.assign(grid.begin() + 3, grid.begin() + 3 + cells);
    std::sort(tray.begin(), tray.end(), [](const auto& a, const auto& b) { return a.slot < b.slot; });
    s.tray = std::move(tray);
    return s;
}

}  // namespace mw
