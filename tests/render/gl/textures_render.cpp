// Pictures carry every mipmap level from the start, each the mean of the level above as the GL's own
// mipmaps are: item pictures in their texture array (a far cube shows its picture's colours) and the
// interface's pictures in their atlas or in a texture of their own.
#include "GlFixture.h"

#include "platform/assets/Assets.h"
#include "platform/sdl/GlTextures.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace mw::testing {
namespace {

class PictureTexturesTest : public GlTest {};

// Enough pictures to make the array grow past its first 32 layers (the pictures already in are read
// again into the larger one), then the first two and the last are checked level by level.
TEST_F(PictureTexturesTest, EveryLevelIsThereAsTheGlWouldMakeIt) {
    const Assets assets(ContentDir());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() + "/CubeItem/MaterialCube"))
        if (entry.path().extension() == ".png") names.push_back("CubeItem/MaterialCube/" + entry.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 33u);
    names.resize(33);
    PictureArray array;
    for (size_t i = 0; i < names.size(); ++i) ASSERT_EQ(array.Layer(names[i], assets), static_cast<int>(i));
    ASSERT_EQ(array.Layer(names[0], assets), 0) << "a picture already in the array keeps its layer";
    names.erase(names.begin() + 2, names.end() - 1);

    for (size_t i = 0; i < names.size(); ++i) {
        ImageRgba image;
        std::string error;
        const AssetData data = assets.LoadBytes(names[i] + ".png");
        ASSERT_TRUE(data);
        ASSERT_TRUE(DecodeImage(data.bytes, image, error)) << error;
        // The same picture on a plain texture, its levels made by the GL.
        GLuint plain = 0;
        glGenTextures(1, &plain);
        glBindTexture(GL_TEXTURE_2D, plain);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        int worst = 0;
        std::uint32_t lastMean[4] = {};
        for (int level = 1, s = image.width / 2; s > 0; ++level, s /= 2) {
            std::vector<std::uint8_t> made(static_cast<size_t>(s) * s * 4);
            glBindTexture(GL_TEXTURE_2D, plain);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, made.data());
            glBindTexture(GL_TEXTURE_2D_ARRAY, array.texture());
            GLint depth = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, level, GL_TEXTURE_DEPTH, &depth);
            ASSERT_GT(depth, array.Layer(names[i], assets));
            std::vector<std::uint8_t> layers(made.size() * static_cast<size_t>(depth));
            glGetTexImage(GL_TEXTURE_2D_ARRAY, level, GL_RGBA, GL_UNSIGNED_BYTE, layers.data());
            const std::uint8_t* ours = layers.data() + static_cast<size_t>(array.Layer(names[i], assets)) * made.size();
            for (size_t k = 0; k < made.size(); ++k) worst = std::max(worst, std::abs(int(ours[k]) - int(made[k])));
            if (s == 1)
                for (size_t c = 0; c < 4; ++c) lastMean[c] = ours[c];
        }
        glDeleteTextures(1, &plain);
        EXPECT_LE(worst, 2) << names[i] << ": a level differs from the GL's own";
        EXPECT_GT(lastMean[3], 0u) << names[i] << ": the smallest level is empty";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Board after board with other pictures: the array keeps to the pictures the current board asks for,
