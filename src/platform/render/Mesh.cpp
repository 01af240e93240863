// Mesh generators. The rounded cube is made face by face: each face is a grid whose rows and columns
// are placed so that, pushed out onto the rounded box, the bevel rows land at equal angles on the
// edge's quarter circle. Neighbouring faces meet on the bevel's 45-degree line with equal positions,
// so the surface is closed and its normals are smooth.
#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <cmath>

namespace mw {

int Mesh::TriangleCount(int submesh) const {
    return static_cast<int>(submeshes[static_cast<size_t>(submesh)].size() / 3);
}

int Mesh::TriangleCount() const {
    int n = 0;
    for (const auto& s : submeshes) n += static_cast<int>(s.size() / 3);
    return n;
}

std::shared_ptr<Mesh> Mesh::RoundedCube(float size, float radius, float frame, int segments, bool endPictures) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "RoundedCube";
    mesh->submeshes.resize(3);
    const float h = size * 0.5f;
    const float flat = h - radius;            // half width of the flat part of a face
    const float pic = std::max(flat - frame, 0.0f);  // half width of the picture

    // Sample positions across a face from -h to +h: the bevel half (0..45 degrees) at each side, the
    // frame, the picture.
    std::vector<float> stops;
    std::vector<int> zone;  // per interval: 2 bevel, 1 frame, 0 picture
    auto bevel = [&](int k) { return radius * std::tan(glm::radians(45.0f) * static_cast<float>(k) / segments); };
    for (int k = segments; k >= 1; --k) stops.push_back(-flat - bevel(k));
    stops.push_back(-flat);
    stops.push_back(-pic);
    stops.push_back(pic);
    stops.push_back(flat);
    for (int k = 1; k <= segments; ++k) stops.push_back(flat + bevel(k));
    for (int k = 0; k < segments; ++k) zone.push_back(2);
    zone.push_back(1);
    zone.push_back(0);
    zone.push_back(1);
    for (int k = 0; k < segments; ++k) zone.push_back(2);
    const int n = static_cast<int>(stops.size());

    // Each face: its normal, and the directions of its texture's u (right) and v (up) as a viewer
    // outside sees them on screen (the world is left-handed: right x up = -normal on every face).
    // Side faces stand upright; the top and bottom read toward -z.
    struct Face { glm::vec3 normal, right, up; };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front, toward a camera looking +z
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
    };

    for (const Face& f : faces) {
        const bool picture = endPictures || f.normal.y == 0.0f;
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const glm::vec3 q = f.normal * h + f.right * stops[static_cast<size_t>(i)] + f.up * stops[static_cast<size_t>(j)];
                const glm::vec3 c = glm::clamp(q, glm::vec3(-flat), glm::vec3(flat));
                const glm::vec3 d = q - c;
                const float len = glm::length(d);
                const glm::vec3 nrm = len > 1e-6f ? d / len : f.normal;
                Vertex v;
                v.position = c + nrm * radius;
                v.normal = nrm;
                // Texture rows run top down: v = 0 at the picture's top edge.
                const float u = pic > 0 ? (stops[static_cast<size_t>(i)] + pic) / (2 * pic) : 0.5f;
                const float t = pic > 0 ? (pic - stops[static_cast<size_t>(j)]) / (2 * pic) : 0.5f;
                v.uv = {u, t};
                mesh->vertices.push_back(v);
            }
        }
        for (int j = 0; j + 1 < n; ++j) {
            for (int i = 0; i + 1 < n; ++i) {
                const int zi = zone[static_cast<size_t>(i)];
                const int zj = zone[static_cast<size_t>(j)];
                const int slot = (zi == 2 || zj == 2)              ? kEdgeSlot
                                 : (zi == 0 && zj == 0 && picture) ? kPictureSlot
                                                                   : kBodySlot;
                const std::uint32_t a = base + static_cast<std::uint32_t>(j * n + i);
                const std::uint32_t b = a + 1;
                const std::uint32_t c = a + static_cast<std::uint32_t>(n);
                const std::uint32_t d = c + 1;
                // Counter-clockwise on the screen of a viewer outside the face.
                auto& idx = mesh->submeshes[static_cast<size_t>(slot)];
                idx.insert(idx.end(), {a, b, d, a, d, c});
            }
        }
    }
    return mesh;
}

const std::shared_ptr<Mesh>& Mesh::SharedCube() {
    static const std::shared_ptr<Mesh> cube = RoundedCube();
    return cube;
}

const std::shared_ptr<Mesh>& Mesh::SharedSideCube() {
    static const std::shared_ptr<Mesh> cube = [] {
        auto m = RoundedCube(0.94f, 0.09f, 0.01f, 2, false);  // the item cube's sizes
        m->name = "RoundedSideCube";
        return m;
    }();
    return cube;
}

const std::shared_ptr<Mesh>& Mesh::SharedQuad() {
    static const std::shared_ptr<Mesh> quad = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "Quad";
        const glm::vec3 n{0, 0, -1};
        m->vertices = {{{-0.5f, -0.5f, 0}, n, {0, 1}}, {{0.5f, -0.5f, 0}, n, {1, 1}},
                       {{0.5f, 0.5f, 0}, n, {1, 0}},   {{-0.5f, 0.5f, 0}, n, {0, 0}}};
        m->submeshes = {{0, 1, 2, 0, 2, 3}};
        return m;
    }();
    return quad;
}

}  // namespace mw
