#pragma once
// How the editor's texts name a key and one of its columns, as the caps
// name the key: "Q", "AltGr+Q"; and a dead key with the key that follows
// it: "´ then A", "` (Shift+´) then Shift+E".
#include "keymap/character_places.h"
#include "picture/key_legends.h"

#include <QString>

namespace morva {

struct Keyboard;
class StringTable;

QString keyChord(const StringTable *strings, const Keyboard &keyboard, const KeyColumn &place, bool labels,
                 const CapWords &words);
QString deadKeyWay(const StringTable *strings, const Keyboard &keyboard, uint32_t deadKeysym, const KeyColumn &deadKey,
                   const KeyColumn &following, bool labels, const CapWords &words);

} // namespace morva
