#include "platform/sdl/PreferredLocales.h"

#include <SDL.h>

namespace platform {

std::vector<std::string> PreferredLocales() {
    // SDL answers from the session's locale settings on the desktop and from the browser's
    // navigator.languages on the page.
    std::vector<std::string> out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language != nullptr; ++l)
            out.push_back(l->country ? std::string(l->language) + "-" + l->country
                                     : std::string(l->language));
        SDL_free(locales);
    }
    return out;
}

}  // namespace platform
