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

// Draws per measurement; the same as the checker's report so that the tuned figures are the
// reported ones.
constexpr int kDraws = 200;
// Every shape must be won in at least 30 % of the draws; tuning aims a little higher.
constexpr double kTuneFloor = 38.0;
// The casual player (no plan, random choices) should win at least this often anywhere.
constexpr double kCasualFloor = 35.0;

struct Shape {
    int id = 0;
    std::string name;
    Voxels voxels;
    std::string gridText;
    ck::ShapeRecord record;
    double winRate = 0;
    int cubes = 0;
    double casualRate = 0;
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

// Pictures by size: small shapes show few different pictures, large ones more, from two sets.
std::vector<ck::ItemSetPick> ItemSets(int id, int picks, int cubes) {
    const int first = 1 + (id - 1) % 10;
    const int second = 1 + id % 10;
    if (cubes >= 45 && picks >= 4) return {{first, (picks + 1) / 2}, {second, picks / 2}};
    return {{first, picks}};
}

void Measure(Shape& s, const ck::Catalogue& cat, uint64_t seed) {
    const ck::Grid grid = ck::ParseGrid(s.gridText);
    const ck::Report r = ck::EvaluateShape(grid, s.record, cat, seed, kDraws, ck::Kind::Shape, s.id);
    s.winRate = r.WinRate();
    s.casualRate = r.CasualRate();
}

// How often a player without a plan should win a shape: nearly always on the first shapes and
// the small ones, about half the time on the largest, with some spread so that the levels past
// 50 do not all feel alike.
double CasualTarget(const Shape& s, uint64_t seed) {
    if (s.id <= 20) return 95;
    const double t = std::clamp(std::log(s.cubes / 12.0) / std::log(120.0 / 12.0), 0.0, 1.0);
    ck::Rng rng(ck::DrawSeed(seed, 4, s.id, 0));
    const double jitter = rng.Below(17) - 8;
    const double tough = rng.Below(5) == 0 ? 15 : 0;  // one shape in five a notch harder
    return std::max(kCasualFloor, 92 - 55 * t + jitter - tough);
}

// Pictures a shape shows at the least: more as it grows (9 cubes: 2, 60: 6, 150: 12).
int MinPicks(int cubes) { return 2 + cubes / 15; }

// As many distinct picks as keep the casual player at or above the target and the bot above the
// floor; the win rates fall as the picks grow, so a binary search finds the edge.
void Tune(Shape& s, const ck::Catalogue& cat, uint64_t seed) {
    const double target = CasualTarget(s, seed);
    const auto with = [&](int picks) {
        Shape t = s;
        t.record.itemSets = ItemSets(s.id, picks, s.cubes);
        Measure(t, cat, seed);
        return t;
    };
    // Larger shapes show more pictures, as far as the floors allow.
    int lo = std::min(MinPicks(s.cubes), s.cubes / 3), hi = s.cubes / 3;
    Shape best = with(lo);
    while (lo > 2 && (best.casualRate < kCasualFloor || best.winRate < kTuneFloor)) best = with(--lo);
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        Shape t = with(mid);
        if (t.casualRate >= target && t.winRate >= kTuneFloor) {
            lo = mid;
            best = t;
        } else {
            hi = mid - 1;
        }
    }
    s = best;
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
    std::vector<int> shapes;
    int time = 0;
};

