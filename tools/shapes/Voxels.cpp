// Voxel grid operations and the fitting rules.
#include "Voxels.h"

#include <algorithm>
#include <cmath>

namespace mw::shapes {

// Stores a shape as a box of filled and empty cells and brings it within the game's limits. The
// operations leave their operands alone and build new grids, mostly through Fill(), so they can be
// chained. FitToRules() crops a shape, cuts what lies too far from the centre, and lets Adjust()
// add or remove a few cubes until the count divides by three. It returns an empty grid if that
// fails, so callers must check for zero cubes.
Voxels::Voxels(int sx, int sy, int sz)
    : sx_(sx), sy_(sy), sz_(sz), cells_(static_cast<size_t>(std::max(0, sx * sy * sz)), 0) {}

Voxels Voxels::Fill(int sx, int sy, int sz, const std::function<bool(int, int, int)>& inside) {
    Voxels v(sx, sy, sz);
    for (int z = 0; z < sz; ++z)
        for (int y = 0; y < sy; ++y)
            for (int x = 0; x < sx; ++x) v.Set(x, y, z, inside(x, y, z));
    return v;
}

// Counts values equal to 1, so a filled cell has to be stored as exactly 1.
int Voxels::Count() const { return static_cast<int>(std::count(cells_.begin(), cells_.end(), 1)); }

// Gives 0 to 6, as diagonal contact does not count. At the border it asks Get() for cells outside
// the box, which must read as empty.
int Voxels::Neighbours(int x, int y, int z) const {
    return Get(x - 1, y, z) + Get(x + 1, y, z) + Get(x, y - 1, z) + Get(x, y + 1, z) + Get(x, y, z - 1) +
           Get(x, y, z + 1);
}

Voxels Voxels::operator|(const Voxels& o) const { return Place(o, 0, 0, 0); }

// The box keeps its size even when a whole side is emptied; Crop() is what shrinks it.
Voxels Voxels::operator-(const Voxels& o) const {
    Voxels v = *this;
    for (int z = 0; z < sz_; ++z)
        for (int y = 0; y < sy_; ++y)
            for (int x = 0; x < sx_; ++x)
                if (o.Get(x, y, z)) v.Set(x, y, z, false);
    return v;
}

Voxels Voxels::Hollow() const {
    // The tests read the old grid while Fill() writes a new one, so a removed cube does not expose
    // the next. A full 5x5x5 box loses its inner 27 and keeps 98.
    return Fill(sx_, sy_, sz_, [&](int x, int y, int z) {
        if (!Get(x, y, z)) return false;
        const bool edge = x == 0 || y == 0 || z == 0 || x == sx_ - 1 || y == sy_ - 1 || z == sz_ - 1;
        return edge || Neighbours(x, y, z) < 6;
    });
}

Voxels Voxels::TurnY() const {
    // x' = z, z' = sx - 1 - x: the right side comes to the front.
    return Fill(sz_, sy_, sx_, [&](int x, int y, int z) { return Get(sx_ - 1 - z, y, x); });
}

Voxels Voxels::TurnX() const {
    // y' = z, z' = sy - 1 - y: the top comes to the front.
    return Fill(sx_, sz_, sy_, [&](int x, int y, int z) { return Get(x, sy_ - 1 - z, y); });
}

Voxels Voxels::TurnZ() const {
    // x' = sy - 1 - y, y' = x: the right side goes to the top and the top to the left.
    return Fill(sy_, sx_, sz_, [&](int x, int y, int z) { return Get(y, sy_ - 1 - x, z); });
}

Voxels Voxels::MirrorX() const {
    return Fill(sx_, sy_, sz_, [&](int x, int y, int z) { return Get(sx_ - 1 - x, y, z); });
}

Voxels Voxels::Crop() const {
    // Starts with the bounds inside out, so the first filled cell sets both. If none is found, hi
    // stays at -1 and the result is a 0x0x0 grid.
    int lo[3] = {sx_, sy_, sz_}, hi[3] = {-1, -1, -1};
    for (int z = 0; z < sz_; ++z)
        for (int y = 0; y < sy_; ++y)
            for (int x = 0; x < sx_; ++x)
                if (Get(x, y, z)) {
                    const int p[3] = {x, y, z};
                    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
                }
    if (hi[0] < 0) return Voxels(0, 0, 0);
    return Fill(hi[0] - lo[0] + 1, hi[1] - lo[1] + 1, hi[2] - lo[2] + 1,
                [&](int x, int y, int z) { return Get(x + lo[0], y + lo[1], z + lo[2]); });
}

// Unites both shapes in a box large enough for the two. Only filled cells of `o` are written, so
// its gaps erase nothing. Offsets must not be negative, as the box grows only towards higher
// coordinates.
Voxels Voxels::Place(const Voxels& o, int dx, int dy, int dz) const {
    Voxels v = Fill(std::max(sx_, o.sx_ + dx), std::max(sy_, o.sy_ + dy), std::max(sz_, o.sz_ + dz),
                    [&](int x, int y, int z) { return Get(x, y, z); });
    for (int z = 0; z < o.sz_; ++z)
        for (int y = 0; y < o.sy_; ++y)
            for (int x = 0; x < o.sx_; ++x)
                if (o.Get(x, y, z)) v.Set(x + dx, y + dy, z + dz);
    return v;
}

std::string Voxels::Key() const {
    std::string key = std::to_string(sx_) + "x" + std::to_string(sy_) + "x" + std::to_string(sz_) + ":";
    for (char c : cells_) key += c ? '1' : '0';
    return key;
}

std::string Voxels::GridText() const {
    std::string text;
    for (int z = 0; z < sz_; ++z)
        for (int y = 0; y < sy_; ++y)
            for (int x = 0; x < sx_; ++x)
                if (Get(x, y, z)) text += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "\n";
    return text;
}

Voxels Extrude(const std::vector<std::string>& rows, int depth) {
    const int h = static_cast<int>(rows.size());
    int w = 0;
    for (const std::string& r : rows) w = std::max(w, static_cast<int>(r.size()));
    return Voxels::Fill(w, h, depth, [&](int x, int y, int) {
        // Row 0 is the top of the picture but y = 0 is the bottom, hence the flip. Rows shorter
        // than the widest count as empty on the right.
        const std::string& row = rows[static_cast<size_t>(h - 1 - y)];
        return x < static_cast<int>(row.size()) && row[static_cast<size_t>(x)] != ' ' &&
               row[static_cast<size_t>(x)] != '.';
    });
}

Voxels Layers(const std::vector<std::vector<std::string>>& layers) {
    Voxels out;
    for (size_t z = 0; z < layers.size(); ++z) out = out.Place(Extrude(layers[z], 1), 0, 0, static_cast<int>(z));
    return out;
}

namespace {

double Distance(const Voxels& v, int x, int y, int z) {
    // Cubes are 10 units wide and the box is centred on the origin. In a box 6 wide the cube
    // centres run from -25 to 25, so a 6x6x6 corner lies at 43.3.
    const double px = 5 - 5.0 * v.Sx() + 10 * x, py = 5 - 5.0 * v.Sy() + 10 * y, pz = 5 - 5.0 * v.Sz() + 10 * z;
    return std::sqrt(px * px + py * py + pz * pz);
}

struct Cell {
    int x, y, z;
};

// Cells whose change keeps the shape's look: for removal the most exposed cells on the outside,
// for adding the empty cells that fill a dent; each paired with its left-right mirror.
bool Adjust(Voxels& v, int change, bool add, double radius) {
    std::vector<std::pair<double, std::vector<Cell>>> options;
    for (int z = 0; z < v.Sz(); ++z)
        for (int y = 0; y < v.Sy(); ++y)
            for (int x = 0; x < v.Sx(); ++x) {
                if (v.Get(x, y, z) == add) continue;
                const int mx = v.Sx() - 1 - x;
                if (mx < x) continue;  // each mirror pair once, from its left cell
                // A new cube must touch the shape and lie within the radius. Its mirror cell is
                // equally far out, so one test serves both.
                if (add && (v.Neighbours(x, y, z) == 0 || Distance(v, x, y, z) > radius)) continue;
                std::vector<Cell> group{{x, y, z}};
                if (mx != x) {
                    if (v.Get(mx, y, z) == add) continue;  // the mirror is not in the same state
                    group.push_back({mx, y, z});
                }
                if (static_cast<int>(group.size()) > change) continue;
                const double n = v.Neighbours(x, y, z);
                // Removing: few neighbours first, then high up and far back; adding: many neighbours, high up.
                const double score = add ? -n * 100 - y + z : n * 100 - y * 3 - z - Distance(v, x, y, z) * 0.01;
                options.push_back({score, group});
            }
    // A stable sort keeps equal scores in scan order, so the same shape is adjusted the same way
    // on each run.
    std::stable_sort(options.begin(), options.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // One group of the exact size keeps the look best; otherwise the best groups that add up.
    for (const auto& [score, group] : options)
        if (static_cast<int>(group.size()) == change) {
            for (const Cell& c : group) v.Set(c.x, c.y, c.z, add);
            return true;
        }
    int left = change;
    std::vector<Cell> done;
    // Groups have one or two cells, so a change of three or more always gets here. In a box of
    // even width there are only pairs, and an odd change fails.
    for (const auto& [score, group] : options) {
        if (static_cast<int>(group.size()) > left) continue;
        for (const Cell& c : group) {
            v.Set(c.x, c.y, c.z, add);
            done.push_back(c);
        }
        left -= static_cast<int>(group.size());
        if (left == 0) break;
    }
    if (left == 0) return true;
    // The listed cells were all in the opposite state before, so flipping them back restores the
    // shape.
    for (const Cell& c : done) v.Set(c.x, c.y, c.z, !add);
    return false;
}

}  // namespace

// Measures to cube centres and looks at filled cells only, so a large box with empty corners can
// pass. An empty grid passes too.
bool FitsScreen(const Voxels& v, double radius, int maxCells) {
    if (v.Sx() > maxCells || v.Sy() > maxCells || v.Sz() > maxCells) return false;
    for (int z = 0; z < v.Sz(); ++z)
        for (int y = 0; y < v.Sy(); ++y)
            for (int x = 0; x < v.Sx(); ++x)
                if (v.Get(x, y, z) && Distance(v, x, y, z) > radius) return false;
    return true;
}

Voxels FitToRules(Voxels v, double radius, int maxCells, int maxCubes) {
    v = v.Crop();
    if (v.Sx() > maxCells || v.Sy() > maxCells || v.Sz() > maxCells) return {};
    // Cutting the far corners can shrink the box, which moves the centre: repeat until it holds.
    for (int round = 0; round < 4 && !FitsScreen(v, radius, maxCells); ++round) {
        const Voxels before = v;
        for (int z = 0; z < v.Sz(); ++z)
            for (int y = 0; y < v.Sy(); ++y)
                for (int x = 0; x < v.Sx(); ++x)
                    if (Distance(before, x, y, z) > radius) v.Set(x, y, z, false);
        // Losing one layer moves the centre by 5 units, so cubes that were too far out may now
        // fit, and others may not.
        v = v.Crop();
    }
    if (!FitsScreen(v, radius, maxCells)) return {};
    const int rest = v.Count() % 3;
    if (rest != 0) {
        // Take away `rest` cubes, else add 3 - rest, else take away rest + 3 (two mirror pairs
        // where a box of even width has no middle column to take one cube from).
        const auto keepsBox = [&](const Voxels& t) {
            const Voxels c = t.Crop();
            return c.Sx() == v.Sx() && c.Sy() == v.Sy() && c.Sz() == v.Sz() && t.Count() >= 9;
        };
        // Each attempt starts from its own copy of the shape. A 4x4x1 wall has 16 cubes: no single
        // cube can go, no empty cell can be filled, and so the third attempt takes the four
        // corners and leaves 12.
        Voxels trimmed = v, grown = v, more = v;
        if (Adjust(trimmed, rest, false, radius) && keepsBox(trimmed)) v = trimmed;
        else if (Adjust(grown, 3 - rest, true, radius)) v = grown;
        else if (Adjust(more, rest + 3, false, radius) && keepsBox(more)) v = more;
        else return {};
    }
    // Also catches shapes that needed no adjusting but are too small, too large or empty.
    if (v.Count() < 9 || v.Count() > maxCubes || v.Count() % 3 != 0 || !FitsScreen(v, radius, maxCells)) return {};
    return v;
}

}  // namespace mw::shapes
