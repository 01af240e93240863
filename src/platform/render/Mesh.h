// Meshes on the CPU: vertices (position, normal, texture coordinate) and submeshes, one index list per
// material slot. Generators for the item cube and a unit quad. A GL renderer uploads a mesh once
// and tells versions apart by version().
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mw {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    // One index list per material slot, all into `vertices`.
    std::vector<std::vector<std::uint32_t>> submeshes;

    int subMeshCount() const { return static_cast<int>(submeshes.size()); }
    int TriangleCount(int submesh) const;
    int TriangleCount() const;
    // Bump after editing the data so that uploaded copies are refreshed.
    void MarkChanged() { ++version_; }
    unsigned version() const { return version_; }

    // Slots of the item cube.
    static constexpr int kPictureSlot = 0;
    static constexpr int kBodySlot = 1;
    static constexpr int kEdgeSlot = 2;

    // A cube of edge length `size` centred on the origin with rounded edges of `radius`. On each face
    // a square picture (slot 0, texture coordinates 0..1, upright) sits inset by `frame` inside the
    // flat part of the face (slot 1, the body); the rounded bevels of the edges and corners are slot 2.
    // `segments` quads run along each bevel's quarter circle. The item cube's picture takes all of
    // the flat part but a hairline: 0.74 of the cube's width (the pictures keep a clear margin of
    // their own). With `endPictures` false the top and bottom faces (local +y and -y) show the body
    // instead of the picture.
    static std::shared_ptr<Mesh> RoundedCube(float size = 0.94f, float radius = 0.09f, float frame = 0.01f,
                                            int segments = 2, bool endPictures = true);
    // The item cube every renderer of the game shares (made on first use).
    static const std::shared_ptr<Mesh>& SharedCube();
    // The same cube with pictures on its four side faces only: an arrow cube, whose arrow runs
    // along its local y axis, shows it on the faces along its path and plain ends.
    static const std::shared_ptr<Mesh>& SharedSideCube();
    // A unit square in the xy plane centred on the origin, facing -z (toward a camera looking +z).
    static const std::shared_ptr<Mesh>& SharedQuad();

private:
    unsigned version_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace mw