// Difficulty rises from level 2 to 50 (win rate and size), every seventh level is a breather.
std::vector<LevelPlan> PlanLevels(const std::vector<Shape>& shapes) {
    std::vector<LevelPlan> plans(kLevelCount);
    plans[0].shapes = {1};
    std::vector<bool> used(shapes.size() + 1, false);
    used[1] = true;
    // The hardest levels choose first: hard shapes are rarer than easy ones.
    std::vector<std::pair<double, int>> order;
    const auto target = [](int level, double& rate, double& size) {
        const double t = (level - 2) / double(kLevelCount - 2);
        rate = 98 - 56 * t, size = 15 + 85 * t;
        if (level % 7 == 0) rate = std::min(98.0, rate + 30), size *= 0.5;  // a breather
    };
    for (int level = 2; level <= kLevelCount; ++level) {
        double rate, size;
        target(level, rate, size);
        order.push_back({rate, level});
    }
    std::sort(order.begin(), order.end());
    for (const auto& entry : order) {
        const int level = entry.second;
        double rate, size;
        target(level, rate, size);
        const auto score = [&](const Shape& s) {
            double v = std::abs(s.casualRate - rate) + 15 * std::abs(std::log(s.cubes / size));
            if (level <= 5 && s.id <= 20) v -= 15;  // the first levels show the first shapes
            return v;
        };
        const Shape* best = nullptr;
        for (const Shape& s : shapes)
            if (!used[s.id] && s.id != 1 && (!best || score(s) < score(*best))) best = &s;
        if (!best) throw std::runtime_error("not enough shapes for the levels");
        LevelPlan& plan = plans[static_cast<size_t>(level - 1)];
        plan.shapes.push_back(best->id);
        used[best->id] = true;
        for (int extra = 0; extra < 2; ++extra) {
            const Shape* next = nullptr;
            for (const Shape& s : shapes) {
                if (used[s.id] || s.id == 1 || std::abs(s.cubes - best->cubes) > best->cubes / 4 + 3) continue;
                if (!next || score(s) < score(*next)) next = &s;
            }
            if (!next) break;
            plan.shapes.push_back(next->id);
            used[next->id] = true;
        }
        // A clock on every fourth level from level 6, generous at first.
        if (level >= 6 && level % 4 == 2) {
            int most = 0;
            for (int id : plan.shapes) most = std::max(most, shapes[static_cast<size_t>(id - 1)].cubes);
            const double perCube = 4.0 - 1.5 * (level - 2) / double(kLevelCount - 2);
            plan.time = static_cast<int>(std::ceil(most * perCube / 10.0)) * 10;
        }
    }
    return plans;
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

    // Order: the tutorial, the first shapes by name, then the rest shuffled by the seed with a
    // gentle rise in size so that the levels past 50 grow on average as they cycle.
    std::vector<ShapeRecipe> recipes = AllRecipes();
    // The tutorial's shape is shape 1 already. The 3 x 3 wall it once was stays out as well, so
    // that the shapes after it keep their numbers.
    const std::string tutorialKey = Voxels::Fill(2, 3, 2, TutorialCell).Key();
    const std::string oldTutorialKey = Voxels::Fill(3, 3, 1, [](int, int, int) { return true; }).Key();
    std::erase_if(recipes, [&](const ShapeRecipe& r) {
        return r.voxels.Key() == tutorialKey || r.voxels.Key() == oldTutorialKey;
    });
    std::vector<ShapeRecipe> ordered;
    for (const char* name : kFirstShapes) {
        auto it = std::find_if(recipes.begin(), recipes.end(), [&](const ShapeRecipe& r) { return r.name == name; });
        if (it == recipes.end()) continue;  // fitted into a shape an earlier recipe already made
        ordered.push_back(*it);
        recipes.erase(it);
    }
    while (ordered.size() < std::size(kFirstShapes)) {
        auto it = std::min_element(recipes.begin(), recipes.end(), [](const ShapeRecipe& a, const ShapeRecipe& b) {
            return a.voxels.Count() < b.voxels.Count();
        });
        ordered.push_back(*it);
        recipes.erase(it);
    }
    if (recipes.size() + ordered.size() < kShapeCount - 1)
        throw std::runtime_error("only " + std::to_string(recipes.size() + ordered.size()) + " recipes");
    // There are more recipes than shape ids: keep the plainly recognisable ones first, then the
    // simple solids, then the flat and lying variants, each tier thinned at random by the seed.
    {
        ck::Rng rng(ck::DrawSeed(seed, 5, 0, 0));
        std::vector<std::pair<std::pair<int, uint64_t>, size_t>> ranked;
        for (size_t i = 0; i < recipes.size(); ++i) ranked.push_back({{Tier(recipes[i].name), rng.Next()}, i});
        std::sort(ranked.begin(), ranked.end());
        const size_t keep = kShapeCount - 1 - ordered.size();
        std::vector<ShapeRecipe> kept;
        for (size_t i = 0; i < ranked.size() && kept.size() < keep; ++i) kept.push_back(recipes[ranked[i].second]);
        // Back to family order so that the shuffle below alone decides the ids.
        std::vector<size_t> chosen;
        for (size_t i = 0; i < ranked.size() && i < keep; ++i) chosen.push_back(ranked[i].second);
        std::sort(chosen.begin(), chosen.end());
        kept.clear();
        for (size_t i : chosen) kept.push_back(recipes[i]);
        recipes = kept;
    }
    std::vector<std::pair<double, size_t>> keys;
    {
        std::vector<size_t> bySize(recipes.size());
        for (size_t i = 0; i < bySize.size(); ++i) bySize[i] = i;
        std::stable_sort(bySize.begin(), bySize.end(), [&](size_t a, size_t b) {
            return recipes[a].voxels.Count() < recipes[b].voxels.Count();
        });
        ck::Rng rng(ck::DrawSeed(seed, 3, 0, 0));
        for (size_t rank = 0; rank < bySize.size(); ++rank) {
            const double jitter = static_cast<double>(rng.Next() >> 11) / 9007199254740992.0;
            keys.push_back({0.5 * rank / bySize.size() + 0.5 * jitter, bySize[rank]});
        }
        std::sort(keys.begin(), keys.end());
    }
    for (const auto& [key, index] : keys) ordered.push_back(recipes[index]);
    ordered.resize(kShapeCount - 1);

    std::vector<Shape> shapes(kShapeCount);
    shapes[0] = {1, "tutorial 2x3x2", {}, TutorialGrid(cat.itemSets), {1, 1, {{1, 3}}}, 0, 9, 0};
    for (int id = 2; id <= kShapeCount; ++id) {
        const ShapeRecipe& r = ordered[static_cast<size_t>(id - 2)];
        shapes[static_cast<size_t>(id - 1)] = {id, r.name, r.voxels, r.voxels.GridText(), {id, id, {}}, 0,
                                               r.voxels.Count(), 0};
    }
    Parallel(shapes.size(), threads, [&](size_t i) {
        if (i == 0) Measure(shapes[0], cat, seed);
        else Tune(shapes[i], cat, seed);
    });
    const std::vector<LevelPlan> levels = PlanLevels(shapes);

    std::filesystem::create_directories(out / "Shapes");
    std::filesystem::create_directories(out / "Catalogue");
    std::string shapesText =
        "Shapes: one record per line after these four header lines\n"
        "id,shape_id,item_sets\n"
        "id: the key the levels name; shape_id: the grid file Shapes/Shape<shape_id>.txt\n"
        "item_sets: set:count pairs separated by '|', the item picks drawn from each cube item set in order\n";
    for (const Shape& s : shapes) {
        WriteFile(ck::GridPath(out, s.id), s.gridText);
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
        const LevelPlan& p = levels[static_cast<size_t>(level - 1)];
        std::string ids;
        for (int id : p.shapes) ids += (ids.empty() ? "" : "|") + std::to_string(id);
        levelsText += std::to_string(level) + "," + ids + "," + std::to_string(p.time) + ",0\n";
    }
    WriteFile(out / "Catalogue" / "Levels.txt", levelsText);

    // A readable list of what each shape is, for people; not read by the game.
    std::string names = "id,cubes,size,win_rate_percent,casual_win_rate_percent,name\n";
    for (const Shape& s : shapes) {
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.1f,%.1f", s.winRate, s.casualRate);
        const std::string size = s.id == 1 ? "3x3x1"
                                           : std::to_string(s.voxels.Sx()) + "x" + std::to_string(s.voxels.Sy()) + "x" +
                                                 std::to_string(s.voxels.Sz());
        names += std::to_string(s.id) + "," + std::to_string(s.cubes) + "," + size + "," + rate + "," + s.name + "\n";
    }
    WriteFile(out / "Shapes" / "index.csv", names);
}

}  // namespace mw::shapes
