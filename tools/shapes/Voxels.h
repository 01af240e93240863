// A small voxel grid (at most 6 cells along each axis in the finished shapes) with the operations
// the shape recipes are made of: filling by predicate, union, difference, hollowing, turning,
// mirroring, cropping, and the fitting rules every shape must meet.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mw::shapes {

// Axes as the game shows them at the stack's rest pose: x to the right, y up, z away from the camera
// (z = 0 is the layer facing the player).
class Voxels {
public:
    Voxels() = default;
    Voxels(int sx, int sy, int sz);
    static Voxels Fill(int sx, int sy, int sz, const std::function<bool(int, int, int)>& inside);

    int Sx() const { return sx_; }
    int Sy() const { return sy_; }
    int Sz() const { return sz_; }
    bool In(int x, int y, int z) const { return x >= 0 && y >= 0 && z >= 0 && x < sx_ && y < sy_ && z < sz_; }
    bool Get(int x, int y, int z) const { return In(x, y, z) && cells_[Index(x, y, z)]; }
    void Set(int x, int y, int z, bool on = true) {
        if (In(x, y, z)) cells_[Index(x, y, z)] = on;
    }
    int Count() const;
    int Neighbours(int x, int y, int z) const;  // filled face neighbours

    Voxels operator|(const Voxels& o) const;  // union, in the larger box
    Voxels operator-(const Voxels& o) const;  // difference
    // Keeps only the cells that touch the outside or an empty cell (a shell of thickness one).
    Voxels Hollow() const;
    Voxels TurnY() const;    // a quarter turn about the vertical axis
    Voxels TurnX() const;    // a quarter turn about the horizontal axis: the top tips toward the player
    Voxels TurnZ() const;    // a quarter turn in the picture plane
    Voxels MirrorX() const;
    Voxels Crop() const;     // to the bounding box of the filled cells
    // Places `o` with its origin at (dx, dy, dz), growing the box as needed.
    Voxels Place(const Voxels& o, int dx, int dy, int dz) const;

    // A stable text of the cells, for telling shapes apart.
    std::string Key() const;
    // Grid file text: one "x,y,z" line per cube in z, y, x order.
    std::string GridText() const;

private:
    size_t Index(int x, int y, int z) const { return static_cast<size_t>(x + sx_ * (y + sy_ * z)); }
    int sx_ = 0, sy_ = 0, sz_ = 0;
    std::vector<char> cells_;
};

// A picture in rows, top row first; '#' (or any other non-space, non-'.') is a cube.
Voxels Extrude(const std::vector<std::string>& rows, int depth);
// Layers front to back, each a picture as above.
Voxels Layers(const std::vector<std::vector<std::string>>& layers);

// The game's limits: at most `maxCells` along each axis and every cube centre within `radius` of
// the box centre at 10 units per cell.
bool FitsScreen(const Voxels& v, double radius = 36.0, int maxCells = 6);
// Crops, removes cubes outside the radius, and trims or adds one or two cubes keeping the
// left-right symmetry where there is one so that the count is a multiple of three. Returns an
// empty grid when no fitting version with at least 9 cubes exists.
Voxels FitToRules(Voxels v, double radius = 36.0, int maxCells = 6, int maxCubes = 204);

}  // namespace mw::shapes
