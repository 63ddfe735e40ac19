#pragma once
// XcbLayoutSource: the desktop keyboard layout, asked of the X server.
#include "platform/keyboard_layout_source.h"

namespace morva {

// The layout the X server was given, read from the root window's
// _XKB_RULES_NAMES property (one round trip); XKB_DEFAULT_LAYOUT wins, and
// without an X connection the query of setxkbmap serves.
class XcbLayoutSource : public KeyboardLayoutSource {
public:
    std::string currentLayout() const override;

private:
    XkbLayoutSource m_fallback;
};

} // namespace morva
