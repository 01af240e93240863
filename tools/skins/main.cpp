// make-skins: paints the cube skins and checks them.
//
//   make-skins --out DIR [--sheet FILE]
//
// Writes DIR/Skins/Skin<k>.png (the face texture of skin k, 128 x 128: colour in RGB, gloss in
// alpha; the game multiplies skins 0-11 by the player's colour), DIR/Skins/Preview<k>.png (the
// shop's picture of a cube in that skin, untinted) and DIR/Skins/Skins.txt (the first skin the shop grants,
// and per skin its name and colours). Then lays every item picture of DIR/CubeItem/MaterialCube on
// every skin in every one of its colours and exits 1, naming them, when a picture fades into the
// face (the measure and the threshold of picture-check). --sheet writes all faces in all colours
// side by side for looking at.
#include "Recipes.h"

#include "Look.h"
#include "Picture.h"
#include "PictureCheck.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace mw::skins;
namespace pic = mw::pictures;

namespace {

// Clamps before the cast, because a value above 1 would otherwise wrap round to a dark byte.
// Rounds to the nearest step: 0.5 becomes 127.5 and then 128.
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// Canvas and image both run row by row from the same corner, so one index serves both and only the
// factor of four bytes per pixel differs. The gloss in p.a lands in the alpha byte.
pic::Image ToImage(const Canvas& c) {
    pic::Image out{c.size, c.size, std::vector<std::uint8_t>(static_cast<size_t>(c.size) * c.size * 4)};
    for (int i = 0; i < c.size * c.size; ++i) {
        const Rgba& p = c.px[static_cast<size_t>(i)];
        out.rgba[static_cast<size_t>(i) * 4 + 0] = Byte(p.r);
        out.rgba[static_cast<size_t>(i) * 4 + 1] = Byte(p.g);
        out.rgba[static_cast<size_t>(i) * 4 + 2] = Byte(p.b);
        out.rgba[static_cast<size_t>(i) * 4 + 3] = Byte(p.a);
    }
    return out;
}

// Picks the nearest texel without blending. The clamp matters at the far edge, where u = 1 gives
// index 128 on a 128 texel face and has to fall back to 127.
Rgba Sample(const Canvas& c, double u, double v) {
    const int x = std::clamp(static_cast<int>(u * c.size), 0, c.size - 1);
    const int y = std::clamp(static_cast<int>(v * c.size), 0, c.size - 1);
    return c.at(x, y);
}

// A cube seen from above and in front, three faces lit differently, supersampled 4 x 4.
pic::Image Preview(const Canvas& face, int size = 128) {
    // The projection is isometric, with 0.8660254 the cosine of 30 degrees. s is the length of a
    // cube edge on screen, and w and h are the horizontal and vertical reach of a slanted edge.
    // The outline runs from s above the centre to s below it. At size 128, s is 51.2, w about 44.3
    // and h 25.6.
    const double s = size * 0.40, w = s * 0.8660254, h = s * 0.5, cx = size * 0.5, cy = size * 0.5;
    pic::Image out{size, size, std::vector<std::uint8_t>(static_cast<size_t>(size) * size * 4, 0)};
    constexpr int kSub = 4;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Position of the subsample relative to the image centre, where the near
                    // corner of the top face projects; Y grows downward.
                    const double X = px + (sx + 0.5) / kSub - cx, Y = py + (sy + 0.5) / kSub - cy;
                    double u = -1, v = -1, shade = 1;
                    // Inverts the projection of the top face. Its far corner (X = 0, Y = -s) gives
                    // tx = ty = 0, and its near corner (0, 0) gives 1 for both.
                    const double tx = (X / w + (Y + s) / h) * 0.5, ty = ((Y + s) / h - X / w) * 0.5;
                    if (tx >= 0 && tx <= 1 && ty >= 0 && ty <= 1) {
                        u = tx, v = ty, shade = 1.0;  // top
                    } else if (X <= 0) {
                        // x runs from 0 at the left outline to 1 at the middle edge, and z from 0
                        // at the bottom to 1 at the top. Texture rows count downward, hence v = 1
                        // - z.
                        const double x = X / w + 1, z = ((x + 1) * h - Y) / s;  // left front
                        if (x >= 0 && x <= 1 && z >= 0 && z <= 1) u = x, v = 1 - z, shade = 0.84;
                    } else {
                        // Here y falls from 1 at the middle edge to 0 at the right outline, so u =
                        // 1 - y keeps the texture running left to right as on the other front
                        // face.
                        const double y = 1 - X / w, z = ((1 + y) * h - Y) / s;  // right front
                        if (y >= 0 && y <= 1 && z >= 0 && z <= 1) u = 1 - y, v = 1 - z, shade = 0.68;
                    }
                    // u keeps its starting value of -1 when no face was hit, while a hit gives u
                    // >= 0.
                    if (u < 0) continue;
                    const Rgba t = Sample(face, u, v);
                    r += t.r * shade, g += t.g * shade, b += t.b * shade, a += 1;
                }
            // A pixel the cube misses stays transparent black, and the divisions below never see a
            // zero count.
            if (a == 0) continue;
            const size_t i = (static_cast<size_t>(py) * size + px) * 4;
            // Colour is averaged over the hits alone and coverage goes into alpha, so the outline
            // does not darken. With 4 of 16 subsamples hit, the colour stays whole and alpha is
            // 0.25, stored as 64.
            out.rgba[i] = Byte(r / a), out.rgba[i + 1] = Byte(g / a), out.rgba[i + 2] = Byte(b / a);
            out.rgba[i + 3] = Byte(a / (kSub * kSub));
        }
    return out;
}

