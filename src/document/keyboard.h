#pragma once
// The keyboard being edited, as one plain value: its outlines and keys with
// their bindings and labels, its compose sequences and macro bindings
// and the settings of its [main] section. The reader returns one, the writer
// saves one, the edit history keeps one from before each step, and the
// document's operations change the one it holds.
#include "compose/compose_list.h"
#include "document/key.h"
#include "document/rect.h"
#include "document/rect_tr.h"
#include "macros/macro_binding_list.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace morva {

// The [main] section's values besides the layout file's name.
struct KeyboardSettings {
    std::string name = " ", description = " ";
    int localNumLock = 0, unlatchedNumLock = 0, unlatchedScrollLock = 0, unlatchedCapsLock = 0;
    // The highest keysym column any binding uses, as the last open read it
    // or the last save wrote it.
    int maxColumns = 0;
};

struct Keyboard {
    KeyboardSettings settings;
    // The grid step in pixels; outlines keep their place in both units.
    int gx = 10, gy = 10;
    std::vector<CRectTr> outlines;
    std::vector<CKeyW> keys;
    ComposeList compose;
    MacroBindingList macroBindings;
    // What the outlines cover, in pixels: the view scrolls through it.
    Rect bounds;
    // Which key indices outlines have taken; new outlines take the lowest
    // free one.
    std::vector<uint32_t> indexInUse = std::vector<uint32_t>(256, 0);

    const CKeyW *keyOfScanCode(int scanCode) const;
    CKeyW *keyOfScanCode(int scanCode);
    const CKeyW *keyWithKeyIndex(int keyIndex) const;
    CKeyW *keyWithKeyIndex(int keyIndex);
    const CRectTr *outlineWithKeyIndex(int keyIndex) const;
    CRectTr *outlineWithKeyIndex(int keyIndex);
    // The first outline of each key index, for walks over every key.
    std::unordered_map<int, const CRectTr *> outlinesByKeyIndex() const;
    std::unordered_map<int, CRectTr *> outlinesByKeyIndex();

    // Every outline placed in pixels from its grid units, and the bounds
    // made anew from them.
    void placeAllOutlines();
    void storeAllOutlinesInGrid();
    void includeInBounds(const Rect &pixels) { bounds = bounds.united(pixels); }
    // Marks the key index of every outline as in use (once a layout is read).
    void claimOutlineKeyIndices();
    int takeFreeKeyIndex();
    void releaseKeyIndex(int keyIndex);
    bool keyIndexInUse(int keyIndex) const
    {
        return keyIndex >= 0 && static_cast<size_t>(keyIndex) < indexInUse.size()
               && indexInUse[static_cast<size_t>(keyIndex)];
    }

    // The names the macro dialogs show for the keys, in key-list order: the
    // key's name, with its scan code beside it where two keys share the name.
    std::vector<std::string> macroKeyNames() const;
    std::unordered_map<int, std::string> macroKeyNamesByScanCode() const;
};

// About how much memory a keyboard holds, for the edit history's budget.
size_t approximateBytes(const Keyboard &keyboard);

} // namespace morva
