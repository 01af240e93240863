// The committed pictures of the puzzle collection and the covers of their fragments: the sizes the
// collection's views place them at, covers that hide the whole picture when all nine lie at their
// places (and nothing beyond it), and a picture that holds something in every ninth of it.
#include "progress/PuzzlePicture.h"

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kPuzzle = std::filesystem::path(MARLOWIN_SOURCE_DIR) / "content" / "Puzzle";

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[static_cast<size_t>((y * width + x) * 4)]; }
};

Png Load(const std::string& name) {
    Png png;
    int channels = 0;
    unsigned char* data = stbi_load((kPuzzle / name).string().c_str(), &png.width, &png.height, &channels, 4);
    if (data == nullptr) return png;
    png.rgba.assign(data, data + static_cast<size_t>(png.width * png.height * 4));
    stbi_image_free(data);
    return png;
}

TEST(PuzzlePictures, TwelveOpaqueSquarePicturesOfAtLeast512Pixels) {
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE("Picture" + std::to_string(n));
        const Png png = Load("Picture" + std::to_string(n) + ".png");
        ASSERT_FALSE(png.rgba.empty());
        EXPECT_GE(png.width, 512);
        EXPECT_EQ(png.width, png.height);
        EXPECT_EQ(png.width % 3, 0) << "nine equal fragments";
        bool opaque = true;
        for (size_t i = 3; i < png.rgba.size(); i += 4) opaque = opaque && png.rgba[i] == 255;
        EXPECT_TRUE(opaque);
        // Every fragment on its own shows something: a good part of it stands apart from its
        // average colour (an animal, a sun, a roof), not a stretch of sky or grass alone.
        const int f = png.width / 3;
        for (int k = 0; k < 9; ++k) {
            double mean[3] = {0, 0, 0};
            const double count = static_cast<double>(f) * f;
            for (int y = (k / 3) * f; y < (k / 3 + 1) * f; ++y)
                for (int x = (k % 3) * f; x < (k % 3 + 1) * f; ++x)
                    for (int c = 0; c < 3; ++c) mean[c] += png.at(x, y)[c] / count;
            int apart = 0;
            for (int y = (k / 3) * f; y < (k / 3 + 1) * f; ++y)
                for (int x = (k % 3) * f; x < (k % 3 + 1) * f; ++x) {
                    const unsigned char* p = png.at(x, y);
                    apart += std::abs(p[0] - mean[0]) + std::abs(p[1] - mean[1]) + std::abs(p[2] - mean[2]) > 90.0 ? 1 : 0;
                }
            EXPECT_GT(apart / count, 0.04) << "fragment " << k << " shows nothing of its own";
        }
    }
}

// All nine covers laid over a picture as the picture view lays them: every pixel of the picture is
// hidden (the seams between neighbours included) and no cover reaches beyond the picture's edge.
TEST(PuzzlePictures, TheNineCoversHideThePictureAndStayInsideIt) {
    const Png picture = Load("Picture0.png");
    ASSERT_FALSE(picture.rgba.empty());
    const int side = picture.width, fragment = side / 3;
    std::vector<Png> covers;
    for (int i = 0; i < 9; ++i) {
        covers.push_back(Load("Cover" + std::to_string(i) + ".png"));
        const Png& c = covers.back();
        ASSERT_FALSE(c.rgba.empty()) << i;
        EXPECT_EQ(c.width, c.height);
        EXPECT_NEAR(static_cast<float>(c.width) / static_cast<float>(fragment), mw::PuzzlePicture::kCoverScale, 1e-3f)
            << "the views size cover " << i << " by this ratio";
        EXPECT_EQ(c.at(0, 0)[3], 0) << "a piece, not a box";
        EXPECT_EQ(c.at(c.width / 2, c.height / 2)[3], 255);
    }
    const int margin = (covers[0].width - fragment) / 2;
    std::vector<double> open(static_cast<size_t>(side * side), 1.0);  // how much of each pixel shows through
    for (int i = 0; i < 9; ++i) {
        const Png& c = covers[static_cast<size_t>(i)];
        const int ox = (i % 3) * fragment - margin, oy = (i / 3) * fragment - margin;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const double a = c.at(x, y)[3] / 255.0;
                const int px = ox + x, py = oy + y;
                if (px < 0 || py < 0 || px >= side || py >= side) {
                    ASSERT_EQ(a, 0.0) << "cover " << i << " reaches beyond the picture at " << px << "," << py;
                    continue;
                }
                open[static_cast<size_t>(py * side + px)] *= 1.0 - a;
            }
    }
    int seen = 0;
    double worst = 0;
    for (const double o : open) {
        seen += o > 0.02 ? 1 : 0;
        worst = std::max(worst, o);
    }
    EXPECT_LT(worst, 0.3) << "no pixel of the picture shows through more than a smoothed seam";
    EXPECT_LT(seen, side * side / 100) << "seams only";
}

}  // namespace