std::string Hex(const Colour& c) {
    // Six digits and the terminating zero need seven characters. The %02x format pads small
    // channels, so 5 is written as 05 and the text keeps its fixed width.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// The face's mean colour where the item picture lies, in 0..1.
Rgba MeanUnderPicture(const Canvas& c) {
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            // Tests texel centres, as PaintFace does when painting. On a 128 texel face this keeps
            // columns and rows 19 to 108, a square of 90 x 90, so n is never zero there.
            if (EdgeDistance((x + 0.5) / c.size, (y + 0.5) / c.size) < kPictureInset) continue;
            const Rgba& p = c.at(x, y);
            r += p.r, g += p.g, b += p.b, n += 1;
        }
    return {r / n, g / n, b / n, 1};
}

// An item picture ready for the check: name is the file stem used in reports, and play is
// converted once at loading and then reused for every skin and colour.
struct Picture {
    std::string name;
    pic::PlayPicture play;
};

// Reads the folder itself without its subfolders, taking names that end in exactly ".png". An
// unreadable picture stops the run instead of being skipped, so none goes unchecked.
std::vector<Picture> LoadPictures(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    std::vector<Picture> out;
    for (const fs::path& f : files) {
        int w = 0, h = 0, n = 0;
        // The final 4 makes the loader deliver RGBA whatever the file holds, which the size of the
        // copy below relies on; n only receives the file's own channel count.
        stbi_uc* data = stbi_load(f.string().c_str(), &w, &h, &n, 4);
        if (data == nullptr) throw std::runtime_error("cannot read " + f.string());
        pic::Image image{w, h, std::vector<std::uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
        stbi_image_free(data);
        out.push_back({f.stem().string(), pic::AtPlaySize(image)});
    }
    // With no pictures the check would find nothing faded and report success, so an empty folder
    // counts as an error.
    if (out.empty()) throw std::runtime_error("no item pictures in " + folder.string());
    return out;
}

void WriteSheet(const std::string& path, const std::vector<Canvas>& faces) {
    // One row per skin: the face in each of its colours (untinted for the puzzle skins).
    const int cell = kFaceSize + 8, columns = 5;
    pic::Image sheet{cell * columns, cell * kSkinCount, {}};
    // Starts opaque white. The loops below write only red, green and blue, so the gaps stay white
    // and gloss does not show up as transparency.
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
    for (int k = 0; k < kSkinCount; ++k) {
        const SkinRecipe& recipe = Recipes()[static_cast<size_t>(k)];
        std::vector<Colour> colours = recipe.colours;
        // A default Colour is white, which multiplies by 1 and so gives a puzzle skin one untinted
        // cell. The push goes to a local copy because the recipes are shared and constant.
        if (colours.empty()) colours.push_back({});
        for (size_t c = 0; c < colours.size() && c < static_cast<size_t>(columns); ++c)
            for (int y = 0; y < kFaceSize; ++y)
                for (int x = 0; x < kFaceSize; ++x) {
                    const Rgba& p = faces[static_cast<size_t>(k)].at(x, y);
                    // The 4 is half of the 8 spare pixels per cell, centring each face. The face
                    // at k = 1, c = 1 starts at pixel (140, 140).
                    const size_t i = (static_cast<size_t>(k * cell + 4 + y) * sheet.width + c * cell + 4 + x) * 4;
                    sheet.rgba[i] = Byte(p.r * colours[c].r / 255.0);
                    sheet.rgba[i + 1] = Byte(p.g * colours[c].g / 255.0);
                    sheet.rgba[i + 2] = Byte(p.b * colours[c].b / 255.0);
                }
    }
    if (!pic::WritePng(path, sheet)) throw std::runtime_error("cannot write " + path);
}

// Writes all skin files and the optional sheet before checking, so they are there to look at even
// when the check fails. Returns 0 when nothing fades and 1 otherwise; file errors are thrown to
// main.
int Run(const fs::path& out, const std::string& sheet) {
    const fs::path folder = out / "Skins";
    fs::create_directories(folder);
    std::vector<Canvas> faces;
    // The folder has to exist before this opens. Binary mode keeps plain newlines on every
    // platform, so the file is the same wherever it is made.
    std::ofstream list(folder / "Skins.txt", std::ios::binary);
    list << "# Cube skins, written by tools/skins (make-skins). Face textures Skin<id>.png, shop pictures\n"
            "# Preview<id>.png. Lines: firstSkin,<id> (the skin the shop's first unlock grants), then\n"
            "# <id>,<name>,<colour>... with colours as rrggbb; skins without colours are drawn white.\n"
         << "firstSkin," << kFirstSkin << "\n";
    for (int k = 0; k < kSkinCount; ++k) {
        const SkinRecipe& recipe = Recipes()[static_cast<size_t>(k)];
        faces.push_back(PaintFace(recipe));
        const std::string id = std::to_string(k);
        if (!pic::WritePng((folder / ("Skin" + id + ".png")).string(), ToImage(faces.back())) ||
            !pic::WritePng((folder / ("Preview" + id + ".png")).string(), Preview(faces.back())))
            throw std::runtime_error("cannot write into " + folder.string());
        list << k << ',' << recipe.name;
        for (const Colour& c : recipe.colours) list << ',' << Hex(c);
        list << '\n';
    }
    if (!list) throw std::runtime_error("cannot write " + (folder / "Skins.txt").string());
    if (!sheet.empty()) WriteSheet(sheet, faces);

    // Every picture on every skin and colour, with every colour vision.
    const std::vector<Picture> pictures = LoadPictures(out / "CubeItem" / "MaterialCube");
    // Counts combinations of picture, skin, colour and vision, so one picture can add to it many
    // times.
    int faded = 0;
    double lowest = 1.0;
    std::string lowestWhere;
    for (int k = 0; k < kSkinCount; ++k) {
        const SkinRecipe& recipe = Recipes()[static_cast<size_t>(k)];
        const Rgba mean = MeanUnderPicture(faces[static_cast<size_t>(k)]);
        std::vector<Colour> colours = recipe.colours;
        if (colours.empty()) colours.push_back({});
        for (const Colour& c : colours) {
            // Moves a swatch channel toward white by kLabelLift, as the label under the picture
            // does. A channel of 140 is 0.549 and becomes about 0.842; even 0 becomes 0.65.
            const auto lift = [](std::uint8_t channel) { return Mix(channel / 255.0, 1.0, kLabelLift); };
            // The flat colour that stands for the face in the check: the skin's mean under the
            // picture times the lifted tint, channel by channel.
            const pic::Rgb8 face{Byte(mean.r * lift(c.r)), Byte(mean.g * lift(c.g)), Byte(mean.b * lift(c.b))};
            for (const Picture& p : pictures)
                for (pic::Vision v : pic::kVisions) {
                    const double share = pic::StandsOut(p.play, face, v, pic::kClearDistance);
                    const std::string where = p.name + " on " + recipe.name + " #" + Hex(c) + " (" + pic::VisionName(v) + ")";
                    // The strict comparison keeps the first of equal shares. If every share is 1,
                    // the place stays empty in the summary.
                    if (share < lowest) lowest = share, lowestWhere = where;
                    if (share < pic::kStandOutShare) {
                        ++faded;
                        std::printf("  FADES %s: %.0f %% of it stands out\n", where.c_str(), 100 * share);
                    }
                }
        }
    }
    std::printf("make-skins: %d skins, %zu pictures on every skin and colour, %d fade; lowest %.0f %% (%s)\n",
                kSkinCount, pictures.size(), faded, 100 * lowest, lowestWhere.c_str());
    return faded == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        fs::path out;
        std::string sheet;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // An option given last without its value fails the i + 1 test and ends in the usage
            // error, as an unknown option does.
            if (a == "--out" && i + 1 < argc) out = argv[++i];
            else if (a == "--sheet" && i + 1 < argc) sheet = argv[++i];
            else throw std::runtime_error("usage: make-skins --out DIR [--sheet FILE]");
        }
        if (out.empty()) throw std::runtime_error("usage: make-skins --out DIR [--sheet FILE]");
        return Run(out, sheet);
    } catch (const std::exception& e) {
        // Errors share exit code 1 with fading pictures; the message on stderr tells them apart.
        std::fprintf(stderr, "make-skins: %s\n", e.what());
        return 1;
    }
}
