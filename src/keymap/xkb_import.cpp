#include "xkb_import.h"

#include <xkbcommon/xkbcommon.h>

#include "keymap/x_keymap.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <optional>
#include <set>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace morva {

namespace {
constexpr uint32_t kFirstXKeycode = 8;
constexpr uint32_t kLastXKeycode = 255; // the core protocol's keycodes end here

struct KeyGroups {
    // Keysyms by group, then level; one keysym a level, as the core rows
    // have (the first where a level has several).
    std::vector<std::vector<uint32_t>> groups;
};

// Levels start at 0, so one without a keysym stays NoSymbol and still holds its place. The keysyms
// are copied out because syms points into memory that belongs to the keymap.
KeyGroups groupsOf(xkb_keymap *keymap, xkb_keycode_t keycode)
{
    KeyGroups key;
    const xkb_layout_index_t count = xkb_keymap_num_layouts_for_key(keymap, keycode);
    for (xkb_layout_index_t g = 0; g < count; ++g) {
        std::vector<uint32_t> levels(xkb_keymap_num_levels_for_key(keymap, keycode, g), 0);
        for (xkb_level_index_t l = 0; l < levels.size(); ++l) {
            const xkb_keysym_t *syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(keymap, keycode, g, l, &syms) > 0)
                levels[l] = syms[0];
        }
        key.groups.push_back(std::move(levels));
    }
    return key;
}

// Gives 0 for a group the key does not have, so callers need no check of their own.
size_t width(const KeyGroups &key, size_t group)
{
    return group < key.groups.size() ? key.groups[group].size() : 0;
}

// How many core columns the key needs, as the X server counts them.
size_t coreWidth(const KeyGroups &key)
{
    const size_t groups = key.groups.size();
    size_t columns = 0;
    // The 2 added to a wide group 1 is room for columns 3 and 4, which belong to group 2 even if
    // the key has none: four levels need six columns.
    if (groups > 0)
        columns += width(key, 0) <= 2 ? 2 : width(key, 0) + 2;
    if (groups > 1) {
        const size_t w = width(key, 1);
        // With a narrow group 1, columns 3 and 4 are not counted yet, so group 2 adds at least 2.
        // Otherwise they are, and only its levels past the second add: two groups of four levels
        // make 6 + 2 = 8.
        if (columns <= 2)
            columns += w < 2 ? 2 : w;
        else if (w > 2)
            columns += w - 2;
    }
    for (size_t g = 2; g < groups; ++g)
        columns += width(key, g);
    return columns;
}

// The core row of a key: group 1's first two levels, group 2's first two
// (a key of one group repeats its group there and after its further levels),
// then the further levels of groups 1 and 2, then groups 3 and 4 whole.
void fillCoreRow(const KeyGroups &key, size_t rowWidth, size_t maxGroups, uint32_t *row)
{
    const size_t groups = key.groups.size();
    size_t out = 2;
    // Values past the end of the row are dropped, which matters when the width was capped.
    auto put = [&](size_t at, uint32_t value) {
        if (at < rowWidth)
            row[at] = value;
    };
    if (groups > 0) {
        const auto &g1 = key.groups[0];
        if (!g1.empty())
            put(0, g1[0]);
        if (g1.size() > 1)
            put(1, g1[1]);
        // Level 3 has n = 2 and lands at index 4, just past the two places of group 2.
        for (size_t n = 2; n < g1.size(); ++n)
            put(2 + n, g1[n]);
        // Together with the 2 added further down, this makes out the first index after group 1's
        // further levels: 4 + 2 = 6 for four levels.
        if (g1.size() > 2)
            out = g1.size();
    }
    if (groups == 1) {
        const auto &g1 = key.groups[0];
        const size_t w = g1.size();
        if (w > 0 && rowWidth >= 3)
            row[2] = row[0];
        if (w > 1 && rowWidth >= 4)
            row[3] = row[1];
        // Repeats the further levels as those of a second group. With levels a b c d and a row of
        // eight, the row so far is a b a b c d; indices 6 and 7 copy 4 and 5, giving a b a b c d c
        // d.
        size_t at = 2 + w;
        while (w > 2 && at < rowWidth && at < w * 2) {
            row[at] = row[at - w + 2];
            ++at;
        }
        // If some key in the keymap has three or more groups, this key's single group is repeated
        // whole for those too, as far as the row reaches.
        at = std::max<size_t>(2 * w, 4);
        for (size_t copy = 3; copy <= maxGroups; ++copy)
            for (size_t n = 0; n < w && at < rowWidth; ++n)
                row[at++] = g1[n];
    }
    out += 2;
    if (groups > 1) {
        const auto &g2 = key.groups[1];
        if (!g2.empty())
            put(2, g2[0]);
        if (g2.size() > 1)
            put(3, g2[1]);
        // For two groups of four levels out is 6 here, so levels 3 and 4 go to indices 6 and 7 and
        // a third group would start at 8.
        for (size_t n = 2; n < g2.size(); ++n)
            put(out + n - 2, g2[n]);
        if (g2.size() > 2)
            out += g2.size() - 2;
    }
    for (size_t g = 2; g < groups; ++g)
        for (uint32_t value : key.groups[g])
            put(out++, value);
}

