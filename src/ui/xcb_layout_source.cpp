/*
 * Finds the desktop's keyboard layout by reading a root window property over Qt's own X
 * connection. Every step that cannot go on hands over to the fallback source, but a property that
 * was read and holds no layout gives an empty string.
 */
#include "xcb_layout_source.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace morva {

std::string XcbLayoutSource::currentLayout() const
{
    if (const char *env = std::getenv("XKB_DEFAULT_LAYOUT"); env && *env)
        return m_fallback.currentLayout();
    // Null when Qt runs on another platform, such as Wayland.
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return m_fallback.currentLayout();
    const char name[] = "_XKB_RULES_NAMES";
    // The 1 asks for the atom only if it exists, so the server does not create it.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr);
    if (!atom)
        return m_fallback.currentLayout();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_STRING, 0, 1024), nullptr);
    // xcb replies are allocated with malloc and belong to the caller.
    free(atom);
    if (!reply)
        return m_fallback.currentLayout();
    // rules, model, layout, variant, options: each ends with a NUL.
    const char *value = static_cast<const char *>(xcb_get_property_value(reply));
    std::string all(value, static_cast<size_t>(xcb_get_property_value_length(reply)));
    free(reply);
    size_t start = 0;
    // Skips two fields: in "evdev\0pc105\0us,de\0" start moves from 0 to 6 to 12, where "us,de"
    // begins.
    for (int field = 0; field < 2 && start != std::string::npos; ++field) {
        size_t nul = all.find('\0', start);
        start = nul == std::string::npos ? nul : nul + 1;
    }
    if (start == std::string::npos || start >= all.size())
        return std::string();
    std::string layout = all.substr(start, all.find('\0', start) - start);
    // Only the first of several layouts counts: "us,de" gives "us".
    return layout.substr(0, layout.find(','));
}

} // namespace morva
