#pragma once
// The legends of a key cap (keymap/key_legends.h), and the label the cap
// shows beside them.
#include "keymap/key_legends.h"

#include <QString>

namespace morva {

// The label a cap shows beside its legends: none when it only repeats one
// of them (Esc, Tab, the letters, letter case aside); the label where it
// adds something ("Right Ctrl" beside "Ctrl").
QString labelBesideLegends(const QString &label, const KeyLegends &legends);

} // namespace morva
