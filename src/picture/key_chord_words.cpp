/*
 * Words a key press, alone or after a dead key: deadKeyWay takes its chords from keyChord, which
 * names the key through capName and sets that name in a bundle text chosen by column.
 */
#include "key_chord_words.h"

#include "binding/scan_code.h"
#include "document/keyboard.h"
#include "keymap/keysym_names.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "picture/key_cap_content.h"

namespace morva {

namespace {
// The bundle formats local 8-bit text, so callers turn its result back with fromLocal8Bit.
std::string bytes(const QString &text) { return text.toLocal8Bit().toStdString(); }
} // namespace

QString keyChord(const StringTable *strings, const Keyboard &keyboard, const KeyColumn &place, bool labels,
                 const CapWords &words)
{
    // A scan code without a key here is named by its number.
    const CKeyW *key = keyboard.keyOfScanCode(place.scanCode);
    const QString name = key ? capName(*key, labels, words) : QString::fromStdString(scanCodeShown(place.scanCode));
    if (place.column == 1 || !strings)
        return name;
    // Columns 2 to 4 need consecutive ids: column 4 takes ChordShift + 2.
    return QString::fromLocal8Bit(strings->format(sid::ChordShift + place.column - 2, {bytes(name)}));
}

QString deadKeyWay(const StringTable *strings, const Keyboard &keyboard, uint32_t deadKeysym, const KeyColumn &deadKey,
                   const KeyColumn &following, bool labels, const CapWords &words)
{
    // The dead key by its accent, with the chord that types it where that
    // is more than its key.
    QString dead = deadKeyAccent(deadKeysym);
    if (deadKey.column != 1)
        dead += " (" + keyChord(strings, keyboard, deadKey, labels, words) + ")";
    const QString next = keyChord(strings, keyboard, following, labels, words);
    // Without a bundle, a plain pair reads "´ A".
    if (!strings)
        return dead + " " + next;
    return QString::fromLocal8Bit(strings->format(sid::DeadKeyThen, {bytes(dead), bytes(next)}));
}

} // namespace morva
