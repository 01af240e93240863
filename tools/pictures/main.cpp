// make-pictures: renders every cube item of the recipe from a colour emoji font into
// <out>/CubeItem/MaterialCube/<icon_name>.png and writes <out>/Catalogue/CubeItems.txt and
// <out>/Catalogue/CubeItemSets.txt. Same font and recipe give the same bytes.
//
//   make-pictures --font FONT.ttf --out DIR [--sheet FILE.png]
//
// --sheet also writes a contact sheet (one row per item set) for checking look-alikes by eye.
#include "Picture.h"
#include "PictureCheck.h"
#include "Recipe.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using namespace mw::pictures;

namespace {

// The ring of a pale picture: 5 of the 6 margin pixels (about 1.4 pixels at play size), given to
// every picture that stands out from some face over less than the check's share plus this margin.
constexpr int kOutlineRadius = 5;
constexpr double kOutlineMargin = 0.05;

struct Options {
    std::string font;
    std::string out;
    std::string sheet;
};

std::optional<Options> ParseArgs(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        if (arg == "--font") options.font = argv[++i];
        else if (arg == "--out") options.out = argv[++i];
        else if (arg == "--sheet") options.sheet = argv[++i];
        else return std::nullopt;
    }
    if (options.font.empty() || options.out.empty()) return std::nullopt;
    return options;
}

std::string Hex(char32_t codepoint) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codepoint));
    return buffer;
}

// Item values of every set, checked: names known and distinct per set, icon names usable as file names.
std::vector<std::vector<int>> ResolveSets() {
    std::map<std::string_view, int> position;
    for (const RecipeItem& item : RecipeItems()) {
        const bool plain = !item.icon_name.empty() &&
                           std::all_of(item.icon_name.begin(), item.icon_name.end(), [](char c) {
                               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                           });
        if (!plain) throw std::runtime_error("icon name '" + std::string(item.icon_name) + "' is not lowercase ascii");
        const int value = static_cast<int>(position.size()) + 1;
        if (!position.emplace(item.icon_name, value).second)
            throw std::runtime_error("icon name '" + std::string(item.icon_name) + "' is used twice");
    }
    std::vector<std::vector<int>> sets;
    std::set<int> ids;
    for (const RecipeSet& set : RecipeSets()) {
        if (!ids.insert(set.id).second) throw std::runtime_error("item set id " + std::to_string(set.id) + " is used twice");
        // An empty list would be written as an empty field, which the game's loader rejects.
        if (set.items.empty()) throw std::runtime_error("item set '" + std::string(set.name) + "' has no items");
        std::vector<int> values;
        for (const std::string_view name : set.items) {
            const auto found = position.find(name);
            if (found == position.end())
                throw std::runtime_error("item set '" + std::string(set.name) + "' names unknown item '" + std::string(name) + "'");
            if (std::find(values.begin(), values.end(), found->second) != values.end())
                throw std::runtime_error("item set '" + std::string(set.name) + "' holds '" + std::string(name) + "' twice");
            values.push_back(found->second);
        }
        sets.push_back(std::move(values));
    }
    for (const auto& group : RecipeLookAlikes()) {
        if (group.size() < 2) throw std::runtime_error("a look-alike group needs two pictures at least");
        for (const std::string_view name : group)
            if (!position.count(name))
                throw std::runtime_error("look-alike group names unknown item '" + std::string(name) + "'");
    }
    return sets;
}

