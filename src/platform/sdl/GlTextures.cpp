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

// The next mipmap level of a w x h RGBA picture into `out` (at least 1 x 1): each texel the mean of
// the four under it, a box filter as the GL's own; an odd last row or column is taken twice.
void HalfLevel(const std::uint8_t* level, int w, int h, std::vector<std::uint8_t>& out) {
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    out.resize(static_cast<size_t>(hw) * static_cast<size_t>(hh) * 4);
    const auto at = [&](int x, int y) {
        return level + (static_cast<size_t>(std::min(y, h - 1)) * static_cast<size_t>(w) +
                        static_cast<size_t>(std::min(x, w - 1))) * 4;
    };
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < hw; ++x) {
            const std::uint8_t *a = at(2 * x, 2 * y), *b = at(2 * x + 1, 2 * y), *c = at(2 * x, 2 * y + 1),
                               *d = at(2 * x + 1, 2 * y + 1);
            std::uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(hw) + static_cast<size_t>(x)) * 4];
            for (size_t k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2u) / 4u);
        }
}

// Mipmaps are made here as the pictures go up, never by the GL: generating them on the GL redoes a
// whole texture (every layer of an array, all of the interface's atlas) each time a picture is
// added, which a software renderer does with a shaded pass per level (80-250 ms at the start).
// `put(level, x, y, w, h, pixels)` places one level; `levels` levels from w x h at (x, y), each at
// half the place and size of the one before.
template <typename Put>
void PutLevels(const std::uint8_t* pixels, int x, int y, int w, int h, int levels, std::vector<std::uint8_t>& a,
               std::vector<std::uint8_t>& b, Put put) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const std::uint8_t* level = pixels;
    for (int l = 0; l < levels; ++l) {
        put(l, x, y, w, h, level);
        if (l + 1 == levels) break;
        std::vector<std::uint8_t>& next = l % 2 == 0 ? a : b;
        HalfLevel(level, w, h, next);
        level = next.data();
        x /= 2;
        y /= 2;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

int LevelsOf(int w, int h) {
    int levels = 1;
    while ((std::max(w, h) >> levels) > 0) ++levels;
    return levels;
}

}  // namespace

void PictureArray::Upload(int layer, const std::vector<std::uint8_t>& pixels) {
    PutLevels(pixels.data(), 0, 0, size_, size_, LevelsOf(size_, size_), levelA_, levelB_,
              [layer](int l, int, int, int w, int h, const std::uint8_t* p) {
                  glTexSubImage3D(GL_TEXTURE_2D_ARRAY, l, 0, 0, layer, w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
              });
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

int PictureArray::Unused() const {
    int best = -1;
    for (int l = 0; l < static_cast<int>(asked_.size()); ++l)
        if (asked_[static_cast<size_t>(l)] != round_ && (best < 0 || asked_[static_cast<size_t>(l)] < asked_[static_cast<size_t>(best)]))
            best = l;
    return best;
}

int PictureArray::Layer(const std::string& name, const Assets& assets) {
    if (auto it = layers_.find(name); it != layers_.end()) {
        if (it->second >= 0) asked_[static_cast<size_t>(it->second)] = round_;
        return it->second;
    }
    ImageRgba image;
    int layer = -1;
    if (LoadPicture(name, assets, image)) {
        if (image.width != size_ || image.height != size_) {
            Log::Warning("picture " + name + ".png is " + std::to_string(image.width) + "x" +
                         std::to_string(image.height) + ", not " + std::to_string(size_) + "x" +
                         std::to_string(size_) + " as every item picture; drawn plain");
        } else {
            // Full: the pictures of earlier boards give their layers up before the array grows, so
            // that it holds what is drawn now and no more.
            const int free = static_cast<int>(names_.size()) >= capacity_ ? Unused() : -1;
            if (free >= 0) {
                layers_.erase(names_[static_cast<size_t>(free)]);
                names_[static_cast<size_t>(free)] = name;
                layer = free;
            } else {
                if (static_cast<int>(names_.size()) >= capacity_) Grow(std::max(32, capacity_ * 2), assets);
                if (static_cast<int>(names_.size()) < capacity_) {
                    layer = static_cast<int>(names_.size());
                    names_.push_back(name);
                    asked_.push_back(round_);
                }
            }
            if (layer >= 0) {
                asked_[static_cast<size_t>(layer)] = round_;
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
    // Places and sizes in whole texels of the smallest level, so that each picture's levels are made
    // from it and its padding alone.
    constexpr int kAlign = 1 << (kLevels - 1);
    const auto aligned = [](int v) { return (v + kAlign - 1) / kAlign * kAlign; };
    const int w = aligned(image.width + 2 * kPadding), h = aligned(image.height + 2 * kPadding);
    int x = 0, y = 0;
    if (Place(w, h, x, y)) {
        if (!atlas_) {
            glGenTextures(1, &atlas_);
            glBindTexture(GL_TEXTURE_2D, atlas_);
            for (int level = 0; level < kLevels; ++level)
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, kAtlasSize >> level, kAtlasSize >> level, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
            // Few levels: deeper ones would blend neighbours across the padding.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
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
        PutLevels(padded.data(), x, y, w, h, kLevels, levelA_, levelB_,
                  [](int l, int px, int py, int pw, int ph, const std::uint8_t* p) {
                      glTexSubImage2D(GL_TEXTURE_2D, l, px, py, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, p);
                  });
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
        PutLevels(image.pixels.data(), 0, 0, image.width, image.height, LevelsOf(image.width, image.height), levelA_,
                  levelB_, [](int l, int, int, int pw, int ph, const std::uint8_t* p) {
                      glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, p);
                  });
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
