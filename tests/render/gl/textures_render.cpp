// Item pictures in their texture array carry every mipmap level from the start: each the mean of the
// level above, as the GL's own mipmaps are, so that a far cube shows its picture's colours.
#include "GlFixture.h"

#include "platform/assets/Assets.h"
#include "platform/sdl/GlTextures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace mw::testing {
namespace {

class PictureArrayTest : public GlTest {};

// Enough pictures to make the array grow past its first 32 layers (the pictures already in are read
// again into the larger one), then the first two and the last are checked level by level.
TEST_F(PictureArrayTest, EveryLevelIsThereAsTheGlWouldMakeIt) {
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

}  // namespace
}  // namespace mw::testing