// A thin picture (a hammer, a canoe) enlarged into the margin and ringed in a dark shade of its own
// colour, widening the ring a pixel at a time (and keeping it a pixel inside the square) until it
// covers kLeastCoverage of its square.
Image Thickened(const GlyphBitmap& source, const RecipeItem& item, double before) {
    for (int radius = 0; radius <= 10; ++radius) {
        const Image large = FitPicture(source, std::max(2, radius + 1));
        std::int64_t sum[3] = {0, 0, 0}, weight = 0;
        for (std::size_t i = 0; i < large.rgba.size(); i += 4) {
            for (int c = 0; c < 3; ++c) sum[c] += large.rgba[i + static_cast<std::size_t>(c)] * large.rgba[i + 3];
            weight += large.rgba[i + 3];
        }
        const auto shade = [&](int c) { return static_cast<std::uint8_t>(weight ? sum[c] * 45 / (weight * 100) : 0); };
        const Image out = radius == 0 ? large : Outlined(large, radius, shade(0), shade(1), shade(2));
        if (Coverage(out) < kLeastCoverage) continue;
        std::printf("thickened %s: %.0f %% of its square, then %.0f %%%s\n", std::string(item.icon_name).c_str(),
                    100 * before, 100 * Coverage(out), radius == 0 ? " (enlarged)" : " (enlarged and ringed)");
        return out;
    }
    throw std::runtime_error(std::string(item.icon_name) + " stays too thin");
}

class Font {
public:
    explicit Font(const std::string& path) {
        if (!fs::is_regular_file(path)) throw std::runtime_error("font not found: " + path);
        if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType failed to start");
        if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) throw std::runtime_error("cannot open font: " + path);
        if (!FT_HAS_COLOR(face_) || face_->num_fixed_sizes < 1)
            throw std::runtime_error("font has no colour bitmap strike: " + path);
        // A colour bitmap font carries its pictures at fixed sizes; take the largest strike.
        int best = 0;
        for (int i = 1; i < face_->num_fixed_sizes; ++i)
            if (face_->available_sizes[i].height > face_->available_sizes[best].height) best = i;
        if (FT_Select_Size(face_, best) != 0) throw std::runtime_error("cannot select the font's bitmap strike");
    }
    ~Font() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    Image Render(const RecipeItem& item) {
        const std::string what = Hex(item.codepoint) + " (" + std::string(item.icon_name) + ")";
        const FT_UInt glyph = FT_Get_Char_Index(face_, item.codepoint);
        if (glyph == 0) throw std::runtime_error("font has no glyph for " + what);
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_COLOR) != 0) throw std::runtime_error("cannot load glyph " + what);
        FT_GlyphSlot slot = face_->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            throw std::runtime_error("cannot render glyph " + what);
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.pitch <= 0)
            throw std::runtime_error("glyph " + what + " is not a colour bitmap");
        const GlyphBitmap source{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch,
                                 bitmap.buffer};
        Image picture = FitPicture(source);
        // A picture that would fade into a pale face gets a dark ring around it.
        if (MeasurePale(AtPlaySize(picture), 0).share < kStandOutShare + kOutlineMargin) {
            picture = Outlined(picture, kOutlineRadius, 70, 62, 60);
            std::printf("outlined %s\n", std::string(item.icon_name).c_str());
        }
        if (Coverage(picture) < kLeastCoverage) picture = Thickened(source, item, Coverage(picture));
        if (std::none_of(picture.rgba.begin(), picture.rgba.end(), [](std::uint8_t v) { return v != 0; }))
            throw std::runtime_error("glyph " + what + " is blank");
        return picture;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Exactly three header lines each: the game skips the first three lines of both files by position.
std::string CubeItemsText() {
    std::ostringstream text;
    text << "# Cube items, generated by tools/pictures/make-pictures: edit its recipe, not this file.\n"
         << "# An item's value is its position below (first record = 1); its picture is CubeItem/MaterialCube/<icon_name>.png\n"
         << "id,icon_name\n";
    int id = 1;
    for (const RecipeItem& item : RecipeItems()) text << id++ << ',' << item.icon_name << '\n';
    return text.str();
}

std::string CubeItemSetsText(const std::vector<std::vector<int>>& values) {
    std::ostringstream text;
    text << "# Cube item sets, generated by tools/pictures/make-pictures: edit its recipe, not this file.\n"
         << "# items are item values (positions in CubeItems.txt) separated by '|'\n"
         << "id,name,items\n";
    const auto& sets = RecipeSets();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        text << sets[i].id << ',' << sets[i].name << ',';
        for (std::size_t k = 0; k < values[i].size(); ++k) text << (k ? "|" : "") << values[i][k];
        text << '\n';
    }
    return text.str();
}

