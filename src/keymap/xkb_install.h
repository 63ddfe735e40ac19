#pragma once
// The keyboard installed as a layout of the user's own XKB folder, where
// libxkbcommon (and the Wayland compositors that use it) and libxkbregistry
// (the desktops' layout settings) find it beside xkeyboard-config's:
// symbols/<name> and rules/evdev.xml listing the layout (the system's
// rules serve). Files already there are merged into,
// never replaced; uninstalling removes exactly what installing added.
// Key names and keysym cases come from libxkbcommon.
#include "keymap/xkb_symbols.h"

#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;

// The user's XKB folder as libxkbcommon looks for it: $XDG_CONFIG_HOME/xkb,
// else ~/.config/xkb.
std::string userXkbFolder();

// The keyboard an install names as its source: its file, else its title.
std::string xkbInstallSource(const CMorvaDoc &doc);

// "morva_" and the keyboard file's name in lower case, other characters as
// "_": de.kbf gives morva_de.
std::string defaultXkbLayoutName(const std::string &keyboardPath);

// Lower-case letters, digits and "_", starting with a letter, at most 64.
bool isXkbLayoutName(const std::string &name);

// What went wrong, as a message of the language bundle and its inserts.
struct XkbInstallOutcome {
    int messageId = 0; // 0: done
    std::vector<std::string> inserts;
    std::vector<std::string> leftOut; // keys the symbols file could not name
    bool secondGroup = false;         // the keyboard's second group became the layout's (XkbSymbols)
    bool ok() const { return messageId == 0; }
};

// Installs the keyboard as the layout name, described by description, into
// folder (userXkbFolder() for the desktop). A layout of the same name that
// Morva installed from this keyboard is replaced; any other of that name
// (the desktop's own, the user's, or one Morva installed from another
// keyboard) refuses the install before anything is written.
XkbInstallOutcome installXkbLayout(const CMorvaDoc &doc, const std::string &folder, const std::string &name,
                                   const std::string &description);

// A layout Morva installed in a folder: its name, its description in the
// layout list and the keyboard it was installed from.
struct InstalledXkbLayout {
    std::string name, description, source;
};
// Every layout Morva installed in folder, in the layout list's order.
std::vector<InstalledXkbLayout> installedXkbLayouts(const std::string &folder);

// Removes what installXkbLayout wrote for name; the user's own files and
// layouts stay as they are.
XkbInstallOutcome uninstallXkbLayout(const std::string &folder, const std::string &name);

// The layout list with the layout's entry added (replacing one Morva added
// before), or removed; false when existing is not a layout list this can
// merge into (it is then left as it is).
bool addToLayoutList(const std::string &existing, const std::string &name, const std::string &description,
                     std::string &merged, std::string &why);
bool removeFromLayoutList(const std::string &existing, const std::string &name, std::string &rest);

} // namespace morva
