#include "text/Language.h"

#include <algorithm>

namespace mw {

std::string NormalizeLocale(std::string_view locale) {
    // Drop the encoding and the modifier.
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    if (locale == "C" || locale == "POSIX") return {};
    std::string out;
    bool region = false;
    for (const char c : locale) {
        if (c == '-' || c == '_') {
            if (region) break;  // "zh_Hant_TW": the script is not matched
            region = true;
            out.push_back('_');
            continue;
        }
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return {};
        const bool upper = region;
        out.push_back(upper ? static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c)
                            : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    }
    if (!out.empty() && out.back() == '_') out.pop_back();
    if (out.empty() || out.front() == '_') return {};
    return out;
}

std::string TableFor(std::string_view locale, const std::vector<std::string>& tables) {
    const std::string code = NormalizeLocale(locale);
    if (code.empty()) return {};
    const auto has = [&](const std::string& t) { return std::find(tables.begin(), tables.end(), t) != tables.end(); };
    if (has(code)) return code;
    const std::string language = code.substr(0, code.find('_'));
    if (has(language)) return language;
    for (const std::string& t : tables)
        if (t.substr(0, t.find('_')) == language) return t;
    return {};
}

std::string ResolveLanguage(std::string_view choice, const std::vector<std::string>& systemLocales,
                            const std::vector<std::string>& tables) {
    const std::string fallback(kReferenceLanguage);
    if (!choice.empty()) {
        const std::string chosen = TableFor(choice, tables);
        if (!chosen.empty()) return chosen;
    }
    for (const std::string& locale : systemLocales) {
        if (NormalizeLocale(locale).empty()) return fallback;
        const std::string table = TableFor(locale, tables);
        if (!table.empty()) return table;
    }
    return fallback;
}

}  // namespace mw
