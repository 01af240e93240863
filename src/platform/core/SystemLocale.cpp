#include "platform/core/SystemLocale.h"

#include <SDL.h>

#include <cstdlib>

namespace mw {

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return out;
    for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
        std::string code = l->language;
        if (l->country != nullptr && *l->country != '\0') code += std::string("_") + l->country;
        out.push_back(std::move(code));
    }
    SDL_free(locales);
    return out;
}

std::vector<std::string> SystemLocales(const EnvironmentReader& getenv,
                                       const std::function<std::vector<std::string>()>& preferred) {
    const EnvironmentReader read = getenv ? getenv : [](const char* name) -> const char* { return std::getenv(name); };
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = read(name);
        if (value != nullptr && *value != '\0') return {value};
    }
    return preferred ? preferred() : PreferredLocales();
}

}  // namespace mw
