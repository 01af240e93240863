// The shape families. Each family adds its variants through Add(), which fits them to the game's
// rules and drops the ones that cannot fit or repeat an earlier shape.
#include "Recipes.h"

#include "Glyphs.h"

#include <cmath>
#include <set>

namespace mw::shapes {
namespace {

// Collects the candidate shapes: the family functions draw grids from boxes, formulas or text
// pictures, with y upwards and z = 0 as the front layer, and hand them to Add(). Add() fits a grid
// before it compares keys, so two recipes that become equal only through fitting count once, under
// the name that came first. AllRecipes() runs the families over one Catalogue, so their order
// decides both names and positions in the result. Deepened() has to run last, because it reads
// what the other families left in `out`.
class Catalogue {
public:
    // Families may pass sizes that turn out useless, since rejection happens here without a
    // message. Three stairs of width 1, for instance, are 3 + 2 + 1 = 6 cubes, fewer than the 9
    // that fitting demands, so they vanish.
    void Add(const std::string& name, const Voxels& v) {
        Voxels fitted = FitToRules(v);
        // FitToRules() answers with an empty grid when a shape cannot be made to fit, so a count
        // of zero means rejected, and no key is stored for it.
        if (fitted.Count() == 0) return;
        // insert() tests and records the key in one step; its `second` is false when an equal grid
        // was accepted before.
        if (!keys_.insert(fitted.Key()).second) return;
        out.push_back({name, fitted});
    }
    // Accepted shapes in the order they were added. Deepened() reads this list while Add() appends
    // to it, hence the copy it makes.
    std::vector<ShapeRecipe> out;

private:
    // Keys of the fitted grids, not of the raw ones. A key includes the box size, so a 6x2x1 wall
    // and a 2x6x1 pillar stay different although both are twelve filled cells.
    std::set<std::string> keys_;
};

Voxels Box(int sx, int sy, int sz) { return Voxels::Fill(sx, sy, sz, [](int, int, int) { return true; }); }

// Lying flat: the picture plane becomes the floor, seen from above and in front.
Voxels Lying(const Voxels& v) { return v.TurnX().TurnX().TurnX(); }

// Runs through the side lengths sorted as a <= b <= d, so each set of three comes up once, and
// then stands it up in three ways. Equal sides make some of these coincide: with a == b the slab
// is the wall again, with b == d the pillar is, and Add() drops the repeat.
void Boxes(Catalogue& c) {
    for (int a = 1; a <= 6; ++a)
        for (int b = a; b <= 6; ++b)
            for (int d = b; d <= 6; ++d) {
                // The name lists the sides from largest to smallest, whatever the orientation; the
                // word before it tells which way the box stands.
                const std::string n = std::to_string(d) + "x" + std::to_string(b) + "x" + std::to_string(a);
                c.Add("wall " + n, Box(d, b, a));
                c.Add("pillar " + n, Box(b, d, a));
                c.Add("slab " + n, Box(d, a, b));
            }
}

// Starts at 3 because a box with a side of 1 or 2 has no cell that is enclosed on all sides, so
// there would be nothing to take out.
void HollowBoxes(Catalogue& c) {
    for (int a = 3; a <= 6; ++a)
        for (int b = a; b <= 6; ++b)
            for (int d = b; d <= 6; ++d) {
                const std::string n = std::to_string(d) + "x" + std::to_string(b) + "x" + std::to_string(a);
                const Voxels box = Box(d, b, a);
                c.Add("hollow box " + n, box.Hollow());
                // A tunnel from front to back through the middle.
                const Voxels tunnel = Voxels::Fill(d, b, a, [&](int x, int y, int) {
                    return x > 0 && x < d - 1 && y > 0 && y < b - 1;
                });
                c.Add("tunnel box " + n, box - tunnel);
                // Open top: a tub.
                const Voxels inside = Voxels::Fill(d, b, a, [&](int x, int y, int z) {
                    return x > 0 && x < d - 1 && y > 0 && z > 0 && z < a - 1;
                });
                c.Add("tub " + n, box - inside);
            }
}

void Frames(Catalogue& c) {
    for (int w = 3; w <= 6; ++w)
        for (int h = 3; h <= 6; ++h)
            for (int t = 1; t <= 2; ++t)
                for (int d = 1; d <= 3; ++d) {
                    // The opening must be at least one cell each way. A width of 4 with thickness
                    // 2 leaves 4 - 4 = 0 and is skipped; a width of 5 leaves 1.
                    if (w - 2 * t < 1 || h - 2 * t < 1) continue;
                    const Voxels frame = Voxels::Fill(w, h, d, [&](int x, int y, int) {
                        return x < t || y < t || x >= w - t || y >= h - t;
                    });
                    const std::string n = std::to_string(w) + "x" + std::to_string(h) + " t" + std::to_string(t) +
                                          " d" + std::to_string(d);
                    c.Add("frame " + n, frame);
                    if (d == 1) c.Add("lying frame " + n, Lying(frame));
                }
}

void Rings(Catalogue& c) {
    for (int n = 4; n <= 6; ++n)
        for (double inner : {0.8, 1.3, 1.8})
            for (int d = 1; d <= 3; ++d) {
                // The centre is measured in cell indices, so it falls between two cells when n is
                // even. The extra 0.2 decides about the corners: for n = 4 they lie at 2.12,
                // inside the limit of 2.2, while for n = 5 they lie at 2.83, outside 2.7.
                const double centre = (n - 1) / 2.0, outer = n / 2.0 + 0.2;
                const Voxels ring = Voxels::Fill(n, n, d, [&](int x, int y, int) {
                    const double r = std::hypot(x - centre, y - centre);
                    return r <= outer && r >= inner;
                });
                // The inner radius goes into the name times ten, as in8, in13 or in18, to keep a
                // decimal point out of it.
                const std::string name = "ring " + std::to_string(n) + " in" + std::to_string(static_cast<int>(inner * 10)) +
                                         " d" + std::to_string(d);
                c.Add(name, ring);
                if (d <= 2) c.Add("lying " + name, Lying(ring));
            }
}

// Draws ellipsoids that are at least as tall as wide and at most as deep as wide, so the same
// proportions are not repeated in other orientations.
void Spheres(Catalogue& c) {
    for (int nx = 3; nx <= 6; ++nx)
        for (int ny = nx; ny <= 6; ++ny)
            for (int nz = 3; nz <= nx; ++nz) {
                const double cx = (nx - 1) / 2.0, cy = (ny - 1) / 2.0, cz = (nz - 1) / 2.0;
                const Voxels ball = Voxels::Fill(nx, ny, nz, [&](int x, int y, int z) {
                    // Each offset is divided by half the box size, which turns the ellipsoid into
                    // a unit sphere. The limit of 1.05 instead of 1 lets in cells that only just
                    // miss. At 3x3x3 an edge cell gives 0.89 and stays, a corner gives 1.33 and
                    // goes, leaving 19 cubes.
                    const double dx = (x - cx) / (nx / 2.0), dy = (y - cy) / (ny / 2.0), dz = (z - cz) / (nz / 2.0);
                    return dx * dx + dy * dy + dz * dz <= 1.05;
                });
                const std::string n = std::to_string(nx) + "x" + std::to_string(ny) + "x" + std::to_string(nz);
                c.Add((nx == ny && ny == nz ? "sphere " : "egg ") + n, ball);
                // Smaller balls are left out here, as little or nothing is enclosed in them.
                if (nx >= 5 && nz >= 5) c.Add("hollow sphere " + n, ball.Hollow());
                if (ny == nx) {
                    // A dome: the upper half.
                    const Voxels dome = Voxels::Fill(nx, ny, nz, [&](int x, int y, int z) {
                        // Integer division keeps the middle layer of an odd height: y >= 2 of 5
                        // leaves three layers, and so does y >= 3 of 6. The empty layers below are
                        // cropped away during fitting.
                        return ball.Get(x, y, z) && y >= ny / 2;
                    });
                    c.Add("dome " + n, dome);
                }
            }
}

// Step 2 narrows a layer by one cell on both sides, step 1 only on the far sides, so that the
// second kind leans into the corner at x = 0, z = 0. Base 5 gives layers 5, 3, 1 in the first case
// and 5, 4, 3, 2, 1 in the second.
void Pyramids(Catalogue& c) {
    for (int base = 3; base <= 6; ++base) {
        for (int step = 1; step <= 2; ++step) {
            // The number of layers until the width runs out: (5 + 1) / 2 = 3 for an even pyramid
            // on base 5, and (6 + 1) / 2 = 3 on base 6, which ends in a 2x2 top.
            const int levels = step == 2 ? (base + 1) / 2 : base;
            if (levels > 6) continue;
            const Voxels centred = Voxels::Fill(base, levels, base, [&](int x, int y, int z) {
                const int lo = step == 2 ? y : 0, hi = base - 1 - (step == 2 ? y : y);
                return x >= lo && x <= hi && z >= lo && z <= hi;
            });
            const std::string n = std::to_string(base) + (step == 2 ? " even" : " corner");
            c.Add("pyramid " + n, centred);
            // Two turns about x swap top and bottom and also front and back. For the corner kind
            // this moves the upright corner from the front to the back.
            c.Add("upside-down pyramid " + n, centred.TurnX().TurnX());
            // A single turn brings the top to the front, so the tip points at the player.
            c.Add("pyramid to the player " + n, centred.TurnX());
            c.Add("hollow pyramid " + n, centred.Hollow());
        }
        // A roof: a triangle extruded from front to back.
        for (int depth = 2; depth <= 6; depth += 2) {
            const int h = (base + 1) / 2;
            const Voxels roof = Voxels::Fill(base, h, depth, [&](int x, int y, int) {
                return x >= y && x <= base - 1 - y;
            });
            c.Add("roof " + std::to_string(base) + " d" + std::to_string(depth), roof);
            // The turn about y makes the ridge run from left to right instead of from front to
            // back.
            c.Add("side roof " + std::to_string(base) + " d" + std::to_string(depth), roof.TurnY());
        }
    }
}

void Stairs(Catalogue& c) {
    for (int steps = 3; steps <= 6; ++steps)
        for (int width = 1; width <= 6; ++width) {
            // Column x is filled up to height x, so the stairs rise to the right.
            const Voxels stair = Voxels::Fill(steps, steps, width, [&](int x, int y, int) { return y <= x; });
            const std::string n = std::to_string(steps) + " steps w" + std::to_string(width);
            c.Add("stairs " + n, stair);
            c.Add("stairs left " + n, stair.MirrorX());
            // The turn brings the tall right side to the front, and the steps go down behind it.
            c.Add("stairs away " + n, stair.TurnY());
            // Sizes 3, 5 and 6 get a hill and 4 does not. Column heights are 1, 2, 3, 2, 1 for
            // five steps and 1, 2, 3, 3, 2, 1 for six. Even widths equal the roofs that Pyramids()
            // has already added, so they are dropped.
            if (steps % 2 == 1 || steps == 6) {
                // Up and down again: a stepped hill.
                const int half = (steps + 1) / 2;
                const Voxels hill = Voxels::Fill(steps, half, width, [&](int x, int y, int) {
                    return y <= std::min(x, steps - 1 - x);
                });
                c.Add("step hill " + n, hill);
            }
        }
}

void Towers(Catalogue& c) {
    for (int side = 2; side <= 4; ++side)
        for (int h = 4; h <= 6; ++h) {
            const Voxels column = Box(side, h, side);
            const std::string n = std::to_string(side) + " h" + std::to_string(h);
            // Battlements: every other cell of the top ring.
            const Voxels battlements = Voxels::Fill(side, h, side, [&](int x, int y, int z) {
                // Removes the cells with an odd x + z from the whole top layer. With side 3 the
                // four corners and the centre remain. Side 2 is left alone, since too little would
                // stand.
                return y == h - 1 && side >= 3 && (x + z) % 2 == 1;
            });
            const Voxels door = Voxels::Fill(side, h, side, [&](int x, int y, int z) {
                // A door two cubes high and one deep in the front layer. For an even side, side /
                // 2 is the cell right of the middle.
                return z == 0 && y < 2 && x == side / 2;
            });
            c.Add("tower " + n, column - battlements);
            c.Add("tower with door " + n, column - battlements - door);
            // The door is cut after hollowing. The other way round, the cubes behind the door
            // would already be exposed, Hollow() would keep them, and the door would lead to a
            // wall instead of the inside.
            if (side >= 3) c.Add("hollow tower " + n, (column - battlements).Hollow() - door);
            // The foot adds one layer below and one cell all around, so these limits keep the
            // result at 5 cells wide and 6 high at most.
            if (side <= 3 && h <= 5) {
                // A wider foot.
                const Voxels foot = Box(side + 2, 1, side + 2);
                c.Add("tower on a foot " + n, foot.Place(column - battlements, 1, 1, 1));
            }
        }
}

void Crosses(Catalogue& c) {
    for (int n = 3; n <= 6; ++n)
        for (int arm = 1; arm <= 2; ++arm) {
            // Of the sizes tried, 3 and 5 with arm 1 and 6 with arm 2 pass. An arm can be centred
            // only if the space left over splits evenly: 4 - 1 = 3 does not.
            if (n - 2 * arm < 1 || (n - arm) % 2 != 0) continue;  // arms in the middle only
            // The band of middle cells, both ends included: 2 to 2 for n = 5 with arm 1, and 2 to
            // 3 for n = 6 with arm 2.
            const int lo = (n - arm) / 2, hi = lo + arm - 1;
            const auto on = [&](int p) { return p >= lo && p <= hi; };
            for (int d = 1; d <= 3; ++d) {
                const Voxels plus = Voxels::Fill(n, n, d, [&](int x, int y, int) { return on(x) || on(y); });
                const std::string name = std::to_string(n) + " arm" + std::to_string(arm) + " d" + std::to_string(d);
                c.Add("plus " + name, plus);
                c.Add("x cross " + name, Voxels::Fill(n, n, d, [&](int x, int y, int) {
                          // The two tests are the two diagonals. Arm 1 takes just the diagonal
                          // cells; arm 2 also takes the neighbours on either side, which makes a
                          // line three cells wide.
                          return std::abs(x - y) < arm || std::abs(x + y - (n - 1)) < arm;
                      }));
                // A tall cross: the bar high up.
                c.Add("tall cross " + name, Voxels::Fill(n, n, d, [&](int x, int y, int) {
                          // The bar is `arm` rows high and ends one row below the top: row 3 for n
                          // = 5 with arm 1, rows 3 and 4 for n = 6 with arm 2.
                          return on(x) || (y >= n - 2 - arm + 1 && y <= n - 2);
                      }));
            }
            // The three-dimensional jack: arms along all three axes.
            const Voxels jack = Voxels::Fill(n, n, n, [&](int x, int y, int z) {
                // A cell belongs to an arm when at least two of its coordinates lie in the middle
                // band; the third is then free to run along the arm. With n = 5 and arm 1 that is
                // 1 + 6 * 2 = 13 cubes.
                return (on(x) && on(y)) || (on(y) && on(z)) || (on(x) && on(z));
            });
            c.Add("jack " + std::to_string(n) + " arm" + std::to_string(arm), jack);
        }
}

const std::vector<std::string> kHeart5 = {".#.#.", "#####", "#####", ".###.", "..#.."};
// The empty last row takes no space in the finished shape, because fitting crops the grid to its
// filled cells.
const std::vector<std::string> kHeart6 = {".##.##", "######", "######", ".####.", "..##..", "......"};
const std::vector<std::string> kHeartWide = {".##..##.", "########", ".######.", "..####..", "...##..."};
const std::vector<std::string> kStar5 = {"..#..", "#####", ".###.", ".#.#.", "#...#"};
const std::vector<std::string> kStar6 = {"..##..", "..##..", "######", ".####.", ".#..#.", "#....#"};
const std::vector<std::string> kDiamond5 = {"..#..", ".###.", "#####", ".###.", "..#.."};
const std::vector<std::string> kDiamond6 = {"..##..", ".####.", "######", "######", ".####.", "..##.."};
const std::vector<std::string> kMoon = {"..###", ".##..", "##...", "##...", ".##..", "..###"};
const std::vector<std::string> kArrow = {"..#..", ".###.", "#####", "..#..", "..#..", "..#.."};

void Symbols(Catalogue& c) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> pictures = {
        {"heart", kHeart5}, {"big heart", kHeart6}, {"star", kStar5},     {"big star", kStar6},
        {"diamond", kDiamond5}, {"big diamond", kDiamond6}, {"moon", kMoon}, {"arrow", kArrow},
    };
    for (const auto& [name, rows] : pictures) {
        for (int d = 1; d <= 4; ++d) {
            const Voxels v = Extrude(rows, d);
            c.Add(name + " d" + std::to_string(d), v);
            if (d <= 2) c.Add("lying " + name + " d" + std::to_string(d), Lying(v));
        }
        const Voxels solid = Extrude(rows, 3);
        // Three layers are the least that can be hollowed: with one or two, all cells touch the
        // front or the back. Only the middle layer loses cubes here. The moon has no enclosed
        // cells, so its outline repeats "moon d3" and is dropped.
        c.Add("outline " + name, solid.Hollow());
        // Puffy: the middle layer whole, the front and back layers without the rim.
        const Voxels flat = Extrude(rows, 1);
        // Despite its name, this holds the cells inside the rim: those with all four neighbours in
        // the single layer filled. The small diamond has 13 cells and 5 of them qualify, so its
        // puffy form has 5 + 13 + 5 = 23 cubes before fitting.
        Voxels rim = Voxels::Fill(flat.Sx(), flat.Sy(), 1, [&](int x, int y, int z) {
            return flat.Get(x, y, z) && flat.Neighbours(x, y, z) == 4;
        });
        // Builds front, middle and back as layers 0, 1 and 2. For the moon the inner picture is
        // empty, so cropping leaves the flat moon, which is already in the catalogue.
        c.Add("puffy " + name, rim.Place(flat, 0, 0, 1).Place(rim, 0, 0, 2));
    }
    // Gems: octahedra and cut stones.
    for (int n = 3; n <= 6; ++n) {
        const double m = (n - 1) / 2.0;
        for (double r : {m, m + 0.5}) {
            c.Add("octahedron " + std::to_string(n) + (r > m ? " round" : ""), Voxels::Fill(n, n, n, [&](int x, int y, int z) {
                      // Adding up the three offsets gives flat slanted faces where a sphere would
                      // use squares. For n = 5 the layers hold 1, 5, 13, 5 and 1 cubes.
                      return std::abs(x - m) + std::abs(y - m) + std::abs(z - m) <= r + 0.01;
                  }));
        }
    }
    for (int n = 4; n <= 6; ++n) {
        const double m = (n - 1) / 2.0;
        c.Add("cut gem " + std::to_string(n), Voxels::Fill(n, n, n, [&](int x, int y, int z) {
                  // The larger of the two offsets makes the layers square. Below the top two
                  // layers the square grows by one cell on each side per step up, until the box
                  // stops it. The layer under the top is full and the top one is a cell narrower
                  // all round. For n = 6 the widths from the bottom are 2, 4, 6, 6, 6, 4.
                  const double flat = std::max(std::abs(x - m), std::abs(z - m));
                  return y >= n - 2 ? flat <= m - (y - (n - 2)) : flat <= y + 0.5;
              }));
    }
}

void Letters(Catalogue& c) {
    for (const Glyph& g : LetterGlyphs()) {
        const std::string n(1, g.name);
        const Voxels flat = Extrude(g.rows, 1);
        for (int d = 1; d <= 3; ++d) c.Add("letter " + n + " d" + std::to_string(d), Extrude(g.rows, d));
        const Voxels plate = Box(5, 5, 1);
        // The background, plate - flat, exists only at z = 0, so subtracting it from two stacked
        // plates leaves the letter in front of a whole plate.
        c.Add("tile with raised " + n, plate.Place(plate, 0, 0, 1) - (plate - flat));
        // The reverse of the raised tile: the front layer is the background, and the letter shows
        // as a dent with the plate behind it.
        c.Add("tile with cut " + n, (plate - flat).Place(plate, 0, 0, 1));
        // Both layers are background, so the letter is a hole right through.
        c.Add("stencil " + n, (plate - flat).Place(plate - flat, 0, 0, 1));
        c.Add("lying letter " + n, Lying(Extrude(g.rows, 2)));
        c.Add("block letter " + n, Extrude(g.rows, 5));
    }
}

// Voxel figures, layers from front to back, each layer top row first.
struct Figure {
    std::string name;
    // Layers() puts each layer at x = 0 and y = 0, counted from the bottom row. Pad layers with
    // '.' to a common size, or a layer that lacks its lower rows sinks and no longer lines up.
    std::vector<std::vector<std::string>> layers;
};

const std::vector<Figure>& Figures() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<Figure> figures = {
        {"cat", {{"#...#", "#####", "#.#.#", "#####", ".###."},
                 {"#...#", "#####", "#####", "#####", ".###."},
                 {".....", ".....", ".###.", ".###.", ".###."},
                 {".....", ".....", ".###.", ".###.", ".#.#."}}},
        {"duck", {{".##...", ".##...", "......", "......", "......"},
                  {".##...", "###...", "######", "######", ".####."},
                  {".##...", ".##...", "######", "######", ".####."},
                  {"......", "......", "..####", ".#####", "..###."}}},
        {"fish", {{"..#...", ".###.#", "#.####", ".###.#", "..#..."},
                  {"..#...", ".#####", "######", ".#####", "..#..."},
                  {"......", ".##...", "####..", ".##...", "......"}}},
        {"pig", {{"#....#", "######", "#.##.#", "######", ".#..#."},
                 {"......", "######", "######", "######", ".#..#."},
                 {"......", ".####.", ".####.", ".####.", ".#..#."}}},
        {"turtle", {{"......", "..##..", ".####.", "######", "#....#"},
                    {"..##..", ".####.", "######", "######", "#....#"},
                    {"......", "..##..", ".####.", "######", "#....#"}}},
        {"rabbit", {{".#.#.", ".#.#.", "#####", "#.#.#", "#####", ".###."},
                    {".....", ".....", "#####", "#####", "#####", ".###."},
                    {".....", ".....", ".###.", ".###.", ".###.", ".###."}}},
        {"house", {{"..#..", ".###.", "#####", "#.#.#", "#####", "##.##"},
                   {"..#..", ".###.", "#####", "#####", "#####", "#####"},
                   {"..#..", ".###.", "#####", "#####", "#####", "#####"}}},
        {"tree", {{"..#..", ".###.", "#####", ".###.", "..#..", "..#.."},
                  {".###.", "#####", "#####", "#####", "..#..", "..#.."},
                  {"..#..", ".###.", "#####", ".###.", ".....", "....."}}},
        {"mushroom", {{".###.", "#####", "#####", "..#..", "..#.."},
                      {".###.", "#####", "#####", ".###.", ".###."},
                      {".###.", "#####", "#####", "..#..", "..#.."}}},
        {"car", {{"......", ".###..", "######", "######", ".#..#."},
                 {"......", ".#.#..", "######", "######", "......"},
                 {"......", ".###..", "######", "######", ".#..#."}}},
        {"boat", {{"...#..", "..##..", ".###..", "######", ".####."},
                  {"...#..", "......", "......", "######", ".####."},
                  {"......", "......", "......", "######", ".####."}}},
        {"rocket", {{"..#..", ".###.", ".#.#.", ".###.", ".###.", "#####"},
                    {"..#..", ".###.", ".###.", ".###.", ".###.", "#.#.#"},
                    {".....", ".###.", ".###.", ".###.", ".###.", "....."}}},
        {"mug", {{"####.", "#..##", "#..#.#", "#..##", "####."},
                 {"####.", "#..#.", "#..#..", "#..#.", "####."},
                 {"####.", "####.", "####..", "####.", "####."}}},
        {"chair", {{"#...#", "#...#", "#####", "#...#", "#...#"},
                   {"#...#", "#...#", "#####", ".....", "....."},
                   {"#####", "#####", "#####", "#...#", "#...#"}}},
        {"table", {{"######", "#....#", "#....#", "#....#"},
                   {"######", "......", "......", "......"},
                   {"######", "......", "......", "......"},
                   {"######", "#....#", "#....#", "#....#"}}},
        {"snowman", {{"..#..", ".###.", "..#..", ".###.", "#####", ".###."},
                     {".....", ".###.", ".###.", "#####", "#####", "#####"},
                     {".....", ".....", ".###.", ".###.", "#####", ".###."}}},
        {"cactus", {{"..#..", "#.#..", "#.#.#", "###.#", "..###", "..#.."},
                    {".....", "..#..", "..#..", "..#..", "..#..", "..#.."}}},
        {"bell", {{"..#..", ".###.", ".###.", ".###.", "#####", "..#.."},
                  {".....", ".###.", ".#.#.", ".#.#.", "##.##", "....."},
                  {".....", ".###.", ".###.", ".###.", "#####", "....."}}},
        {"crown", {{"#.#.#", "#####", "#####"}, {"#...#", "#...#", "#...#"}, {"#.#.#", "#####", "#####"}}},
        {"key", {{"###...", "#.####", "###.#.", "......"}, {"###...", "#.#...", "###...", "......"}}},
        {"umbrella", {{"..#..", ".###.", "#####", "..#..", "..#..", ".##.."},
                      {".###.", "#####", "#...#", ".....", ".....", "....."},
                      {"..#..", ".###.", "#####", ".....", ".....", "....."}}},
        {"robot", {{".###.", ".#.#.", ".###.", "#####", ".###.", ".#.#."},
                   {".###.", ".###.", ".###.", "#####", ".###.", ".#.#."},
                   {".....", ".....", ".....", ".###.", ".###.", "....."}}},
    };
    return figures;
}

