/*
 * Lists the desktop's keyboard layouts by calling libxkbregistry through function pointers fetched
 * at run time. The first listing opens the library and fills one shared table of pointers, which
 * later listings reuse. Each listing makes its own registry context, parses the rules into it,
 * copies names and languages into plain strings and lets the context go. A missing library,
 * function, context or ruleset gives an empty list.
 */
#include "desktop_layouts.h"

#include <xkbcommon/xkbregistry.h>

#include <dlfcn.h>

#include <memory>

namespace morva {

namespace {

// libxkbregistry (and the XML parser it brings) is opened the first time
// the layouts are listed, not with the program: most sessions never list
// them, and the window opens without loading either.
struct Registry {
    // decltype takes only the type from the header, so these declarations do not make the program
    // link against the library; a null pointer means the function was not found.
    decltype(&rxkb_context_new) contextNew = nullptr;
    decltype(&rxkb_context_unref) contextUnref = nullptr;
    decltype(&rxkb_context_set_log_level) setLogLevel = nullptr;
    decltype(&rxkb_context_parse_default_ruleset) parseDefaultRuleset = nullptr;
    decltype(&rxkb_layout_first) layoutFirst = nullptr;
    decltype(&rxkb_layout_next) layoutNext = nullptr;
    decltype(&rxkb_layout_get_name) layoutName = nullptr;
    decltype(&rxkb_layout_get_variant) layoutVariant = nullptr;
    decltype(&rxkb_layout_get_description) layoutDescription = nullptr;
    decltype(&rxkb_layout_get_iso639_first) languageFirst = nullptr;
    decltype(&rxkb_iso639_code_next) languageNext = nullptr;
    decltype(&rxkb_iso639_code_get_code) languageCode = nullptr;

    // One missing function makes the whole table unusable, so the listing code need not test
    // single pointers.
    bool complete() const
    {
        return contextNew && contextUnref && setLogLevel && parseDefaultRuleset && layoutFirst && layoutNext
               && layoutName && layoutVariant && layoutDescription && languageFirst && languageNext && languageCode;
    }
};

template <typename Function> void bind(void *library, Function &function, const char *name)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
}

// The library's functions, or none when it is not installed. It stays
// loaded for the rest of the program.
const Registry *registry()
{
    // Built once, on the first call; a failed load is remembered too and is not tried again while
    // the program runs.
    static const Registry loaded = [] {
        Registry r;
        // The handle is not closed, because the pointers in the table are valid only while the
        // library stays loaded.
        void *library = dlopen("libxkbregistry.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return r;
        bind(library, r.contextNew, "rxkb_context_new");
        bind(library, r.contextUnref, "rxkb_context_unref");
        bind(library, r.setLogLevel, "rxkb_context_set_log_level");
        bind(library, r.parseDefaultRuleset, "rxkb_context_parse_default_ruleset");
        bind(library, r.layoutFirst, "rxkb_layout_first");
        bind(library, r.layoutNext, "rxkb_layout_next");
        bind(library, r.layoutName, "rxkb_layout_get_name");
        bind(library, r.layoutVariant, "rxkb_layout_get_variant");
        bind(library, r.layoutDescription, "rxkb_layout_get_description");
        bind(library, r.languageFirst, "rxkb_layout_get_iso639_first");
        bind(library, r.languageNext, "rxkb_iso639_code_next");
        bind(library, r.languageCode, "rxkb_iso639_code_get_code");
        return r;
    }();
    return loaded.complete() ? &loaded : nullptr;
}

} // namespace

std::vector<DesktopLayout> listDesktopLayouts()
{
    std::vector<DesktopLayout> layouts;
    const Registry *rxkb = registry();
    if (!rxkb)
        return layouts;
    std::unique_ptr<rxkb_context, decltype(&rxkb_context_unref)> context(rxkb->contextNew(RXKB_CONTEXT_NO_FLAGS),
                                                                          rxkb->contextUnref);
    if (!context)
        return layouts;
    rxkb->setLogLevel(context.get(), RXKB_LOG_LEVEL_CRITICAL);
    if (!rxkb->parseDefaultRuleset(context.get()))
        return layouts;
    // The layouts belong to the context, so their texts are copied before it is released on
    // return.
    for (rxkb_layout *l = rxkb->layoutFirst(context.get()); l; l = rxkb->layoutNext(l)) {
        DesktopLayout layout;
        // The registry gives null for a missing text, as for the variant of a plain layout, and a
        // std::string must not be built from null.
        auto text = [](const char *s) { return s ? std::string(s) : std::string(); };
        layout.layout = text(rxkb->layoutName(l));
        layout.variant = text(rxkb->layoutVariant(l));
        layout.description = text(rxkb->layoutDescription(l));
        for (rxkb_iso639_code *code = rxkb->languageFirst(l); code; code = rxkb->languageNext(code))
            layout.languages.push_back(text(rxkb->languageCode(code)));
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

} // namespace morva
