/*
 * Works out, for each column where a key types a dead keysym, what the keys typed next turn into.
 * deadKeyResults takes the keyboard's own compose entries first, matched by modifier letter and
 * first key, then asks the desktop's table about the pairs still open. composeModifierOfColumn
 * links a column's index to the letter that compose entries use for it. Columns count from 0 here,
 * and a keysym of 0 means that nothing is typed or made.
 */
#include "dead_key_results.h"

#include "app/keysym_table.h"
#include "document/keyboard.h"
#include "keymap/keysym_names.h"
#include "keymap/locale_compose.h"
#include "keymap/x_keymap.h"

#include <algorithm>
#include <unordered_map>

namespace morva {

namespace {
uint32_t keysymInColumn(const CXsym &binding, int column)
{
    return keysymValue(binding.m_valueText[static_cast<size_t>(column)]);
}

bool isDead(uint32_t keysym)
{
    return std::any_of(deadKeys().begin(), deadKeys().end(), [keysym](const DeadKey &d) { return d.keysym == keysym; });
}

// Keysyms that only modify other keys: nothing follows a dead key with them.
bool isModifier(uint32_t keysym)
{
    return (keysym >= 0xffe1 && keysym <= 0xffee) || keysym == kModeSwitch || keysym == 0xff7f
           || (keysym >= 0xfe01 && keysym <= 0xfe13);
}
} // namespace

char composeModifierOfColumn(const Keyboard &keyboard, int column)
{
    if (column == 0)
        return 'N';
    if (column == 1)
        return 'S';
    if (column != 2)
        return 0;
    // Column 2 has no fixed letter: a key typing Mode_switch in its first column gives it by the
    // modifier bit set on it. The lowest from ModMod1 to ModMod5 wins, and a Mode_switch key with
    // none of them is passed over.
    for (const CKeyW &key : keyboard.keys) {
        if (keysymInColumn(key.m_binding, 0) != kModeSwitch)
            continue;
        for (int m = ModMod1; m <= ModMod5; ++m) {
            if (key.m_binding.isSet(m))
                return kModifierNames[static_cast<size_t>(m)].letter;
        }
    }
    return 0;
}

std::vector<DeadKeyResults> deadKeyResults(const Keyboard &keyboard, const std::string &locale)
{
    const LocaleCompose desktop(locale);
    std::vector<DeadKeyResults> all;
    // Position of each scan code in the key list, for the sort below. try_emplace keeps the first
    // position if a scan code occurs twice.
    std::unordered_map<int, size_t> order;
    for (const CKeyW &key : keyboard.keys)
        order.try_emplace(key.m_scanCode, order.size());
    for (const CKeyW &deadKey : keyboard.keys) {
        for (int column = 0; column < kColumnCount; ++column) {
            const uint32_t dead = keysymInColumn(deadKey.m_binding, column);
            bool earlier = false; // the second group repeating the first
            for (int before = 0; before < column; ++before)
                earlier = earlier || keysymInColumn(deadKey.m_binding, before) == dead;
            if (!isDead(dead) || earlier)
                continue;
            DeadKeyResults place{deadKey.m_scanCode, column, dead, {}};
            // The keyboard's own sequences on this dead key come first; the
            // desktop's only where the keyboard has none for that key and column.
            const char modifier = composeModifierOfColumn(keyboard, column);
            // With modifier 0, as for column 3, no entry matches and the dead key gets the
            // desktop's results alone.
            for (const ComposeList::Entry &entry : keyboard.compose) {
                const CKeyW *next = keyboard.keyOfScanCode(entry.record.m_secondScanCode);
                if (!modifier || entry.keyText.empty() || entry.keyText[0] != modifier
                    || entry.record.m_firstScanCode != deadKey.m_scanCode || !next)
                    continue;
                CXsym value;
                try {
                    value = CXsym(entry.valueText);
                } catch (const BindingTextError &) {
                    // An entry whose result text cannot be parsed is dropped, which leaves its key
                    // to the desktop's table.
                    continue;
                }
                // Column c of the entry's result belongs to column c of the second key. An empty
                // result column adds nothing, so the desktop may still fill it.
                for (int c = 0; c < kColumnCount; ++c) {
                    const uint32_t result = keysymInColumn(value, c);
                    if (result != 0)
                        place.results.push_back({next->m_scanCode, c, keysymInColumn(next->m_binding, c), result, true});
                }
            }
            for (const CKeyW &next : keyboard.keys) {
                for (int c = 0; c < kColumnCount; ++c) {
                    const uint32_t typed = keysymInColumn(next.m_binding, c);
                    // A key typing the same keysym in columns 0 and 1 is looked up once, for
                    // column 0.
                    bool typedBefore = false;
                    for (int before = 0; before < c; ++before)
                        typedBefore = typedBefore || keysymInColumn(next.m_binding, before) == typed;
                    const bool own = std::any_of(place.results.begin(), place.results.end(), [&](const DeadKeyResult &r) {
                        return r.ownSequence && r.scanCode == next.m_scanCode && r.column == c;
                    });
                    if (typed == 0 || typedBefore || own || isModifier(typed))
                        continue;
                    if (const uint32_t result = desktop.composed({dead, typed}))
                        place.results.push_back({next.m_scanCode, c, typed, result, false});
                }
            }
            // Own results were added before the desktop's, so the sort is what brings both into
            // key order: with keys listed as 38, 39, the result at (39, 0) follows the one at (38,
            // 1). Being stable, it keeps compose-list order between two entries for the same key
            // and column.
            std::stable_sort(place.results.begin(), place.results.end(),
                             [&order](const DeadKeyResult &a, const DeadKeyResult &b) {
                                 return std::pair(order[a.scanCode], a.column) < std::pair(order[b.scanCode], b.column);
                             });
            all.push_back(std::move(place));
        }
    }
    return all;
}

} // namespace morva
