#pragma once
// The desktop's keyboard layouts and their variants as libxkbregistry lists
// them from xkeyboard-config's evdev rules (and the user's own XKB folder):
// what "New from Desktop Layout" offers.
#include <string>
#include <vector>

namespace morva {

struct DesktopLayout {
    std::string layout;      // "de"
    std::string variant;     // "" for the layout itself, "nodeadkeys"
    std::string description; // "German (no dead keys)"
    std::vector<std::string> languages; // ISO 639-3 codes: "ger"
};

// Every layout, each followed by its variants, in the registry's order;
// empty when the registry cannot be read.
std::vector<DesktopLayout> listDesktopLayouts();

} // namespace morva
