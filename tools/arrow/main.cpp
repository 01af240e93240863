// make-arrow: draws the arrow that a challenge stage's cubes wear into <out>/Challenges/Arrow.png:
// a thick arrow pointing at the picture's bottom edge, outlined in white. A cube is turned so that
// its side faces' "down" is the way it leaves, so on each of the four faces along its path the
// arrow points that way, whichever side the stack shows. Integer arithmetic: same bytes everywhere.
//
//   make-arrow --out DIR
#include "Picture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace mw::pictures;

namespace {

// Inside the arrow: a shaft down the middle and a head whose sides close in to the tip.
bool InArrow(int x, int y) {
    constexpr int kCentre = kPictureSize / 2, kShaftHalf = 15, kShaftTop = 14, kHeadTop = 62, kHeadHalf = 46,
                  kTip = 116;
    const int dx = std::abs(2 * x + 1 - 2 * kCentre);  // twice the distance to the centre line
    if (y >= kShaftTop && y < kHeadTop) return dx <= 2 * kShaftHalf;
    if (y >= kHeadTop && y <= kTip) return dx * (kTip - kHeadTop) <= 2 * kHeadHalf * (kTip - y);
    return false;
}

Image DrawArrow() {
    Image image{kPictureSize, kPictureSize, std::vector<std::uint8_t>(static_cast<size_t>(kPictureSize * kPictureSize * 4), 0)};
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x) {
            if (!InArrow(x, y)) continue;
            std::uint8_t* p = &image.rgba[static_cast<size_t>((y * kPictureSize + x) * 4)];
            p[0] = 36;
            p[1] = 72;
            p[2] = 168;
            p[3] = 255;
        }
    return Outlined(image, 4, 255, 255, 255);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: make-arrow --out DIR\n");
        return 2;
    }
    const fs::path dir = fs::path(argv[2]) / "Challenges";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string file = (dir / "Arrow.png").string();
    if (!WritePng(file, DrawArrow())) {
        std::fprintf(stderr, "make-arrow: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
