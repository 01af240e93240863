// Ordering the recipes into shape ids, choosing each shape's item sets by measuring it with the
// bot, choosing the levels, and writing the files.
#include "Catalogue.h"

#include "Checker.h"
#include "Recipes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace mw::shapes {
namespace {

namespace ck = mw::checker;

// Draws of the rough measure of how hard a grid can be made, and of each step of the tuning. The
// level checker then plays every level over its own 1 200 draws.
constexpr int kProbeDraws = 150;
constexpr int kTuneDraws = 400;
// A grid serves a target when its hardest item sets leave the casual player this far below it.
constexpr double kMargin = 3.0;
// Shape records of levels 9-50 come after the 688 shapes; they reuse the grid files.
constexpr int kFirstLevelRecord = kShapeCount + 1;
// Seed tags of the tool's own draws (the checker uses 1 and 2).
enum Tag { kShuffleTag = 3, kProbeTag = 10, kTuneTag = 11 };

// A grid the shapes can be made of.
struct GridChoice {
    std::string name;
    Voxels voxels;
    std::string text;
    ck::Grid parsed;
    int cubes = 0;
    int tier = 0;
    double hardest = 100;  // the casual win rate with the most pictures the item sets allow
    int file = 0;          // its grid file number once it is written, 0 before
};

// One record of the shapes file.
struct Shape {
    int id = 0;
    int grid = -1;  // index into the grid choices; -1 for the tutorial
    ck::ShapeRecord record;
    int picks = 0;
    double casualRate = 0;
    std::vector<double> seconds;  // modelled seconds of the cleared games of the tuning's last measure
};

// The first level: nine cubes, two wide, three high and two deep. The tutorial hand points at
// cells 2, 0 and 1 in that order, at places that form an L (cell 2 above cell 0, cell 1 to the
// right of cell 0), so the box is two cells wide: cell 2 is (0, 1, 0). Those three cubes, in the
// front layer facing the player, show one picture; the rest of the front and three cubes behind
// mix two more pictures, and every cube can be reached without turning the stack once the cubes
// in front of it are gone.
bool TutorialCell(int x, int y, int z) {
    if (z == 0) return true;
    return (x == 0 && y == 0) || (x == 1 && y == 1) || (x == 0 && y == 2);
}

std::string TutorialGrid(const std::vector<ck::ItemSetRecord>& sets) {
    const ck::ItemSetRecord* fruit = nullptr;
    for (const auto& s : sets)
        if (s.id == 1) fruit = &s;
    if (!fruit || fruit->items.size() < 3) throw std::runtime_error("item set 1 needs at least three items");
    const int a = fruit->items[0], b = fruit->items[1], c = fruit->items[2];
    // front layer, rows y = 0, 1, 2 (x = 0, 1); then the back layer's three cubes
    const int front[3][2] = {{a, a}, {a, b}, {c, b}};
    const int back[3][2] = {{c, 0}, {0, b}, {c, 0}};
    std::string text;
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x) {
                if (!TutorialCell(x, y, z)) continue;
                const int v = z == 0 ? front[y][x] : back[y][x];
                text += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "," + std::to_string(v) + "\n";
            }
    return text;
}

// Shapes 2-20 are the small, plain ones the first levels are made of.
const char* const kFirstShapes[] = {
    "letter V d1", "wall 4x3x1", "heart d1", "stairs 3 steps w2", "plus 3 arm1 d2", "diamond d1",
    "letter T d1", "wall 3x2x2", "star d1", "pyramid 3 even", "frame 4x4 t1 d1", "letter L d2",
    "wall 6x2x1", "heart d2", "piece T d1", "wall 3x3x2", "stairs 4 steps w1", "ring 4 in8 d1",
    "moon d1",
};

// 0: figures, symbols, letters, round and pointed solids; 1: boxes, frames, stairs and other plain
// solids; 2: the lying, tiled and stencilled variants.
int Tier(const std::string& name) {
    const auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    for (const char* p : {"lying", "tile", "stencil", "block letter", "turned piece", "slab", "side roof"})
        if (starts(p)) return 2;
    for (const char* p : {"wall", "pillar", "hollow box", "tunnel box", "tub", "frame", "stairs", "piece", "arch",
                          "castle wall", "roof", "step hill", "x cross", "tall cross"})
        if (starts(p)) return 1;
    return 0;
}

