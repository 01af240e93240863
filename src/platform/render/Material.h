// A material: how a surface is drawn. A colour, a main texture named by its resource, a shader name
// (renderers that share mesh and shader are batched), a render queue, blending, and a few named int
// properties and keywords that effects switch at run time (a fade turns on alpha blending this way).
#pragma once

#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// Blend factors by their customary numbers, as effects set them through int properties.
enum class BlendFactor { Zero = 0, One = 1, DstColor = 2, SrcColor = 3, OneMinusDstColor = 4, SrcAlpha = 5,
                         OneMinusSrcColor = 6, DstAlpha = 7, OneMinusDstAlpha = 8, SrcAlphaSaturate = 9,
                         OneMinusSrcAlpha = 10 };

namespace shaders {
// Item cubes: slot 0 shows the picture over the colour, the other slots are plain lit colour.
inline constexpr std::string_view kCube = "Cube";
// Lit plain colour for any other mesh.
inline constexpr std::string_view kLit = "Lit";
// Unlit colour times texture (sprites, lines, particles).
inline constexpr std::string_view kUnlit = "Unlit";
}  // namespace shaders

namespace queues {
inline constexpr int kOpaque = 2000;
inline constexpr int kTransparent = 3000;
// Queues above this are drawn after the opaque ones, blended, back to front.
inline constexpr int kLastOpaque = 2500;
}  // namespace queues

class Material {
public:
    Material() = default;
    explicit Material(std::string name, std::string_view shader = shaders::kCube)
        : name(std::move(name)), shader(shader) {}

    std::string name;
    std::string shader{shaders::kCube};
    // Resource name of the main texture without extension ("CubeItem/MaterialCube/apple"); empty
    // for none.
    std::string mainTexture;
    // Cubes: a second picture of the same size drawn small in a corner of the first slot's face
    // over the main one (empty for none). Set with MarkChanged, as a texture name change is.
    std::string markTexture;
    // Cube shader: resource name of the skin laid over the whole cube ("Skins/Skin3"): its colour
    // multiplies the slot colours, its alpha is the gloss. Empty for a plain cube.
    std::string detailTexture;
    // Changes of the queue, the shader or the texture name of a material already drawn are seen
    // with its next change through a call below (or MarkChanged).
    int renderQueue = queues::kOpaque;
    // A material made without a colour property cannot be faded (effects check HasProperty).
    bool hasColor = true;

    // Blended when its queue lies after the opaque ones or alpha blending is switched on.
    bool IsTransparent() const;
    BlendFactor srcBlend() const;
    BlendFactor dstBlend() const;
    bool zWrite() const;

    // Named properties: "_Color" exists while hasColor; the int ones are what SetInt stored.
    bool HasProperty(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name, int fallback = 0) const;
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& color);
    void SetAlpha(float alpha) { SetColor({color_.r, color_.g, color_.b, alpha}); }

    // Moves with every change of the int properties and keywords (not of the colour).
    unsigned version() const { return version_; }
    void MarkChanged();
    // Becomes like `other` in place (its buffers reused); the version moves on, as for any change.
    void CopyFrom(const Material& other);
    // Moves with every change of any material through the calls above: while it stays, no
    // material has changed since.
    static unsigned long Changes() { return changes_; }

private:
    static inline unsigned long changes_ = 0;
    glm::vec4 color_{1, 1, 1, 1};
    unsigned version_ = 0;
    std::map<std::string, int, std::less<>> ints_;
    std::vector<std::string> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace mw
