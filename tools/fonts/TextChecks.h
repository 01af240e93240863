// The checks make-font-atlas runs on the game's text tables (content/Texts/<language>.txt), and
// what it takes from them: the characters they use and the browser page's texts.
#pragma once

#include "text/Language.h"
#include "text/TextTable.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace mw::tools {

using TableSet = std::map<std::string, TextTable>;  // by language code

// Reads the table of every shipped language; a problem per table that is missing or broken.
inline std::vector<std::string> ReadTables(const std::string& folder, TableSet& tables) {
    std::vector<std::string> problems;
    for (const std::string_view code : kLanguages) {
        const std::string path = folder + "/" + std::string(code) + ".txt";
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        if (!file) {
            problems.push_back(path + ": cannot be read");
            continue;
        }
        TextTable table;
        std::string error;
        if (!table.Parse(bytes.str(), error)) {
            problems.push_back(path + ": " + error);
            continue;
        }
        tables.emplace(std::string(code), std::move(table));
    }
    return problems;
}

inline std::string Hex(char32_t c) {
    std::ostringstream out;
    out << "U+" << std::uppercase << std::hex << static_cast<unsigned long>(c);
    return out.str();
}

// Every table has exactly the English keys, with the same parameters in each text, and every
// character it uses has a glyph (`hasGlyph`; a line break needs none).
inline std::vector<std::string> CheckTables(const TableSet& tables, const std::function<bool(char32_t)>& hasGlyph) {
    std::vector<std::string> problems;
    const auto reference = tables.find(std::string(kReferenceLanguage));
    if (reference == tables.end()) return {"there is no English table to check the others against"};
    for (const auto& [code, table] : tables) {
        for (const auto& [key, text] : reference->second.entries()) {
            const std::string* own = table.Find(key);
            if (own == nullptr) {
                problems.push_back(code + ": the key '" + key + "' is missing");
                continue;
            }
            std::vector<std::string> want = TextTable::ParametersOf(text), have = TextTable::ParametersOf(*own);
            std::sort(want.begin(), want.end());
            std::sort(have.begin(), have.end());
            if (want != have) problems.push_back(code + ": '" + key + "' names other parameters than the English text");
        }
        for (const auto& [key, text] : table.entries()) {
            if (reference->second.Find(key) == nullptr)
                problems.push_back(code + ": the key '" + key + "' is not in the English table");
            std::u32string codepoints;
            DecodeUtf8Strict(text, codepoints);
            for (const char32_t c : codepoints)
                if (c != U'\n' && !hasGlyph(c))
                    problems.push_back(code + ": '" + key + "' holds " + Hex(c) + ", which the typeface lacks");
        }
    }
    return problems;
}

// The characters the tables use, in code point order.
inline std::vector<char32_t> CharactersOf(const TableSet& tables) {
    std::set<char32_t> used;
    for (const auto& [code, table] : tables)
        for (const auto& [key, text] : table.entries()) {
            std::u32string codepoints;
            DecodeUtf8Strict(text, codepoints);
            for (const char32_t c : codepoints)
                if (c != U'\n') used.insert(c);
        }
    return {used.begin(), used.end()};
}

inline std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += std::string("\\") + c;
        else if (c == '\n') out += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20) continue;
        else out.push_back(c);
    }
    return out + "\"";
}

// {"languages": ["en", ...], "texts": {"en": {"loading": "...", ...}, ...}}: the page's texts (keys
// "page.*", without the prefix) of every language, in the order the game offers them.
inline bool WritePageTexts(const TableSet& tables, const std::string& path) {
    std::string json = "{\n  \"languages\": [";
    bool first = true;
    for (const std::string_view code : kLanguages) {
        if (tables.count(std::string(code)) == 0) continue;
        json += (first ? "" : ", ") + JsonText(std::string(code));
        first = false;
    }
    json += "],\n  \"texts\": {";
    first = true;
    for (const std::string_view code : kLanguages) {
        const auto it = tables.find(std::string(code));
        if (it == tables.end()) continue;
        json += std::string(first ? "\n" : ",\n") + "    " + JsonText(std::string(code)) + ": {";
        first = false;
        bool firstKey = true;
        for (const auto& [key, text] : it->second.entries()) {
            if (key.rfind("page.", 0) != 0) continue;
            json += std::string(firstKey ? "" : ", ") + JsonText(key.substr(5)) + ": " + JsonText(text);
            firstKey = false;
        }
        json += "}";
    }
    json += "\n  }\n}\n";
    std::ofstream file(path, std::ios::binary);
    file << json;
    return static_cast<bool>(file);
}

}  // namespace mw::tools