// Picks spread over one, two or three neighbouring item sets, starting with the shape's theme:
// more picks show more different pictures, and more sets more still.
std::vector<ck::ItemSetPick> ItemSets(int id, int picks) {
    const int sets = picks <= 5 ? 1 : picks <= 12 ? 2 : 3;
    std::vector<ck::ItemSetPick> out;
    for (int j = 0; j < sets; ++j)
        out.push_back({1 + (id - 1 + j) % 10, picks / sets + (j < picks % sets ? 1 : 0)});
    return out;
}

int MaxPicks(int cubes) { return std::max(2, std::min(cubes / 3, 30)); }

struct Measured {
    double casual = 0;
    std::vector<double> seconds;
};

// The casual player over `draws` draws of one shape record (the same draws whatever its picks, so
// that two pick counts are compared on equal boards); the modelled seconds of the cleared games
// only when `timed`.
Measured Measure(const ck::Grid& grid, const ck::ShapeRecord& record, const ck::Catalogue& cat, uint64_t seed,
                 int draws, int tag, int id, bool timed = false) {
    Measured m;
    int wins = 0;
    for (int d = 0; d < draws; ++d) {
        ck::Rng rng(ck::DrawSeed(seed, tag, id, d));
        const ck::Board board = ck::LoadBoard(grid, record, cat, rng);
        const ck::PlayResult r = ck::Play(board, ck::Strategy::Casual, 0, rng.Next());
        if (!r.won) continue;
        ++wins;
        if (timed) m.seconds.push_back(ck::PlaySeconds(board, r.moves));
    }
    m.casual = 100.0 * wins / draws;
    return m;
}

// The casual win rate aimed at on each level: from the tutorial down to 62 % at level 50, then on
// from there to 40 % at level 718; every seventh level a breather 28 points easier.
double Target(int level) {
    double t = level <= 50 ? 98 - 36.0 * (level - 2) / 48.0 : 61 - 21 * std::pow((level - 51) / 667.0, 0.8);
    if (level % 7 == 0) t = std::min(96.0, t + 28);
    return t;
}

// Timed levels: every fourth from level 6. Their clock takes this many points off the casual rate.
bool Timed(int level) { return level >= 6 && level <= kLevelCount && level % 4 == 2; }
constexpr double kClockShare = 6.0;
// What a level's candidates are tuned to: its target, the clock's share more on a timed level.
double TunedTarget(int level) { return Timed(level) ? std::min(99.0, Target(level) + kClockShare) : Target(level); }

// Cubes aimed at on levels 9-50: from 20 to 90, half on a breather.
double SizeHint(int level) {
    const double size = 20 * std::pow(90.0 / 20.0, (level - 9) / 41.0);
    return level % 7 == 0 ? size * 0.5 : size;
}

// The most picks at which the casual player still wins `target` % of the draws; the rate falls as
// the picks grow, so a binary search finds the edge.
void Tune(Shape& s, const GridChoice& g, double target, bool timed, const ck::Catalogue& cat, uint64_t seed) {
    const auto with = [&](int picks) {
        Shape t = s;
        t.picks = picks;
        t.record.itemSets = ItemSets(s.id, picks);
        const Measured m = Measure(g.parsed, t.record, cat, seed, kTuneDraws, kTuneTag, s.id, timed);
        t.casualRate = m.casual;
        t.seconds = m.seconds;
        return t;
    };
    // The first small shapes show few pictures, as the first levels always did: 3 on 9 cubes, 5 on 18.
    int lo = 2, hi = s.id <= 20 ? std::min(MaxPicks(g.cubes), 2 + g.cubes / 6) : MaxPicks(g.cubes);
    Shape best = with(lo);
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        Shape t = with(mid);
        if (t.casualRate >= target) {
            lo = mid;
            best = std::move(t);
        } else {
            hi = mid - 1;
        }
    }
    s = std::move(best);
}

template <typename F>
void Parallel(size_t count, unsigned threads, F&& job) {
    std::atomic<size_t> next{0};
    std::vector<std::string> errors(count);
    auto worker = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                job(i);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    for (const std::string& e : errors)
        if (!e.empty()) throw std::runtime_error(e);
}

struct LevelPlan {
    std::vector<int> shapes;  // shape record ids
    int time = 0;
};

