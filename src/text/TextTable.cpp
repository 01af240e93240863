#include "text/TextTable.h"

#include <algorithm>

namespace mw {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool GoodKey(std::string_view key) {
    if (key.empty() || key.front() == '.' || key.back() == '.') return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    });
}

bool GoodName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// "\n" becomes a line break, "\\" a backslash; any other escape is an error.
bool Unescape(std::string_view raw, std::string& out, std::string& why) {
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out.push_back(raw[i]);
            continue;
        }
        if (i + 1 == raw.size()) {
            why = "a text ends in a lone backslash";
            return false;
        }
        const char next = raw[++i];
        if (next == 'n') out.push_back('\n');
        else if (next == '\\') out.push_back('\\');
        else {
            why = std::string("unknown escape \\") + next;
            return false;
        }
    }
    return true;
}

// Every '{' opens a parameter name closed by '}'; no stray '}'.
bool GoodBraces(std::string_view text, std::string& why) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') {
            why = "a '}' without its '{'";
            return false;
        }
        if (text[i] != '{') continue;
        const size_t close = text.find('}', i);
        if (close == std::string_view::npos || !GoodName(text.substr(i + 1, close - i - 1))) {
            why = "a parameter is not {name}";
            return false;
        }
        i = close;
    }
    return true;
}

}  // namespace

bool TextTable::Parse(std::string_view file, std::string& error) {
    entries_.clear();
    int number = 0;
    while (!file.empty()) {
        const size_t end = file.find('\n');
        const std::string_view line = Trim(file.substr(0, end));
        file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            entries_.clear();
            return false;
        };
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail("no '=' between a key and its text");
        const std::string_view key = Trim(line.substr(0, eq));
        if (!GoodKey(key)) return fail("'" + std::string(key) + "' is not a key (lower-case words and dots)");
        std::string text, why;
        if (!Unescape(Trim(line.substr(eq + 1)), text, why)) return fail(why);
        if (text.empty()) return fail("'" + std::string(key) + "' has no text");
        std::u32string codepoints;
        if (!DecodeUtf8Strict(text, codepoints)) return fail("the text of '" + std::string(key) + "' is not UTF-8");
        if (!GoodBraces(text, why)) return fail("'" + std::string(key) + "': " + why);
        if (!entries_.emplace(std::string(key), std::move(text)).second)
            return fail("'" + std::string(key) + "' is given twice");
    }
    return true;
}

const std::string* TextTable::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> TextTable::ParametersOf(std::string_view text) {
    std::vector<std::string> names;
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        std::string name(text.substr(open + 1, close - open - 1));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

std::string TextTable::Format(std::string_view text, const TextArgs& args) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
        if (close != std::string_view::npos) {
            const std::string_view name = text.substr(i + 1, close - i - 1);
            const auto arg = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
            if (arg != args.end()) {
                out += arg->second;
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

bool DecodeUtf8Strict(std::string_view text, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) c = b;
        else if ((b & 0xE0) == 0xC0) extra = 1, c = b & 0x1F;
        else if ((b & 0xF0) == 0xE0) extra = 2, c = b & 0x0F;
        else if ((b & 0xF8) == 0xF0) extra = 3, c = b & 0x07;
        else return false;
        if (i + static_cast<size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) return false;
            c = (c << 6) | (n & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

}  // namespace mw
