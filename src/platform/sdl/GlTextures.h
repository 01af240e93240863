// Textures on the GL side. Item pictures share one size and live in one GL_TEXTURE_2D_ARRAY, a layer
// each, added as names are first drawn; the interface's pictures share one atlas texture, so that a
// screen of them is one draw (a picture too large for it gets a texture of its own). Everything is read
// through the assets layer. A picture that is missing, broken or of another size is logged once and
// drawn as nothing (the cube shows its plain colour).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace mw {

class Assets;

class PictureArray {
public:
    explicit PictureArray(int pictureSize = 128) : size_(pictureSize) {}
    ~PictureArray();
    PictureArray(const PictureArray&) = delete;
    PictureArray& operator=(const PictureArray&) = delete;

    // The layer of the picture `name` (resource name without ".png"), loading it on first use, its
    // mipmaps with it; -1 when it cannot be shown. A full array makes room in a layer whose picture
    // nothing has asked for since the last BeginUse, and grows only when every layer is in use.
    int Layer(const std::string& name, const Assets& assets);
    // A new round of Layer calls begins (the world's instances are written anew): what is not
    // asked for in it may give its layer up.
    void BeginUse() { ++round_; }
    GLuint texture() const { return texture_; }
    int layerCount() const { return static_cast<int>(names_.size()); }
    int capacity() const { return capacity_; }

private:
    void Grow(int capacity, const Assets& assets);
    // A picture of size_ x size_ into `layer` of the bound array, every level.
    void Upload(int layer, const std::vector<std::uint8_t>& pixels);

    int size_;
    GLuint texture_ = 0;
    int capacity_ = 0;
    std::vector<std::uint8_t> levelA_, levelB_;  // the levels being made
    // A layer whose picture nothing asked for in this round, the least recently asked; -1 for none.
    int Unused() const;

    std::vector<std::string> names_;  // by layer
    std::vector<unsigned long> asked_;  // by layer: the round it was last asked for in
    unsigned long round_ = 0;
    std::unordered_map<std::string, int> layers_;  // -1 for failed names
};

class SpriteTextures {
public:
    struct Sprite {
        GLuint texture = 0;  // 0 (logged once) when the picture cannot be loaded
        int width = 0;
        int height = 0;
        // Where the picture lies in its texture.
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    static constexpr int kAtlasSize = 1024;
    // The atlas's mipmap levels, the full size included.
    static constexpr int kLevels = 3;
    // Pixels of the picture's own edge repeated round it, so that filtering never reads a neighbour.
    static constexpr int kPadding = 4;
    ~SpriteTextures();
    // The picture content/<name>.png, its mipmaps with it: its place in the atlas, or a 2D texture
    // of its own.
    const Sprite& Get(const std::string& name, const Assets& assets);
    GLuint atlas() const { return atlas_; }
    // Pictures in the atlas / in textures of their own.
    int inAtlas() const { return inAtlas_; }
    int onTheirOwn() const { return onTheirOwn_; }

private:
    // The top-left corner of a free w x h place in the atlas (shelves, left to right), or false.
    bool Place(int w, int h, int& x, int& y);

    std::unordered_map<std::string, Sprite> textures_;
    GLuint atlas_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int inAtlas_ = 0, onTheirOwn_ = 0;
    std::vector<std::uint8_t> levelA_, levelB_;  // the levels being made
};

}  // namespace mw