// The grid for each target, hardest targets first since hard grids are the rarer ones: the grid
// whose hardest rate is closest below the target (recognisable figures first on a near tie), so
// that every level can be tuned to its target; the hardest grid left when none is hard enough.
std::vector<int> AssignGrids(const std::vector<double>& targets, const std::vector<GridChoice>& grids,
                             std::vector<bool>& used) {
    std::vector<size_t> order(targets.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return targets[a] < targets[b]; });
    std::vector<int> chosen(targets.size(), -1);
    for (size_t i : order) {
        int best = -1;
        double bestScore = 0;
        for (size_t g = 0; g < grids.size(); ++g) {
            if (used[g]) continue;
            const double room = targets[i] - kMargin - grids[g].hardest;
            const double score = room >= 0 ? room + 2.0 * grids[g].tier : 1000 - room;
            if (best < 0 || score < bestScore) best = static_cast<int>(g), bestScore = score;
        }
        if (best < 0) throw std::runtime_error("not enough grids for the levels");
        chosen[i] = best;
        used[static_cast<size_t>(best)] = true;
    }
    return chosen;
}

// Up to three candidate grids for level 9-50 among the grids of the cycle (so no grid file is
// added): hard enough for its target, near its size, the least used first, of about the same size
// as each other.
std::vector<int> LevelGrids(int level, const std::vector<GridChoice>& grids, std::vector<int>& uses) {
    const double target = TunedTarget(level);
    const double size = SizeHint(level);
    const auto score = [&](const GridChoice& g, size_t i) {
        const double room = target - kMargin - g.hardest;
        // Room to spare costs too: a grid far easier than the target at its hardest is tuned on few
        // picks, where one pick more or less moves the rate by many points.
        return std::abs(std::log(g.cubes / size)) + (room < 0 ? 5 - room / 10 : room / 15) + 0.4 * uses[i] + 0.1 * g.tier;
    };
    std::vector<int> out;
    for (int k = 0; k < 3; ++k) {
        int best = -1;
        for (size_t i = 0; i < grids.size(); ++i) {
            if (grids[i].file == 0 || std::find(out.begin(), out.end(), static_cast<int>(i)) != out.end()) continue;
            if (!out.empty() && std::abs(grids[i].cubes - grids[static_cast<size_t>(out[0])].cubes) > grids[static_cast<size_t>(out[0])].cubes / 4 + 3)
                continue;
            if (best < 0 || score(grids[i], i) < score(grids[static_cast<size_t>(best)], static_cast<size_t>(best)))
                best = static_cast<int>(i);
        }
        if (best < 0) break;
        out.push_back(best);
        ++uses[static_cast<size_t>(best)];
    }
    return out;
}

