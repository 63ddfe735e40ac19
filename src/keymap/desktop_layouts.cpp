#include "desktop_layouts.h"

#include <xkbcommon/xkbregistry.h>

#include <memory>

namespace morva {

std::vector<DesktopLayout> listDesktopLayouts()
{
    std::vector<DesktopLayout> layouts;
    std::unique_ptr<rxkb_context, decltype(&rxkb_context_unref)> context(rxkb_context_new(RXKB_CONTEXT_NO_FLAGS),
                                                                          &rxkb_context_unref);
    if (!context)
        return layouts;
    rxkb_context_set_log_level(context.get(), RXKB_LOG_LEVEL_CRITICAL);
    if (!rxkb_context_parse_default_ruleset(context.get()))
        return layouts;
    for (rxkb_layout *l = rxkb_layout_first(context.get()); l; l = rxkb_layout_next(l)) {
        DesktopLayout layout;
        auto text = [](const char *s) { return s ? std::string(s) : std::string(); };
        layout.layout = text(rxkb_layout_get_name(l));
        layout.variant = text(rxkb_layout_get_variant(l));
        layout.description = text(rxkb_layout_get_description(l));
        for (rxkb_iso639_code *code = rxkb_layout_get_iso639_first(l); code; code = rxkb_iso639_code_next(code))
            layout.languages.push_back(text(rxkb_iso639_code_get_code(code)));
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

} // namespace morva
