/*
 * Reads the skin list from text and hands its colours and first skin to Data. Parse takes one line
 * at a time, either "firstSkin,N" or "id,name,rrggbb,...", and stops at the first bad one with its
 * line number in error. LoadSkinCatalogue changes Data only after a parse without error, so a
 * failed load leaves the earlier values.
 */
#include "progress/SkinCatalogue.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "progress/Data.h"

#include <charconv>

namespace mw {

namespace {

// Empty pieces are kept: "a,,b" gives three and an empty text gives one, so the first element can
// be read without a check. The pieces point into the given text and must not outlive it.
std::vector<std::string_view> Split(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        const size_t end = line.find(sep, start);
        out.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// The whole text must be a number: "12x" and an empty text fail. On failure out may already hold
// the leading part.
bool ToInt(std::string_view s, int& out, int base = 10) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

SkinCatalogue SkinCatalogue::Parse(std::string_view text) {
    SkinCatalogue out;
    int lineNumber = 0;
    for (std::string_view line : Split(text, '\n')) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> f = Split(line, ',');
        const auto fail = [&](const char* why) {
            // The result keeps what was read so far, so callers must check error before using it.
            out.error = "line " + std::to_string(lineNumber) + ": " + why;
            return out;
        };
        if (f[0] == "firstSkin") {
            if (f.size() != 2 || !ToInt(f[1], out.firstSkin) || out.firstSkin < 0) return fail("bad first skin");
            continue;
        }
        int id = 0;
        // Each id must equal the number of skins read so far, which makes it the index into names
        // and collections; a gap or a repeat fails.
        if (f.size() < 2 || !ToInt(f[0], id) || id != static_cast<int>(out.names.size()))
            return fail("skin ids must run 0, 1, 2, ... in order");
        out.names.emplace_back(f[1]);
        ColorCollection colours;
        for (size_t i = 2; i < f.size(); ++i) {
            int rgb = 0;
            if (f[i].size() != 6 || !ToInt(f[i], rgb, 16)) return fail("colours are rrggbb");
            // "ff8000" becomes red 1.0, green 128 / 255 = about 0.502 and blue 0.0, fully opaque.
            colours.colors.push_back({((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f});
        }
        // Added even when the skin lists no colours, so the collections stay in step with the
        // names.
        out.collections.push_back(std::move(colours));
    }
    // Checked after the last line because firstSkin may stand before the skins it refers to.
    if (out.firstSkin >= static_cast<int>(out.names.size()) && !out.names.empty()) {
        out.error = "the first skin is not in the list";
        out.firstSkin = 0;
    }
    return out;
}

void LoadSkinCatalogue(Scene& scene, Data& data) {
    const AssetData file = Assets(scene.contentDir()).LoadText("Skins/Skins");
    if (!file) {
        Log::Error(std::string("skins: Skins/Skins.txt: ") + AssetStatusName(file.status));
        return;
    }
    SkinCatalogue skins = SkinCatalogue::Parse(file.bytes);
    if (!skins.error.empty()) {
        Log::Error("skins: Skins/Skins.txt " + skins.error);
        return;
    }
    data.firstSkin = skins.firstSkin;
    data.skinColorCollections = std::move(skins.collections);
}

}  // namespace mw
