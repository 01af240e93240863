// The content that make-shapes writes: 688 shapes with their grids and item sets, and the 50
// levels, chosen with the level checker's bot so that difficulty rises with breathers.
#pragma once

#include <cstdint>
#include <filesystem>

namespace mw::shapes {

constexpr int kShapeCount = 688;
constexpr int kLevelCount = 50;

// Writes Shapes/Shape1.txt ... Shape688.txt, Catalogue/Shapes.txt and Catalogue/Levels.txt under
// `out`, reading Catalogue/CubeItemSets.txt from there. `threads` 0 means one per core.
void MakeContent(const std::filesystem::path& out, uint64_t seed, unsigned threads);

}  // namespace mw::shapes
