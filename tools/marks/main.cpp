// make-marks: draws the picture assist's marks into <out>/UI/Marks/Mark01.png ... and refuses to
// write them when two are alike in outline (their shapes overlap by more than the limit).
//
//   make-marks --out DIR
#include "Marks.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
// Two marks whose shapes share more than this part of their union are too alike to tell apart.
constexpr double kMostOverlap = 0.8;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: make-marks --out DIR\n");
        return 2;
    }
    const auto& names = mw::marks::MarkNames();
    std::vector<std::vector<unsigned char>> masks;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) masks.push_back(mw::marks::MarkMask(i));
    for (size_t i = 0; i < masks.size(); ++i)
        for (size_t j = i + 1; j < masks.size(); ++j)
            if (const double o = mw::marks::Overlap(masks[i], masks[j]); o > kMostOverlap) {
                std::fprintf(stderr, "make-marks: %s and %s overlap by %.2f\n", names[i].c_str(), names[j].c_str(), o);
                return 1;
            }
    const fs::path dir = fs::path(argv[2]) / "UI" / "Marks";
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "Mark%02d.png", i + 1);
        const std::string path = (dir / file).string();
        if (!mw::pictures::WritePng(path, mw::marks::DrawMark(i))) {
            std::fprintf(stderr, "make-marks: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("%zu marks written to %s\n", names.size(), dir.string().c_str());
    return 0;
}
