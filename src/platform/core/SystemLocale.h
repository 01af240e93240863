// The languages the system asks for, most wanted first, as the system spells them ("fr_FR.UTF-8",
// "pt-BR", "C"): the first of LC_ALL, LC_MESSAGES and LANG that is set, as POSIX reads them; when
// none is, the user's preferred locales (SDL's list: the desktop's settings, or the browser's
// navigator.languages).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mw {

using EnvironmentReader = std::function<const char*(const char*)>;

// `getenv` is the environment to read (the process's own by default); `preferred` the system's list
// when no variable is set (SDL's by default).
std::vector<std::string> SystemLocales(const EnvironmentReader& getenv = {},
                                       const std::function<std::vector<std::string>()>& preferred = {});

// SDL's preferred locales as "language_COUNTRY" (or "language").
std::vector<std::string> PreferredLocales();

}  // namespace mw
