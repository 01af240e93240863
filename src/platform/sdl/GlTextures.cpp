// Loading item pictures and sprites into GL textures.
#include "platform/sdl/GlTextures.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/sdl/ImageFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mw {
namespace {

bool LoadPicture(const std::string& name, const Assets& assets, ImageRgba& image) {
    const AssetData data = assets.LoadBytes(name + ".png");
    if (!data) {
        Log::Warning("picture " + name + ".png: " + AssetStatusName(data.status) + "; drawn plain");
        return false;
    }
    std::string error;
    if (!DecodeImage(data.bytes, image, error)) {
        Log::Warning("picture " + name + ".png cannot be decoded (" + error + "); drawn plain");
        return false;
    }
    return true;
}

}  // namespace

void PictureArray::Upload(int layer, const std::vector<std::uint8_t>& pixels) {
    // Every level goes up with the picture, each texel the mean of the four under it (a box filter,
    // as mipmaps are made on the GL): making them on the GL rebuilds every layer of the array each
    // time, which a software renderer does with a shaded pass per layer and level.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const std::uint8_t* level = pixels.data();
    for (int l = 0, s = size_; s > 0; ++l, s >>= 1) {
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, l, 0, 0, layer, s, s, 1, GL_RGBA, GL_UNSIGNED_BYTE, level);
        const int half = s / 2;
        if (half == 0) break;
        std::vector<std::uint8_t>& next = l % 2 == 0 ? levelA_ : levelB_;
        next.resize(static_cast<size_t>(half) * static_cast<size_t>(half) * 4);
        const size_t row = static_cast<size_t>(s) * 4;
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x)
                for (size_t c = 0; c < 4; ++c) {
                    const std::uint8_t* q = level + static_cast<size_t>(2 * y) * row + static_cast<size_t>(2 * x) * 4 + c;
                    const unsigned sum = q[0] + q[4] + q[row] + q[row + 4];
                    next[(static_cast<size_t>(y) * static_cast<size_t>(half) + static_cast<size_t>(x)) * 4 + c] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
        level = next.data();
    }
}

PictureArray::~PictureArray() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void PictureArray::Grow(int capacity, const Assets& assets) {
    GLint maxLayers = 256;
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &maxLayers);
    capacity = std::min(capacity, static_cast<int>(maxLayers));
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D_ARRAY, tex);
    // Every mip level by hand: immutable storage is not part of OpenGL 3.3.
    for (int level = 0; (size_ >> level) > 0; ++level)
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, size_ >> level, size_ >> level, capacity, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A larger array starts empty: the pictures it already held are read again.
    for (size_t layer = 0; layer < names_.size(); ++layer) {
        ImageRgba image;
        if (LoadPicture(names_[layer], assets, image) && image.width == size_ && image.height == size_)
            Upload(static_cast<int>(layer), image.pixels);
    }
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = tex;
    capacity_ = capacity;
}

int PictureArray::Layer(const std::string& name, const Assets& assets) {
    if (auto it = layers_.find(name); it != layers_.end()) return it->second;
    ImageRgba image;
    int layer = -1;
    if (LoadPicture(name, assets, image)) {
        if (image.width != size_ || image.height != size_) {
            Log::Warning("picture " + name + ".png is " + std::to_string(image.width) + "x" +
                         std::to_string(image.height) + ", not " + std::to_string(size_) + "x" +
                         std::to_string(size_) + " as every item picture; drawn plain");
        } else {
            if (static_cast<int>(names_.size()) >= capacity_) Grow(std::max(32, capacity_ * 2), assets);
            if (static_cast<int>(names_.size()) < capacity_) {
                layer = static_cast<int>(names_.size());
                names_.push_back(name);
                glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
                Upload(layer, image.pixels);
            } else {
                Log::Warning("picture " + name + ": the picture array is full; drawn plain");
            }
        }
    }
    layers_.emplace(name, layer);
    return layer;
}

SpriteTextures::~SpriteTextures() {
    for (auto& [name, sprite] : textures_)
        if (sprite.texture && sprite.texture != atlas_) glDeleteTextures(1, &sprite.texture);
    if (atlas_) glDeleteTextures(1, &atlas_);
}

void SpriteTextures::Flush() {
    if (!dirty_ || !atlas_) return;
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glGenerateMipmap(GL_TEXTURE_2D);
    dirty_ = false;
}

bool SpriteTextures::Place(int w, int h, int& x, int& y) {
    if (w > kAtlasSize || h > kAtlasSize) return false;
    if (shelfX_ + w > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const SpriteTextures::Sprite& SpriteTextures::Get(const std::string& name, const Assets& assets) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    ImageRgba image;
    Sprite sprite;
    if (!LoadPicture(name, assets, image)) return textures_.emplace(name, sprite).first->second;
    sprite.width = image.width;
    sprite.height = image.height;
    const int w = image.width + 2 * kPadding, h = image.height + 2 * kPadding;
    int x = 0, y = 0;
    if (Place(w, h, x, y)) {
        if (!atlas_) {
            glGenTextures(1, &atlas_);
            glBindTexture(GL_TEXTURE_2D, atlas_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // Few levels: deeper ones would blend neighbours across the padding.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        // The picture with its edge pixels repeated into the padding.
        std::vector<std::uint8_t> padded(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (int py = 0; py < h; ++py) {
            const int sy = std::clamp(py - kPadding, 0, image.height - 1);
            for (int px = 0; px < w; ++px) {
                const int sx = std::clamp(px - kPadding, 0, image.width - 1);
                std::memcpy(&padded[(static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 4],
                            &image.pixels[(static_cast<size_t>(sy) * static_cast<size_t>(image.width) + static_cast<size_t>(sx)) * 4], 4);
            }
        }
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
        dirty_ = true;
        sprite.texture = atlas_;
        constexpr float size = kAtlasSize;
        sprite.u0 = static_cast<float>(x + kPadding) / size;
        sprite.v0 = static_cast<float>(y + kPadding) / size;
        sprite.u1 = static_cast<float>(x + kPadding + image.width) / size;
        sprite.v1 = static_cast<float>(y + kPadding + image.height) / size;
        ++inAtlas_;
    } else {
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        sprite.texture = tex;
        ++onTheirOwn_;
    }
    return textures_.emplace(name, sprite).first->second;
}

}  // namespace mw