// The modifier map. libxkbcommon has no call that gives a key's real
// modifiers, but writes them into the keymap text it makes, one
// "modifier_map Name { <KEY>, ... };" statement each; those lines are read
// back here, the key names resolved by libxkbcommon.
void readModifierMap(xkb_keymap *keymap, XKeyboardState &state)
{
    // The string is allocated with malloc for the caller, hence free as the deleter. Without a
    // text the modifier lists stay as they are.
    std::unique_ptr<char, decltype(&std::free)> text(xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1),
                                                     &std::free);
    if (!text)
        return;
    std::istringstream lines(text.get());
    std::string line;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // 13 is the length of "modifier_map " with its space, so the modifier's name starts right
        // after it.
        if (start == std::string::npos || line.compare(start, 13, "modifier_map ") != 0)
            continue;
        const size_t open = line.find('{', start), close = line.find('}', start);
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::string modifier = line.substr(start + 13, open - start - 13);
        modifier.erase(modifier.find_last_not_of(" \t") + 1);
        // The eight real modifiers come first in libxkbcommon, in the core protocol's order, so
        // the index serves for state.modifiers too. An unknown name gives the invalid index, which
        // is far above 8 and is skipped.
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, modifier.c_str());
        if (index >= state.modifiers.size())
            continue;
        for (size_t at = line.find('<', open); at != std::string::npos && at < close; at = line.find('<', at + 1)) {
            const size_t end = line.find('>', at);
            if (end == std::string::npos || end > close)
                break;
            const std::string name = line.substr(at + 1, end - at - 1);
            const xkb_keycode_t keycode = xkb_keymap_key_by_name(keymap, name.c_str());
            // The range test also drops names that do not resolve, as the invalid keycode is the
            // largest 32-bit value, and it makes the narrowing to a byte lossless.
            if (keycode >= state.minKeycode && keycode <= state.maxKeycode)
                state.modifiers[index].push_back(static_cast<uint8_t>(keycode));
        }
    }
    // The text need not name keys in keycode order; sorting makes the lists independent of it.
    for (auto &codes : state.modifiers)
        std::sort(codes.begin(), codes.end());
}

// The modifiers the keycode stands for in the state's modifier map.
uint8_t modifiersOf(const XKeyboardState &state, uint32_t keycode)
{
    uint8_t mods = 0;
    for (size_t m = 0; m < state.modifiers.size(); ++m) {
        const auto &codes = state.modifiers[m];
        if (std::find(codes.begin(), codes.end(), keycode) != codes.end())
            mods = static_cast<uint8_t>(mods | (1u << m));
    }
    return mods;
}

// A symbol interpretation of the keymap's compat section, as the keymap
// text gives it: "interpret Alt_L+AnyOf(all) { ... repeat= True; ... };".
struct Interpret {
    uint32_t keysym = 0; // 0: Any
    std::string match;   // NoneOf, AnyOfOrNone, AnyOf, AllOf, Exactly
    uint8_t mods = 0;
    bool repeat = false;
};

