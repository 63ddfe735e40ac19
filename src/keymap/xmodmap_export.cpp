#include "xmodmap_export.h"

#include "platform/printable_text.h"

#include <cctype>
#include <sstream>

namespace morva {

namespace {
std::string lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A Mode_switch key with nothing on Shift gives Mode_switch there as well.
// Loaded over an XKB layout, xmodmap keeps the key's old two-level type,
// and with Shift held first its NoSymbol would switch nothing: Shift+AltGr
// would not reach column 4.
XKeysym shiftColumn(const XKey &key)
{
    if (key.columns[0].value == kModeSwitch && key.columns[1].value == 0)
        return key.columns[0];
    return key.columns[1];
}
} // namespace

std::string xmodmapExpressions(const XKeymap &map, const std::string &source)
{
    std::ostringstream out;
    out << "! The keyboard " << printableText(source) << " as xmodmap expressions (morva-kbf export-xmodmap).\n"
        << "! Columns: plain, Shift, Mode_switch, Mode_switch+Shift.\n";
    out << leftOutComments(map, "!");
    // The modifier map is cleared first and filled last: xmodmap finds
    // the keys of an "add" by their keysyms in the new mapping.
    for (const char *modifier : kXModifierNames)
        out << "clear " << lower(modifier) << '\n';
    for (const XKey &key : map.keys) {
        out << "keycode " << key.keycode << " =";
        for (size_t c = 0; c < key.columns.size(); ++c)
            out << ' ' << keysymText(c == 1 ? shiftColumn(key) : key.columns[c]);
        out << '\n';
    }
    for (size_t m = 0; m < kXModifierNames.size(); ++m) {
        std::string keysyms;
        for (const XKey &key : map.keys) {
            if (!(key.modifiers & (1u << m)))
                continue;
            if (key.columns[0].value == 0) {
                out << "! The key at keycode " << key.keycode << " stands for " << kXModifierNames[m]
                    << " but has no keysym in column 1 for xmodmap to name it by.\n";
                continue;
            }
            keysyms += ' ' + keysymText(key.columns[0]);
        }
        if (!keysyms.empty())
            out << "add " << lower(kXModifierNames[m]) << " =" << keysyms << '\n';
    }
    bool header = false;
    for (const XKey &key : map.keys) {
        if (key.repeat)
            continue;
        if (!header) {
            out << "! Keys that do not repeat; xmodmap cannot say so, run these:\n";
            header = true;
        }
        out << "!   xset -r " << key.keycode << '\n';
    }
    return out.str();
}

} // namespace morva
