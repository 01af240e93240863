// make-shapes: writes the shape grids (content/Shapes/Shape<N>.txt), the shapes file and the levels
// file. Reads the cube item sets from <out>/Catalogue/CubeItemSets.txt, which the picture tool
// writes first; everything else comes from the recipes and --seed.
#include "Catalogue.h"
#include "Recipes.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    std::string out;
    uint64_t seed = 1;
    unsigned threads = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {  // every recipe: name, cubes, box
            for (const auto& r : mw::shapes::AllRecipes())
                std::printf("%s,%d,%dx%dx%d\n", r.name.c_str(), r.voxels.Count(), r.voxels.Sx(), r.voxels.Sy(),
                            r.voxels.Sz());
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: make-shapes --seed N --out CONTENT_DIR [--threads N]\n");
            return 2;
        }
        try {
            if (arg == "--out") out = argv[++i];
            else if (arg == "--seed") seed = std::stoull(argv[++i]);
            else if (arg == "--threads") threads = static_cast<unsigned>(std::stoul(argv[++i]));
            else {
                std::fprintf(stderr, "make-shapes: unknown option %s\n", arg.c_str());
                return 2;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "make-shapes: bad value for %s\n", arg.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: make-shapes --seed N --out CONTENT_DIR [--threads N]\n");
        return 2;
    }
    try {
        mw::shapes::MakeContent(out, seed, threads);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-shapes: %s\n", e.what());
        return 1;
    }
    return 0;
}
