#include "scene/ui/Catalogues.h"

#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Messages.h"

namespace scene::ui {

namespace {

struct EmbeddedCatalogue {
    const char* name;  // the .po file's name: "de", "pt_BR"
    const unsigned char* bytes;
    unsigned long size;
};

#include "scene/Catalogues.inc"

}  // namespace

void RegisterCatalogues() {
    // A few hundred short strings: reading them again at each start costs next to nothing.
    for (const EmbeddedCatalogue& c : kEmbeddedCatalogues) {
        const int language = engine::messages::LanguageOfCode(c.name);
        std::string error;
        const std::string_view bytes(reinterpret_cast<const char*>(c.bytes), c.size);
        if (language == 0)
            engine::Log::Warning(std::string("catalogue po/") + c.name + ".po: no such language; left out");
        else if (!engine::messages::AddCatalogue(language, bytes, &error))
            engine::Log::Warning(std::string("catalogue po/") + c.name + ".po: " + error +
                                 "; shown in English");
    }
}

}  // namespace scene::ui
