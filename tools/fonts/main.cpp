// make-font-atlas: renders the user-interface font's glyphs (printable ASCII and the replacement
// character) as signed distance fields into one atlas picture, with the metrics text the renderer
// reads beside it, so that the game starts without rendering a glyph.
//   make-font-atlas --font content/fonts/Comfortaa-Bold.ttf --out content/fonts/Comfortaa-Bold-atlas
// writes <out>.png (grey, 1024 wide, as many rows as the glyphs use) and <out>.txt. The same font gives the same bytes.
#include "platform/sdl/FontAtlas.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string font, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--font") font = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
        else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    if (font.empty() || out.empty()) {
        std::cerr << "usage: make-font-atlas --font FILE.ttf --out PATH (writes PATH.png and PATH.txt)\n";
        return 2;
    }
    std::ifstream file(font, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file) {
        std::cerr << "cannot read " << font << "\n";
        return 1;
    }
    mw::FontAtlas atlas;
    std::string error;
    if (!atlas.OpenFace(bytes.str(), error)) {
        std::cerr << font << ": " << error << "\n";
        return 1;
    }
    std::vector<char32_t> codepoints;
    for (char32_t c = U' '; c <= U'~'; ++c) codepoints.push_back(c);
    codepoints.push_back(U'\uFFFD');
    atlas.Fill(codepoints);
    // PNG bytes do not depend on the time or the machine: stb writes no date.
    // Only the rows in use: the renderer clears the rest.
    if (stbi_write_png((out + ".png").c_str(), mw::FontAtlas::kSize, atlas.usedRows(), 1, atlas.pixels().data(),
                       mw::FontAtlas::kSize) == 0) {
        std::cerr << "cannot write " << out << ".png\n";
        return 1;
    }
    std::ofstream metrics(out + ".txt", std::ios::binary);
    metrics << atlas.Metrics();
    if (!metrics) {
        std::cerr << "cannot write " << out << ".txt\n";
        return 1;
    }
    std::cout << codepoints.size() << " glyphs, " << atlas.usedRows() << " rows of the atlas\n";
    return 0;
}
