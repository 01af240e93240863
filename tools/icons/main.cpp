// make-icons: draws the game's icon, one cube of the board seen from above a corner with an item
// picture on each of its three faces, on the game's dark blue, and writes it in the sizes the page,
// its manifest and the desktop's icon theme ask for:
//   icon-N.png            N = 16 32 48 64 128 192 256 512, a rounded square
//   icon-maskable-N.png   N = 192 512, full bleed, the cube inside the middle 80 % circle that a
//                         phone's launcher may cut out of it
//   favicon.ico           the 16, 32 and 48 pictures as PNG entries
// Every pixel is the mean of 4 x 4 samples; the same pictures give the same bytes.
//
//   make-icons --content CONTENT_DIR --out DIR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Colour {
    double r = 0, g = 0, b = 0, a = 0;
};

Colour Over(const Colour& top, const Colour& under) {
    const double a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {};
    const auto mix = [&](double t, double u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Bilinear sample at (u, v) in 0..1, colours straight (not premultiplied).
    Colour At(double u, double v) const {
        const double x = std::clamp(u * width - 0.5, 0.0, width - 1.0), y = std::clamp(v * height - 0.5, 0.0, height - 1.0);
        const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
        const double fx = x - x0, fy = y - y0;
        Colour sum;
        const auto add = [&](int px, int py, double w) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
            const double a = p[3] / 255.0 * w;
            sum.r += p[0] / 255.0 * a;
            sum.g += p[1] / 255.0 * a;
            sum.b += p[2] / 255.0 * a;
            sum.a += a;
        };
        add(x0, y0, (1 - fx) * (1 - fy));
        add(x1, y0, fx * (1 - fy));
        add(x0, y1, (1 - fx) * fy);
        add(x1, y1, fx * fy);
        if (sum.a > 0) sum = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a};
        return sum;
    }
};