// a full array giving up the layers of pictures no longer asked for, and grows only when one board
// asks for more than it holds.
TEST_F(PictureTexturesTest, AFullArrayReusesTheLayersOfPicturesNoLongerDrawn) {
    const Assets assets(ContentDir());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() + "/CubeItem/MaterialCube"))
        if (entry.path().extension() == ".png") names.push_back("CubeItem/MaterialCube/" + entry.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 80u);
    PictureArray array;
    const auto board = [&](size_t first, size_t count) {
        array.BeginUse();
        std::vector<int> layers;
        for (size_t i = first; i < first + count; ++i) layers.push_back(array.Layer(names[i], assets));
        return layers;
    };
    const std::vector<int> one = board(0, 20);
    const int capacity = array.capacity();
    ASSERT_GE(capacity, 20);
    for (size_t first = 20; first + 20 <= 80; first += 20) {
        const std::vector<int> layers = board(first, 20);
        EXPECT_EQ(array.capacity(), capacity) << "board from " << first << ": no growth";
        EXPECT_EQ(std::set<int>(layers.begin(), layers.end()).size(), 20u) << "each picture its own layer";
        for (int l : layers) EXPECT_GE(l, 0);
    }
    // The first board again: its pictures read back in, each where the GL shows it.
    const std::vector<int> again = board(0, 20);
    EXPECT_EQ(array.capacity(), capacity);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array.texture());
    std::vector<std::uint8_t> layers(static_cast<size_t>(128 * 128 * 4) * static_cast<size_t>(capacity));
    glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, layers.data());
    for (size_t i = 0; i < again.size(); ++i) {
        ImageRgba image;
        std::string error;
        ASSERT_TRUE(DecodeImage(assets.LoadBytes(names[i] + ".png").bytes, image, error)) << error;
        EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(),
                               layers.begin() + static_cast<std::ptrdiff_t>(again[i]) * 128 * 128 * 4))
            << names[i];
    }
    // One board asking for more than the array holds makes it grow.
    board(0, static_cast<size_t>(capacity) + 1);
    EXPECT_GT(array.capacity(), capacity);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The levels `from`..`to` of the bound 2D texture against those the GL makes from its level 0: the
// largest difference inside `rect` (x, y, w, h at level 0, scaled down with each level).
int WorstAgainstTheGl(GLuint texture, int from, int to, const glm::ivec4& rect) {
    const auto level = [](GLuint t, int l, int& w, int& h) {
        glBindTexture(GL_TEXTURE_2D, t);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, l, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, l, GL_TEXTURE_HEIGHT, &h);
        std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, l, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    int w = 0, h = 0;
    const std::vector<std::uint8_t> base = level(texture, 0, w, h);
    GLuint made = 0;
    glGenTextures(1, &made);
    glBindTexture(GL_TEXTURE_2D, made);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, base.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    int worst = 0;
    for (int l = from; l <= to; ++l) {
        int ow = 0, oh = 0, mw = 0, mh = 0;
        const std::vector<std::uint8_t> ours = level(texture, l, ow, oh), theirs = level(made, l, mw, mh);
        EXPECT_EQ(ow, mw);
        EXPECT_EQ(oh, mh);
        if (ow != mw || oh != mh) return 255;
        for (int y = rect.y >> l; y < (rect.y + rect.w) >> l; ++y)
            for (int x = rect.x >> l; x < (rect.x + rect.z) >> l; ++x)
                for (size_t c = 0; c < 4; ++c) {
                    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(ow) + static_cast<size_t>(x)) * 4 + c;
                    worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
                }
    }
    glDeleteTextures(1, &made);
    return worst;
}

TEST_F(PictureTexturesTest, InterfacePicturesCarryTheirLevelsInTheAtlasAndOnTheirOwn) {
    const Assets assets(ContentDir());
    SpriteTextures sprites;
    const SpriteTextures::Sprite banana = sprites.Get("CubeItem/MaterialCube/banana", assets);
    const SpriteTextures::Sprite anchor = sprites.Get("CubeItem/MaterialCube/anchor", assets);
    const SpriteTextures::Sprite wide = sprites.Get("difficulty", assets);  // wider than the atlas
    ASSERT_EQ(sprites.inAtlas(), 2);
    ASSERT_EQ(sprites.onTheirOwn(), 1);
    ASSERT_NE(wide.texture, sprites.atlas());
    for (const SpriteTextures::Sprite& s : {banana, anchor}) {
        constexpr float size = SpriteTextures::kAtlasSize;
        const glm::ivec4 rect(static_cast<int>(s.u0 * size), static_cast<int>(s.v0 * size),
                              static_cast<int>((s.u1 - s.u0) * size), static_cast<int>((s.v1 - s.v0) * size));
        EXPECT_LE(WorstAgainstTheGl(sprites.atlas(), 1, SpriteTextures::kLevels - 1, rect), 2)
            << "a picture's levels in the atlas";
    }
    // Its own texture: every level there (the texture is complete), the first two as the GL's (the
    // GL filters odd sizes its own way further down).
    EXPECT_LE(WorstAgainstTheGl(wide.texture, 1, 2, {0, 0, wide.width, wide.height}), 2);
    GLint smallest = 0;
    glBindTexture(GL_TEXTURE_2D, wide.texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 10, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1) << "1520 wide: eleven levels down to one texel";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace mw::testing
