#pragma once
// What an edit of the keyboard can change, as plain values: the edit
// history keeps one of these from before each step and puts it back on Undo.
#include "binding/xsym.h"
#include "compose/compose_list.h"
#include "document/rect.h"
#include "macros/macro_binding_list.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace morva {

struct OutlineState {
    Rect rect;
    Rect grid;
    int style = 0;
    int keyIndex = 0;
    std::string caption;
    int assigned = 0;
};

struct KeyState {
    int keyIndex = -1;
    int scanCode = 0;
    std::string keyName;
    std::string keyLabel;
    CXsym binding;
};

struct DocumentState {
    std::vector<OutlineState> outlines;
    std::vector<KeyState> keys;
    ComposeList compose;
    MacroBindingList macroBindings;
    std::string name, description;
    int localNumLock = 0, unlatchedNumLock = 0, unlatchedScrollLock = 0, unlatchedCapsLock = 0;
    int gx = 10, gy = 10;
    Rect bounds;
    std::vector<uint32_t> indexInUse;
    int layoutModified = 0;
};

// About how much memory a state holds, for the edit history's budget.
size_t approximateBytes(const DocumentState &state);

} // namespace morva