uint8_t realMods(const std::string &names)
{
    if (names == "all")
        return 0xff;
    uint8_t mods = 0;
    std::istringstream parts(names);
    for (std::string name; std::getline(parts, name, '+');) {
        for (size_t m = 0; m < kXModifierNames.size(); ++m) {
            if (name == kXModifierNames[m])
                mods = static_cast<uint8_t>(mods | (1u << m));
        }
    }
    return mods;
}

// The key's repeat as an X server gives it. Where the keymap says nothing,
// the server takes it from the interpretation of the key's first keysym,
// as libxkbcommon does; but a key whose first keysym no interpretation
// takes (NoSymbol, Multi_key on a key of no modifier) keeps what the
// server had, where libxkbcommon makes it repeat or not. What a server
// started with its default keymap (us) has is taken for that.
class ServerRepeat {
public:
    explicit ServerRepeat(xkb_keymap *keymap) : m_keymap(keymap)
    {
        std::unique_ptr<char, decltype(&std::free)> text(xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1),
                                                         &std::free);
        std::istringstream lines(text ? text.get() : "");
        std::string key;
        Interpret *open = nullptr;
        for (std::string line; std::getline(lines, line);) {
            const size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos)
                continue;
            if (line.compare(start, 10, "interpret ") == 0 && line.find('{') != std::string::npos) {
                const size_t plus = line.find('+', start), paren = line.find('(', start), close = line.find(')', start);
                if (plus == std::string::npos || paren == std::string::npos || close == std::string::npos)
                    continue;
                Interpret interp;
                const std::string sym = line.substr(start + 10, plus - start - 10);
                interp.keysym = sym == "Any" ? 0 : xkb_keysym_from_name(sym.c_str(), XKB_KEYSYM_NO_FLAGS);
                interp.match = line.substr(plus + 1, paren - plus - 1);
                interp.mods = realMods(line.substr(paren + 1, close - paren - 1));
                m_interprets.push_back(interp);
                open = &m_interprets.back();
            } else if (open && line.compare(start, 13, "repeat= True;") == 0) {
                open->repeat = true;
            } else if (line.compare(start, 2, "};") == 0) {
                open = nullptr;
            }
            if (line.compare(start, 5, "key <") == 0)
                key = line.substr(start + 5, line.find('>', start) - start - 5);
            if (!key.empty() && line.find("repeat= ") != std::string::npos && line.compare(start, 7, "repeat=") == 0)
                m_explicit.insert(xkb_keymap_key_by_name(keymap, key.c_str()));
            if (line.find("};") != std::string::npos)
                key.clear();
        }
    }

    // Whether an interpretation takes the key's first keysym with its
    // modifiers (as libxkbcommon matches them); its repeat where one does.
    std::optional<bool> interpreted(xkb_keycode_t keycode, uint8_t modmap) const
    {
        const xkb_keysym_t *syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(m_keymap, keycode, 0, 0, &syms) != 1)
            return std::nullopt;
        for (const Interpret &i : m_interprets) {
            if (i.keysym != 0 && i.keysym != syms[0])
                continue;
            const uint8_t both = i.mods & modmap;
            const bool found = i.match == "NoneOf"        ? both == 0
                               : i.match == "AnyOfOrNone" ? modmap == 0 || both != 0
                               : i.match == "AnyOf"       ? both != 0
                               : i.match == "AllOf"       ? both == i.mods
                                                          : i.mods == modmap;
            if (found)
                return i.repeat;
        }
        return std::nullopt;
    }

    bool repeats(xkb_keycode_t keycode, uint8_t modmap, const std::function<bool(xkb_keycode_t)> &before) const
    {
        if (m_explicit.count(keycode))
            return xkb_keymap_key_repeats(m_keymap, keycode);
        const std::optional<bool> interp = interpreted(keycode, modmap);
        return interp ? *interp : before(keycode);
    }

private:
    xkb_keymap *m_keymap;
    std::vector<Interpret> m_interprets;
    std::set<xkb_keycode_t> m_explicit;
};

