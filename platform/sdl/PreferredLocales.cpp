#include "platform/sdl/PreferredLocales.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
#ifdef __EMSCRIPTEN__
    // The browser's languages, joined with commas ("de-DE,de,en-US").
    char joined[512] = {};
    EM_ASM(
        {
            var list =
                (typeof navigator != = "undefined" && (navigator.languages || [navigator.language])) || [];
            stringToUTF8(list.filter(function(l) { return typeof l == = "string"; }).join(","), $0, $1);
        },
        joined, int(sizeof joined));
    const std::string all(joined);
    size_t at = 0;
    while (at < all.size()) {
        size_t comma = all.find(',', at);
        if (comma == std::string::npos) comma = all.size();
        if (comma > at) out.push_back(all.substr(at, comma - at));
        at = comma + 1;
    }
#else
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language != nullptr; ++l)
            out.push_back(l->country ? std::string(l->language) + "-" + l->country
                                     : std::string(l->language));
        SDL_free(locales);
    }
#endif
    return out;
}

}  // namespace platform