// The clock of a timed level: the time within which the cleared games of its candidates keep
// `keep` of their wins, rounded up to ten seconds.
int TimeLimit(const std::vector<const Shape*>& shapes, double target) {
    std::vector<double> seconds;
    double rate = 0;
    for (const Shape* s : shapes) {
        seconds.insert(seconds.end(), s->seconds.begin(), s->seconds.end());
        rate += s->casualRate / static_cast<double>(shapes.size());
    }
    if (seconds.empty()) return 0;
    std::sort(seconds.begin(), seconds.end());
    const double keep = std::clamp(target / std::max(rate, 1.0), 0.5, 0.98);
    const double at = seconds[std::min(seconds.size() - 1, static_cast<size_t>(keep * static_cast<double>(seconds.size())))];
    return static_cast<int>(std::ceil(at / 10.0)) * 10;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void MakeContent(const std::filesystem::path& out, uint64_t seed, unsigned threads) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    ck::Catalogue cat;
    const auto setsPath = out / "Catalogue" / "CubeItemSets.txt";
    cat.itemSets = ck::ParseItemSets(ck::ReadTextFile(setsPath), setsPath.string());

    std::vector<ShapeRecipe> recipes = AllRecipes();
    // The tutorial's shape is shape 1 already. The 3 x 3 wall it once was stays out as well.
    const std::string tutorialKey = Voxels::Fill(2, 3, 2, TutorialCell).Key();
    const std::string oldTutorialKey = Voxels::Fill(3, 3, 1, [](int, int, int) { return true; }).Key();
    std::erase_if(recipes, [&](const ShapeRecipe& r) {
        return r.voxels.Key() == tutorialKey || r.voxels.Key() == oldTutorialKey;
    });
    // Shapes 2-20: the small plain ones of levels 2-8.
    std::vector<ShapeRecipe> first;
    for (const char* name : kFirstShapes) {
        auto it = std::find_if(recipes.begin(), recipes.end(), [&](const ShapeRecipe& r) { return r.name == name; });
        if (it == recipes.end()) continue;  // fitted into a shape an earlier recipe already made
        first.push_back(*it);
        recipes.erase(it);
    }
    while (first.size() < std::size(kFirstShapes)) {
        auto it = std::min_element(recipes.begin(), recipes.end(), [](const ShapeRecipe& a, const ShapeRecipe& b) {
            return a.voxels.Count() < b.voxels.Count();
        });
        first.push_back(*it);
        recipes.erase(it);
    }
    // Every other recipe is a grid the levels may use, in an order shuffled by the seed so that the
    // choice among equals does not follow the families.
    std::vector<GridChoice> grids;
    {
        ck::Rng rng(ck::DrawSeed(seed, kShuffleTag, 0, 0));
        std::vector<std::pair<uint64_t, size_t>> keys;
        for (size_t i = 0; i < recipes.size(); ++i) keys.push_back({rng.Next(), i});
        std::sort(keys.begin(), keys.end());
        for (const auto& [key, i] : keys) {
            const ShapeRecipe& r = recipes[i];
            const std::string text = r.voxels.GridText();
            grids.push_back({r.name, r.voxels, text, ck::ParseGrid(text), r.voxels.Count(), Tier(r.name), 100, 0});
        }
    }
    if (grids.size() < kShapeCount - 20) throw std::runtime_error("only " + std::to_string(grids.size()) + " grids");
    // How hard each grid can be made: the casual rate with the most pictures.
    Parallel(grids.size(), threads, [&](size_t i) {
        GridChoice& g = grids[i];
        const ck::ShapeRecord probe{1, 1, ItemSets(static_cast<int>(i % 10) + 1, MaxPicks(g.cubes))};
        g.hardest = Measure(g.parsed, probe, cat, seed, kProbeDraws, kProbeTag, static_cast<int>(i)).casual;
    });

    // Shapes 21-688 are levels 51-718 in order: each gets the grid that suits its level's target.
    std::vector<bool> used(grids.size(), false);
    std::vector<double> cycleTargets;
    for (int level = kLevelCount + 1; level <= kLevelCount + kShapeCount - 20; ++level) cycleTargets.push_back(Target(level));
    const std::vector<int> cycle = AssignGrids(cycleTargets, grids, used);

    std::vector<Shape> shapes(kShapeCount);
    std::vector<double> targets(kShapeCount, 0);
    std::vector<bool> timed(kShapeCount, false);  // a candidate of a timed level
    shapes[0] = {1, -1, {1, 1, {{1, 3}}}, 3, 0, {}};
    std::vector<GridChoice> firstGrids;
    for (int id = 2; id <= 20; ++id) {
        const ShapeRecipe& r = first[static_cast<size_t>(id - 2)];
        const std::string text = r.voxels.GridText();
        firstGrids.push_back({r.name, r.voxels, text, ck::ParseGrid(text), r.voxels.Count(), 0, 100, id});
    }
    // Levels 2-8 take shapes 2-20, candidates of one size on each level but the last (a level
    // restarted on another candidate keeps its size).
    std::vector<LevelPlan> plans(kLevelCount);
    plans[0].shapes = {1};
    // 12 cubes (pyramid, wall, ring), 9 (letter V, plus, letter T), 18 (heart, letter L, piece T),
    // 15 (diamond, star), 12 (wall, stairs, moon), 9 (a wall and a slab), and the three left (12,
    // 18 and 30 cubes).
    const std::vector<std::vector<int>> early = {{11, 13, 17}, {2, 6, 8}, {4, 12, 15}, {7, 10}, {3, 5, 18}, {19, 20}, {9, 16, 14}};
    for (size_t e = 0; e < early.size(); ++e) plans[e + 1].shapes = early[e];
    for (int id = 2; id <= 20; ++id) {
        int level = 0;
        for (size_t e = 0; e < early.size(); ++e)
            if (std::find(early[e].begin(), early[e].end(), id) != early[e].end()) level = static_cast<int>(e) + 2;
        targets[static_cast<size_t>(id - 1)] = TunedTarget(level);
        timed[static_cast<size_t>(id - 1)] = Timed(level);
        shapes[static_cast<size_t>(id - 1)] = {id, -1, {id, id, {}}, 0, 0, {}};
    }
    for (size_t p = 0; p < cycle.size(); ++p) {
        const int id = 21 + static_cast<int>(p);
        shapes[static_cast<size_t>(id - 1)] = {id, cycle[p], {id, id, {}}, 0, 0, {}};
        targets[static_cast<size_t>(id - 1)] = cycleTargets[p];
        grids[static_cast<size_t>(cycle[p])].file = id;
    }
    // Levels 9-50: three candidates each, records after the cycle's shapes, reusing grid files.
    std::vector<int> uses(grids.size(), 0);
    int next = kFirstLevelRecord;
    for (int level = 9; level <= kLevelCount; ++level) {
        for (int g : LevelGrids(level, grids, uses)) {
            plans[static_cast<size_t>(level - 1)].shapes.push_back(next);
            shapes.push_back({next, g, {next, 0, {}}, 0, 0, {}});
            targets.push_back(TunedTarget(level));
            timed.push_back(Timed(level));
            ++next;
        }
    }

    const auto gridOf = [&](const Shape& s) -> const GridChoice& {
        return s.grid >= 0 ? grids[static_cast<size_t>(s.grid)] : firstGrids[static_cast<size_t>(s.id - 2)];
    };
    for (Shape& s : shapes)
        if (s.grid >= 0) s.record.shapeId = grids[static_cast<size_t>(s.grid)].file;
    const ck::Grid tutorial = ck::ParseGrid(TutorialGrid(cat.itemSets));
    Parallel(shapes.size(), threads, [&](size_t i) {
        Shape& s = shapes[i];
        if (s.id == 1) {
            s.casualRate = Measure(tutorial, s.record, cat, seed, kTuneDraws, kTuneTag, 1).casual;
            return;
        }
        Tune(s, gridOf(s), targets[i], timed[i], cat, seed);
    });
    for (int level = 6; level <= kLevelCount; ++level) {
        if (!Timed(level)) continue;
        LevelPlan& plan = plans[static_cast<size_t>(level - 1)];
        std::vector<const Shape*> candidates;
        for (int id : plan.shapes)
            for (const Shape& s : shapes)
                if (s.id == id) candidates.push_back(&s);
        plan.time = TimeLimit(candidates, Target(level));
    }

    std::filesystem::create_directories(out / "Shapes");
    std::filesystem::create_directories(out / "Catalogue");
    WriteFile(ck::GridPath(out, 1), TutorialGrid(cat.itemSets));
    for (int id = 2; id <= kShapeCount; ++id) WriteFile(ck::GridPath(out, id), gridOf(shapes[static_cast<size_t>(id - 1)]).text);
    std::string shapesText =
        "Shapes: one record per line after these four header lines\n"
        "id,shape_id,item_sets\n"
        "id: the key the levels name; shape_id: the grid file Shapes/Shape<shape_id>.txt\n"
        "item_sets: set:count pairs separated by '|', the item picks drawn from each cube item set in order\n";
    for (const Shape& s : shapes) {
        std::string sets;
        for (const auto& p : s.record.itemSets)
            sets += (sets.empty() ? "" : "|") + std::to_string(p.id) + ":" + std::to_string(p.count);
        shapesText += std::to_string(s.id) + "," + std::to_string(s.record.shapeId) + "," + sets + "\n";
    }
    WriteFile(out / "Catalogue" / "Shapes.txt", shapesText);

    std::string levelsText =
        "Levels 1-50: one record per line after these four header lines; the level number is the record number\n"
        "id,shape_ids,time,gold_blocks\n"
        "shape_ids: candidate shapes separated by '|', one is picked at random when the level starts\n"
        "time: limit in seconds, 0 for none; gold_blocks: unused, 0\n";
    for (int level = 1; level <= kLevelCount; ++level) {
        const LevelPlan& p = plans[static_cast<size_t>(level - 1)];
        std::string ids;
        for (int id : p.shapes) ids += (ids.empty() ? "" : "|") + std::to_string(id);
        levelsText += std::to_string(level) + "," + ids + "," + std::to_string(p.time) + ",0\n";
    }
    WriteFile(out / "Catalogue" / "Levels.txt", levelsText);

    // A readable list of what each shape record is, for people; not read by the game.
    std::string names = "id,cubes,size,grid,picks,target_percent,casual_win_rate_percent,name\n";
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        char rate[48];
        std::snprintf(rate, sizeof rate, "%.1f,%.1f", targets[i], s.casualRate);
        std::string size = "2x3x2", name = "tutorial 2x3x2";
        int cubes = 9;
        if (s.id != 1) {
            const GridChoice& g = gridOf(s);
            size = std::to_string(g.voxels.Sx()) + "x" + std::to_string(g.voxels.Sy()) + "x" + std::to_string(g.voxels.Sz());
            name = g.name, cubes = g.cubes;
        }
        names += std::to_string(s.id) + "," + std::to_string(cubes) + "," + size + "," + std::to_string(s.record.shapeId) +
                 "," + std::to_string(s.picks) + "," + rate + "," + name + "\n";
    }
    WriteFile(out / "Shapes" / "index.csv", names);
}

}  // namespace mw::shapes
