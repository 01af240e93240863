// make-font-atlas: renders the user-interface font's glyphs (printable ASCII, every character the
// game's text tables use, and the replacement character) as signed distance fields into one atlas
// picture, with the metrics text the renderer reads beside it, so that the game starts without
// rendering a glyph.
//   make-font-atlas --font content/fonts/Comfortaa-Bold.ttf --texts content/Texts
//                   --out content/fonts/Comfortaa-Bold-atlas [--page-texts content/Texts/page.json]
// writes <out>.png (grey, 1024 wide, as many rows as the glyphs use) and <out>.txt. The same font
// and tables give the same bytes.
//
// With --texts it first checks the tables (TextChecks.h) and fails, writing nothing, when one is
// unreadable, lacks a key of the English table or has one more, names other parameters than the
// English text, or holds a character the typeface has no glyph for. --page-texts writes the
// browser page's own texts (the keys "page.*" of every table) as JSON for the page to read.
#include "TextChecks.h"
#include "platform/sdl/FontAtlas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::uint32_t Crc32(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutBig32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    PutBig32(png, Crc32(typed));
}

// A grey PNG whose rows are stored as they are (no filter, no compression): three times the bytes of
// a compressed one, but the game reads it at start with two copies instead of an inflate and an
// unfilter (2-3 ms of the first frame on a phone-class core).
bool WriteStoredGreyPng(const std::string& path, int width, int height, const std::uint8_t* pixels) {
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);  // filter: none
        rows.append(reinterpret_cast<const char*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(width),
                    static_cast<size_t>(width));
    }
    // zlib around deflate's stored blocks (at most 65,535 bytes each), then the Adler-32 of the rows.
    std::string z = {'\x78', '\x01'};
    for (size_t at = 0; at < rows.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, rows.size() - at);
        z.push_back(at + n >= rows.size() ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(rows, at, n);
        if (rows.empty()) break;
    }
    std::uint32_t a = 1, b = 0;
    for (const unsigned char c : rows) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);
    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header += std::string{8, 0, 0, 0, 0};  // 8 bits, grey, deflate, no filter method choice, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", "");
    std::ofstream file(path, std::ios::binary);
    file << png;
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::string font, out, texts, pageTexts;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--font") font = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
        else if (flag == "--texts") texts = argv[i + 1];
        else if (flag == "--page-texts") pageTexts = argv[i + 1];
        else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    if (font.empty() || out.empty()) {
        std::cerr << "usage: make-font-atlas --font FILE.ttf [--texts DIR] [--page-texts FILE.json] --out PATH"
                     " (writes PATH.png and PATH.txt)\n";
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
    if (!texts.empty()) {
        mw::tools::TableSet tables;
        std::vector<std::string> problems = mw::tools::ReadTables(texts, tables);
        if (problems.empty()) problems = mw::tools::CheckTables(tables, [&](char32_t c) { return atlas.HasGlyph(c); });
        if (!problems.empty()) {
            for (const std::string& p : problems) std::cerr << p << "\n";
            std::cerr << problems.size() << " problem(s) in the text tables of " << texts << "\n";
            return 1;
        }
        for (const char32_t c : mw::tools::CharactersOf(tables))
            if (c > U'~') codepoints.push_back(c);
        if (!pageTexts.empty() && !mw::tools::WritePageTexts(tables, pageTexts)) {
            std::cerr << "cannot write " << pageTexts << "\n";
            return 1;
        }
    }
    codepoints.push_back(U'\uFFFD');
    atlas.Fill(codepoints);
    // The PNG's bytes do not depend on the time or the machine (no date is written).
    // Only the rows in use: the renderer clears the rest.
    if (!WriteStoredGreyPng(out + ".png", mw::FontAtlas::kSize, atlas.usedRows(), atlas.pixels().data())) {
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
