#pragma once
// The editor's "New from Desktop Layout": a new keyboard on a layout
// template, bound from a desktop layout compiled by libxkbcommon exactly as
// "New from Session Keymap" binds it from the session's keymap.
#include "keymap/xkb_import.h"

#include <string>

namespace morva {

class CMorvaDoc;
struct Services;

// False, having said why, when the layout cannot be compiled: nothing has
// changed. True when the document was replaced (by an empty one if the
// template could not be read, which the document reports); the keys
// without an X keycode are named.
bool newFromDesktopLayout(CMorvaDoc &doc, const Services &services, const std::string &layoutTemplate,
                          const XkbLayoutChoice &choice);

} // namespace morva