void FiguresFamily(Catalogue& c) {
    for (const Figure& f : Figures()) {
        const Voxels v = Layers(f.layers);
        c.Add(f.name, v);
        c.Add(f.name + " turned", v.TurnY());
        // For a figure that is its own mirror image, such as the cat, this equals the plain one
        // and Add() drops it.
        c.Add(f.name + " facing left", v.MirrorX());
        // Three turns are one turn the other way, which brings the left side to the front.
        c.Add(f.name + " turned back", v.TurnY().TurnY().TurnY());
    }
}

// Flat four-cube pieces grown to 2 x 2 cells per cell, standing or lying, one or two cells deep.
void Pieces(Catalogue& c) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> pieces = {
        {"I", {"###"}}, {"O", {"##", "##"}}, {"T", {"###", ".#."}}, {"S", {".##", "##."}},
        {"L", {"#..", "###"}}, {"U", {"#.#", "###"}}, {"P", {"##", "##", "#."}}, {"plus", {".#.", "###", ".#."}},
    };
    // Doubling each character and then each row turns one picture cell into 2x2 cubes. "I" thus
    // becomes 6x2 and "O" 4x4, plain boxes that Boxes() has already added in all these positions,
    // so neither brings anything new.
    for (const auto& [name, rows] : pieces) {
        std::vector<std::string> big;
        for (const std::string& r : rows) {
            std::string wide;
            for (char ch : r) wide += std::string(2, ch);
            big.push_back(wide);
            big.push_back(wide);
        }
        for (int d = 1; d <= 2; ++d) {
            const Voxels v = Extrude(big, d);
            c.Add("piece " + name + " d" + std::to_string(d), v);
            c.Add("lying piece " + name + " d" + std::to_string(d), Lying(v));
            c.Add("turned piece " + name + " d" + std::to_string(d), v.TurnZ());
        }
    }
}