// The repeat of each keycode on an X server started with its default
// keymap (evdev, pc105, us): what a key no interpretation takes keeps.
const std::bitset<256> &defaultServerRepeats()
{
    static const std::bitset<256> repeats = [] {
        std::bitset<256> on;
        on.set(); // the server's own default for every key
        std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                             &xkb_context_unref);
        if (!context)
            return on;
        xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
            xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
        if (!keymap)
            return on;
        XKeyboardState state;
        state.minKeycode = static_cast<uint8_t>(std::max(kFirstXKeycode, xkb_keymap_min_keycode(keymap.get())));
        state.maxKeycode = static_cast<uint8_t>(std::min(kLastXKeycode, xkb_keymap_max_keycode(keymap.get())));
        readModifierMap(keymap.get(), state);
        const ServerRepeat server(keymap.get());
        for (uint32_t keycode = state.minKeycode; keycode <= state.maxKeycode; ++keycode)
            on[keycode] = server.repeats(keycode, modifiersOf(state, keycode), [](xkb_keycode_t) { return true; });
        return on;
    }();
    return repeats;
}

// Called by libxkbcommon for each message at the level set in compileDesktopLayout; the user data
// is that function's log string. A message longer than 1023 characters is cut.
void collectLog(xkb_context *context, xkb_log_level, const char *format, va_list args)
{
    auto *log = static_cast<std::string *>(xkb_context_get_user_data(context));
    char line[1024];
    std::vsnprintf(line, sizeof line, format, args);
    if (log)
        *log += line;
}
} // namespace

std::string layoutChoiceName(const XkbLayoutChoice &choice)
{
    return choice.layout + (choice.variant.empty() ? "" : "(" + choice.variant + ")");
}

XKeyboardState xKeyboardStateOf(xkb_keymap *keymap)
{
    XKeyboardState state;
    state.minKeycode = static_cast<uint8_t>(std::max(kFirstXKeycode, xkb_keymap_min_keycode(keymap)));
    state.maxKeycode = static_cast<uint8_t>(std::min(kLastXKeycode, xkb_keymap_max_keycode(keymap)));
    std::vector<KeyGroups> keys;
    size_t rowWidth = 0, maxGroups = 0;
    for (uint32_t keycode = state.minKeycode; keycode <= state.maxKeycode; ++keycode) {
        keys.push_back(groupsOf(keymap, keycode));
        rowWidth = std::max(rowWidth, coreWidth(keys.back()));
        maxGroups = std::max(maxGroups, keys.back().groups.size());
    }
    state.keysymsPerKeycode = static_cast<uint8_t>(std::min<size_t>(rowWidth, 255));
    state.keysyms.assign(keys.size() * state.keysymsPerKeycode, 0);
    for (size_t k = 0; k < keys.size(); ++k)
        fillCoreRow(keys[k], state.keysymsPerKeycode, maxGroups, state.keysyms.data() + k * state.keysymsPerKeycode);
    readModifierMap(keymap, state);
    const ServerRepeat server(keymap);
    const std::bitset<256> &before = defaultServerRepeats();
    for (uint32_t keycode = state.minKeycode; keycode <= state.maxKeycode; ++keycode)
        state.autoRepeat[keycode] = server.repeats(keycode, modifiersOf(state, keycode),
                                                   [&before](xkb_keycode_t k) { return before[k]; });
    return state;
}

bool compileDesktopLayout(const XkbLayoutChoice &choice, XKeyboardState &state, std::string &error)
{
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                         &xkb_context_unref);
    if (!context) {
        error = "libxkbcommon cannot start (no XKB data found)";
        return false;
    }
    std::string log;
    xkb_context_set_user_data(context.get(), &log);
    xkb_context_set_log_fn(context.get(), collectLog);
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_ERROR);
    const xkb_rule_names names{"evdev", "pc105", choice.layout.c_str(), choice.variant.c_str(),
                               choice.options.c_str()};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap) {
        while (!log.empty() && (log.back() == '\n' || log.back() == ' '))
            log.pop_back();
        error = "libxkbcommon cannot compile the layout " + layoutChoiceName(choice)
                + (log.empty() ? std::string() : ": " + log);
        return false;
    }
    state = xKeyboardStateOf(keymap.get());
    return true;
}

} // namespace morva
