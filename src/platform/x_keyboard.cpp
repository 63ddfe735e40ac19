/*
 * Finds a keysym in the row-by-row table: with minKeycode 8 and 4 columns, keycode 10, column 1 is
 * index 9.
 */
#include "x_keyboard.h"

namespace morva {

uint32_t XKeyboardState::keysym(uint32_t keycode, int column) const
{
    if (keycode < minKeycode || keycode > maxKeycode || column < 0 || column >= keysymsPerKeycode)
        return 0;
    const size_t at = (keycode - minKeycode) * keysymsPerKeycode + static_cast<size_t>(column);
    return at < keysyms.size() ? keysyms[at] : 0;
}

} // namespace morva