// Shapes made of two primitives.
void Combinations(Catalogue& c) {
    for (int w = 3; w <= 6; ++w)
        for (int d = 2; d <= 4; ++d) {
            const int h = (w + 1) / 2;
            const Voxels roof = Voxels::Fill(w, h, d, [&](int x, int y, int) { return x >= y && x <= w - 1 - y; });
            // Walls and roof together stay within 6 layers: a width of 6 has a roof of 3 and gets
            // walls of 2 or 3, a width of 3 has a roof of 2 and gets up to 4.
            for (int walls = 2; walls <= 6 - h; ++walls) {
                const std::string n = std::to_string(w) + "x" + std::to_string(walls) + "x" + std::to_string(d);
                const Voxels body = Box(w, walls, d);
                const Voxels house = body.Place(roof, 0, walls, 0);
                const Voxels door = Voxels::Fill(w, walls, 1, [&](int x, int y, int) { return y == 0 && x == w / 2; });
                c.Add("cottage " + n, house - door);
                // As with the towers, the door is cut last so that it opens into the hollow. At
                // depth 2 nothing is enclosed, so this repeats the solid cottage and is dropped.
                c.Add("hollow cottage " + n, house.Hollow() - door);
            }
        }
    for (int w = 4; w <= 6; ++w)
        for (int h = 3; h <= 6; ++h)
            for (int d = 1; d <= 3; ++d) {
                // Arches and bridges: a block with a gap underneath.
                const Voxels arch = Box(w, h, d) - Voxels::Fill(w, h, d, [&](int x, int y, int) {
                                        // The outer columns stay as legs. The beam on top is one
                                        // cube thick for width 4 and two for wider arches, so a
                                        // 5x3 arch has a gap one cube high and a 4x3 arch one of
                                        // two.
                                        return x > 0 && x < w - 1 && y < h - 1 - (w > 4 ? 1 : 0);
                                    });
                const std::string n = std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(d);
                c.Add("arch " + n, arch);
                // A castle wall: battlements on top.
                const Voxels wall = Box(w, h, d) - Voxels::Fill(w, h, d, [&](int x, int y, int) {
                                        return y == h - 1 && x % 2 == 1;
                                    });
                c.Add("castle wall " + n, wall);
            }
    for (int n = 4; n <= 6; ++n) {
        // A ball on a pedestal; a box with a pyramid on top.
        const Voxels base = Box(n, 1, n);
        const Voxels cube = Box(n - 2, n - 2, n - 2);
        c.Add("pedestal " + std::to_string(n), base.Place(cube, 1, 1, 1));
        // The spire's layers start one cell in from the edge and shrink by one on each side: 4 and
        // 2 wide for n = 6, 3 and 1 for n = 5. The box below is 6 - top high, so the total is
        // always 6.
        const int top = (n - 1) / 2;
        const Voxels pyramid = Voxels::Fill(n, top, n, [&](int x, int y, int z) {
            return x >= y + 1 && x <= n - 2 - y && z >= y + 1 && z <= n - 2 - y;
        });
        c.Add("box with spire " + std::to_string(n), Box(n, 6 - top, n).Place(pyramid, 0, 6 - top, 0));
    }
}