Picture Load(const fs::path& path) {
    Picture p;
    int channels = 0;
    stbi_uc* data = stbi_load(path.string().c_str(), &p.width, &p.height, &channels, 4);
    if (data == nullptr) throw std::runtime_error("cannot read " + path.string());
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

// The game's colours: the page's background and the cube's pale face.
constexpr Colour kBackground{0.106, 0.153, 0.29, 1};
constexpr Colour kFace{0.96, 0.94, 0.9, 1};

// One face of the cube on the icon: the parallelogram origin + u * across + v * down (the picture's
// rows go down it), its light, and its picture. Top face from its left corner, then the left face
// from the same corner, then the right face from the cube's middle corner.
struct Face {
    std::array<double, 2> origin, across, down;
    double light;
    const Picture* picture;
};

// The face's colour at (u, v) in 0..1: the pale face darkening into rounded edges, and the picture
// on its middle.
Colour FaceColour(const Face& f, double u, double v) {
    const double edge = std::min({u, v, 1 - u, 1 - v});
    const double bevel = std::clamp(edge / 0.1, 0.0, 1.0);
    const double shade = f.light * (0.72 + 0.28 * std::sqrt(bevel));
    Colour c{kFace.r * shade, kFace.g * shade, kFace.b * shade, 1};
    constexpr double inset = 0.15;
    if (u > inset && u < 1 - inset && v > inset && v < 1 - inset) {
        Colour p = f.picture->At((u - inset) / (1 - 2 * inset), (v - inset) / (1 - 2 * inset));
        const double lit = 0.55 + 0.45 * f.light;
        p = {p.r * lit, p.g * lit, p.b * lit, p.a};
        c = Over(p, c);
    }
    return c;
}

// Where (x, y) falls on the face, as (u, v), when it falls on it.
bool OnFace(const Face& f, double x, double y, double& u, double& v) {
    const double det = f.across[0] * f.down[1] - f.across[1] * f.down[0];
    const double dx = x - f.origin[0], dy = y - f.origin[1];
    u = (dx * f.down[1] - dy * f.down[0]) / det;
    v = (f.across[0] * dy - f.across[1] * dx) / det;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

struct Image {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

// The icon at `size` pixels. `maskable`: full bleed with the cube in the safe circle; otherwise a
// rounded square with clear corners.
Image Draw(int size, bool maskable, const std::array<Picture, 3>& pictures) {
    const double s = size;
    // The cube's edge: its outline (a hexagon 2 edges tall) fills 72 % of a rounded square, and 60 %
    // of a maskable icon (inside the circle of 80 % that any mask keeps).
    const double edge = s * (maskable ? 0.30 : 0.36);
    const double cx = s / 2, cy = s / 2;
    const double k = std::sqrt(3.0) / 2;
    const std::array<double, 2> left{cx - k * edge, cy - edge / 2}, centre{cx, cy};
    const std::array<double, 2> upRight{k * edge, -edge / 2}, downRight{k * edge, edge / 2}, down{0, edge};
    const std::array<Face, 3> faces{{
        {left, upRight, downRight, 1.0, &pictures[0]},
        {left, downRight, down, 0.8, &pictures[1]},
        {centre, upRight, down, 0.62, &pictures[2]},
    }};
    Image out{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    constexpr int kSamples = 4;
    const double radius = s * 0.22;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = px + (sx + 0.5) / kSamples, y = py + (sy + 0.5) / kSamples;
                    Colour c{};
                    // The rounded square: outside its corners' circles nothing is drawn.
                    const double qx = std::max(std::abs(x - cx) - (s / 2 - radius), 0.0);
                    const double qy = std::max(std::abs(y - cy) - (s / 2 - radius), 0.0);
                    if (maskable || qx * qx + qy * qy <= radius * radius) c = kBackground;
                    double u = 0, v = 0;
                    for (const Face& f : faces) {
                        if (OnFace(f, x, y, u, v)) {
                            c = FaceColour(f, u, v);
                            break;
                        }
                    }
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            const auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
            p[0] = byte(a > 0 ? r / a : 0);
            p[1] = byte(a > 0 ? g / a : 0);
            p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / (kSamples * kSamples));
        }
    }
    return out;
}

std::vector<std::uint8_t> Png(const Image& image) {
    std::vector<std::uint8_t> bytes;
    const auto sink = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(context);
        v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    if (stbi_write_png_to_func(sink, &bytes, image.size, image.size, 4, image.rgba.data(), image.size * 4) == 0)
        throw std::runtime_error("cannot encode a PNG");
    return bytes;
}

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

// An icon file whose entries are PNG pictures (every browser reads those).
std::vector<std::uint8_t> Ico(const std::vector<std::pair<int, std::vector<std::uint8_t>>>& pngs) {
    std::vector<std::uint8_t> out;
    const auto u16 = [&](unsigned v) { out.push_back(v & 0xff); out.push_back((v >> 8) & 0xff); };
    const auto u32 = [&](std::size_t v) { u16(v & 0xffff); u16((v >> 16) & 0xffff); };
    u16(0);
    u16(1);
    u16(static_cast<unsigned>(pngs.size()));
    std::size_t offset = 6 + 16 * pngs.size();
    for (const auto& [size, png] : pngs) {
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
        out.push_back(0);
        out.push_back(0);
        u16(1);
        u16(32);
        u32(png.size());
        u32(offset);
        offset += png.size();
    }
    for (const auto& entry : pngs) out.insert(out.end(), entry.second.begin(), entry.second.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content, outDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--content") content = argv[i + 1];
        else if (flag == "--out") outDir = argv[i + 1];
    }
    if (content.empty() || outDir.empty() || argc != 5) {
        std::fprintf(stderr, "usage: make-icons --content CONTENT_DIR --out DIR\n");
        return 2;
    }
    try {
        const fs::path items = fs::path(content) / "CubeItem" / "MaterialCube";
        const std::array<Picture, 3> pictures{Load(items / "strawberry.png"), Load(items / "banana.png"),
                                              Load(items / "grapes.png")};
        fs::create_directories(outDir);
        std::vector<std::pair<int, std::vector<std::uint8_t>>> small;
        for (const int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
            const std::vector<std::uint8_t> png = Png(Draw(size, false, pictures));
            Write(fs::path(outDir) / ("icon-" + std::to_string(size) + ".png"), png);
            if (size <= 48) small.emplace_back(size, png);
        }
        for (const int size : {192, 512})
            Write(fs::path(outDir) / ("icon-maskable-" + std::to_string(size) + ".png"), Png(Draw(size, true, pictures)));
        Write(fs::path(outDir) / "favicon.ico", Ico(small));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
