// picture-check: the look-alike and contrast check of the cube pictures, as a player sees them in
// play. Every pair of pictures that can share a board (the same item set, or item sets that one
// shape record draws from together) is compared at play size with normal vision and with simulated
// protanopia and deuteranopia; every picture is laid on every face colour. Exit status 1 when a
// pair is confusable or a picture is pale; the report names them.
//
//   picture-check --content DIR [--sheets DIR] [--all]
//
// --sheets writes a contact sheet per item set at play size (three rows: normal vision,
// protanopia, deuteranopia), enlarged three times pixel for pixel, for looking at.
#include "Look.h"
#include "PictureCheck.h"
#include "Recipe.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <algorithm>
#include <stb_image.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace mw::pictures;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The records of a catalogue file after its `header` lines, split at ','.
std::vector<std::vector<std::string>> Records(const fs::path& path, size_t header) {
    std::vector<std::vector<std::string>> out;
    const auto lines = Split(ReadText(path), '\n');
    for (size_t i = header; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(Split(line, ','));
    }
    return out;
}

Image LoadPng(const fs::path& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) throw std::runtime_error("cannot decode " + path.string());
    Image image{w, h, std::vector<std::uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    return image;
}

CheckInput ReadContent(const fs::path& content) {
    CheckInput in;
    for (const auto& f : Records(content / "Catalogue" / "CubeItems.txt", 3)) {
        if (f.size() < 2) throw std::runtime_error("a cube item record without a picture name");
        in.names.push_back(f[1]);
        in.pictures.push_back(AtPlaySize(LoadPng(content / "CubeItem" / "MaterialCube" / (f[1] + ".png"))));
    }
    for (const auto& f : Records(content / "Catalogue" / "CubeItemSets.txt", 3)) {
        if (f.size() < 3) throw std::runtime_error("an item set record without items");
        ItemSet set{std::stoi(f[0]), f[1], {}};
        for (const std::string& v : Split(f[2], '|')) set.items.push_back(std::stoi(v) - 1);
        in.sets.push_back(set);
    }
    for (const auto& f : Records(content / "Catalogue" / "Shapes.txt", 4)) {
        if (f.size() < 3) throw std::runtime_error("a shape record without item sets");
        std::set<int> ids;
        for (const std::string& pair : Split(f[2], '|')) ids.insert(std::stoi(pair));
        if (ids.size() > 1) in.boards.insert(std::vector<int>(ids.begin(), ids.end()));
    }
    for (const std::string_view red : RecipeReds()) {
        const auto at = std::find(in.names.begin(), in.names.end(), red);
        if (at == in.names.end()) throw std::runtime_error("the red picture " + std::string(red) + " is not a cube item");
        in.reds.push_back(static_cast<int>(at - in.names.begin()));
    }
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content, sheets;
    bool all = false;
    if (argc > 1 && std::string(argv[argc - 1]) == "--all") all = true, --argc;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--content") content = argv[i + 1];
        else if (arg == "--sheets") sheets = argv[i + 1];
        else content.clear(), i = argc;
    }
    if (content.empty() || argc % 2 == 0) {
        std::fprintf(stderr, "usage: picture-check --content DIR [--sheets DIR] [--all]\n");
        return 2;
    }
    try {
        const CheckInput in = ReadContent(content);
        const CheckReport report = CheckPictures(in);
        std::fputs(FormatReport(in, report, all).c_str(), stdout);
        if (!sheets.empty()) {
            fs::create_directories(sheets);
            for (const ItemSet& set : in.sets) {
                const fs::path file = fs::path(sheets) / ("set" + std::to_string(set.id) + "-" + set.name + ".png");
                if (!WritePng(file.string(), ContactSheet(in, set))) throw std::runtime_error("cannot write " + file.string());
            }
        }
        return report.Passed() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picture-check: %s\n", e.what());
        return 1;
    }
}
