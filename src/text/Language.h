// Which language's table the game shows: the player's choice when there is one, otherwise the
// first of the system's locales that has a table, otherwise English. A regional locale takes its
// own table when there is one, else its language's ("pt_PT" -> "pt"), else another region's of the
// same language ("pt_PT" -> "pt_BR").
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// The languages the game ships, in the order the settings offer them; English is the reference
// every other table must match key for key.
inline constexpr std::array<std::string_view, 10> kLanguages{"en", "fr", "es", "pt_BR", "de",
                                                             "it", "ru", "tr", "id", "vi"};
inline constexpr std::string_view kReferenceLanguage = "en";

// "fr_FR.UTF-8@euro" -> "fr_FR", "pt-BR" -> "pt_BR", "EN" -> "en"; "C", "POSIX" and "" -> "".
std::string NormalizeLocale(std::string_view locale);

// The table that serves `locale` among `tables`, or empty when none does.
std::string TableFor(std::string_view locale, const std::vector<std::string>& tables);

// The language shown: `choice` when it names a table; else the first system locale with a table
// (a "C" or "POSIX" locale asks for no translation: English); else English.
std::string ResolveLanguage(std::string_view choice, const std::vector<std::string>& systemLocales,
                            const std::vector<std::string>& tables);

}  // namespace mw
