// Textures on the GL side. Item pictures share one size and live in one GL_TEXTURE_2D_ARRAY, a layer
// each, added as names are first drawn; other sprites are plain 2D textures. Everything is read
// through the assets layer. A picture that is missing, broken or of another size is logged once and
// drawn as nothing (the cube shows its plain colour).
#pragma once

#include <epoxy/gl.h>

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

    // The layer of the picture `name` (resource name without ".png"), loading it on first use; -1
    // when it cannot be shown.
    int Layer(const std::string& name, const Assets& assets);
    // Rebuilds the mipmaps of what was added since the last call; call before drawing.
    void Flush();
    GLuint texture() const { return texture_; }
    int layerCount() const { return static_cast<int>(names_.size()); }

private:
    void Grow(int capacity, const Assets& assets);

    int size_;
    GLuint texture_ = 0;
    int capacity_ = 0;
    bool dirty_ = false;
    std::vector<std::string> names_;  // by layer
    std::unordered_map<std::string, int> layers_;  // -1 for failed names
};

class SpriteTextures {
public:
    struct Sprite {
        GLuint texture = 0;  // 0 (logged once) when the picture cannot be loaded
        int width = 0;
        int height = 0;
    };
    ~SpriteTextures();
    // A 2D texture of content/<name>.png.
    const Sprite& Get(const std::string& name, const Assets& assets);

private:
    std::unordered_map<std::string, Sprite> textures_;
};

}  // namespace mw