std::string LookAlikesText() {
    std::ostringstream text;
    text << "# Look-alike pictures, generated by tools/pictures/make-pictures: edit its recipe, not this file.\n"
         << "# icon_names are the pictures of one group (names in CubeItems.txt) separated by '|'\n"
         << "id,icon_names\n";
    int id = 1;
    for (const auto& group : RecipeLookAlikes()) {
        text << id++ << ',';
        for (std::size_t k = 0; k < group.size(); ++k) text << (k ? "|" : "") << group[k];
        text << '\n';
    }
    return text.str();
}

// One row per set (wrapping after 12), on a light grey ground so the transparent margins show.
Image ContactSheet(const std::vector<Image>& pictures, const std::vector<std::vector<int>>& sets) {
    constexpr int kColumns = 12;
    constexpr int kGap = 8;
    constexpr int kCell = kPictureSize + kGap;
    int rows = 0;
    for (const auto& set : sets) rows += std::max<int>(1, (static_cast<int>(set.size()) + kColumns - 1) / kColumns);
    Image sheet{kColumns * kCell + kGap, rows * kCell + kGap, {}};
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width * sheet.height * 4), 0);
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
        sheet.rgba[i] = sheet.rgba[i + 1] = sheet.rgba[i + 2] = 200;
        sheet.rgba[i + 3] = 255;
    }
    int row = 0;
    for (const auto& set : sets) {
        for (std::size_t k = 0; k < set.size(); ++k) {
            const Image& picture = pictures[static_cast<std::size_t>(set[k] - 1)];
            const int col = static_cast<int>(k) % kColumns;
            const int r = row + static_cast<int>(k) / kColumns;
            // Blend over the ground so the sheet shows what a player would see.
            for (int y = 0; y < kPictureSize; ++y)
                for (int x = 0; x < kPictureSize; ++x) {
                    const std::uint8_t* p = picture.rgba.data() + (y * kPictureSize + x) * 4;
                    std::uint8_t* q = sheet.rgba.data() + ((kGap + r * kCell + y) * sheet.width + kGap + col * kCell + x) * 4;
                    for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>((p[c] * p[3] + q[c] * (255 - p[3]) + 127) / 255);
                }
        }
        row += std::max<int>(1, (static_cast<int>(set.size()) + kColumns - 1) / kColumns);
    }
    return sheet;
}

int Run(const Options& options) {
    const auto sets = ResolveSets();
    Font font(options.font);

    // Every glyph is rendered before anything is written, so a missing glyph leaves no half-made set.
    std::vector<Image> pictures;
    for (const RecipeItem& item : RecipeItems()) pictures.push_back(font.Render(item));

    const fs::path out(options.out);
    const fs::path pictureDir = out / "CubeItem" / "MaterialCube";
    const fs::path catalogueDir = out / "Catalogue";
    fs::create_directories(pictureDir);
    fs::create_directories(catalogueDir);

    std::set<std::string> written;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string file = std::string(RecipeItems()[i].icon_name) + ".png";
        if (!WritePng((pictureDir / file).string(), pictures[i]))
            throw std::runtime_error("cannot write " + (pictureDir / file).string());
        written.insert(file);
    }
    // Pictures of items that left the recipe would linger in the committed content otherwise.
    for (const auto& entry : fs::directory_iterator(pictureDir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && entry.path().extension() == ".png" && !written.count(name)) {
            fs::remove(entry.path());
            std::printf("removed stale picture %s\n", name.c_str());
        }
    }
    WriteText(catalogueDir / "CubeItems.txt", CubeItemsText());
    WriteText(catalogueDir / "CubeItemSets.txt", CubeItemSetsText(sets));
    WriteText(catalogueDir / "LookAlikes.txt", LookAlikesText());
    if (!options.sheet.empty() && !WritePng(options.sheet, ContactSheet(pictures, sets)))
        throw std::runtime_error("cannot write " + options.sheet);
    std::printf("%zu pictures and %zu item sets written to %s\n", pictures.size(), sets.size(), options.out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ParseArgs(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: make-pictures --font FONT.ttf --out DIR [--sheet FILE.png]\n");
        return 2;
    }
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-pictures: %s\n", e.what());
        return 1;
    }
}