// Every shallow shape again, two and three times as deep: the same picture facing the player with
// more cubes behind it, for the harder levels.
void Deepened(Catalogue& c) {
    // A copy is needed: Add() appends to c.out, which could move its elements in the middle of the
    // loop, and the new deep shapes would be deepened again.
    const std::vector<ShapeRecipe> shallow = c.out;
    for (const ShapeRecipe& r : shallow) {
        const Voxels& v = r.voxels;
        // More than 3 layers would exceed 6 when doubled. The shapes here are already fitted, but
        // Add() fits the result again, since a deeper box puts its corners further from the
        // centre.
        if (v.Sz() > 3 || v.Count() < 12) continue;
        const Voxels twice = v.Place(v, 0, 0, v.Sz());
        // Often a repeat: the 4x3x1 wall doubled is the 4x3x2 wall from Boxes().
        c.Add(r.name + " deep", twice);
        if (v.Sz() <= 2) c.Add(r.name + " deeper", twice.Place(v, 0, 0, 2 * v.Sz()));
    }
}

}  // namespace

// When two families produce the same grid, the one called earlier keeps its name on it, so
// reordering the calls changes names as well as positions.
std::vector<ShapeRecipe> AllRecipes() {
    Catalogue c;
    Boxes(c);
    Symbols(c);
    Letters(c);
    FiguresFamily(c);
    Pyramids(c);
    Stairs(c);
    Crosses(c);
    Rings(c);
    Frames(c);
    Spheres(c);
    Towers(c);
    Combinations(c);
    Pieces(c);
    HollowBoxes(c);
    Deepened(c);
    return c.out;
}

}  // namespace mw::shapes
