#pragma once
// The editor's "New from Desktop Layout": a new keyboard on a layout
// template, bound from a desktop layout compiled by libxkbcommon exactly as
// "New from Session Keymap" binds it from the session's keymap. The layout
// template offered first is the one the layout needs (template_choice).
#include "keymap/template_choice.h"
#include "keymap/xkb_import.h"

#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;
struct Services;

// The keys the layout gives symbols of its own; false, having said why, when
// the layout cannot be compiled.
bool desktopLayoutKeys(const Services &services, const XkbLayoutChoice &choice, std::vector<OwnKey> &own);

// False, having said why, when the layout cannot be compiled: nothing has
// changed. True when the document was replaced (by an empty one if the
// template could not be read, which the document reports); the keys
// without an X keycode, the layout's own keys without an outline on the
// template and the levels the four columns cannot carry are named.
bool newFromDesktopLayout(CMorvaDoc &doc, const Services &services, const std::string &layoutTemplate,
                          const XkbLayoutChoice &choice, const std::vector<OwnKey> &own);

} // namespace morva
