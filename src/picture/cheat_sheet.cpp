#include "cheat_sheet.h"

#include "app/keysym_table.h"
#include "document/keyboard.h"
#include "keymap/character_places.h"
#include "keymap/dead_key_results.h"
#include "keymap/keysym_names.h"
#include "picture/key_cap_content.h"
#include "picture/key_chord_words.h"
#include "picture/picture_texts.h"
#include "platform/string_ids.h"

#include <map>

namespace morva {

namespace {

// A modifier as the caps name it: the first key of the keyboard that holds
// it ("Ctrl" for Control), else the modifier's own name ("Mod3").
QString modifierCap(const Keyboard &keyboard, int modifier, const CapWords &words)
{
    for (const CKeyW &key : keyboard.keys)
        if (key.m_binding.isSet(modifier))
            return capName(key, false, words);
    return QString::fromLatin1(kModifierNames[static_cast<size_t>(modifier)].name);
}

// The modifier a sequence or macro key text begins with, held with key:
// "Ctrl+F1"; the key alone for None.
QString heldWith(const Keyboard &keyboard, char letter, const QString &key, const CapWords &words)
{
    const int modifier = sequenceModifierOfLetter(letter);
    if (modifier < 0 || modifier == ModNone)
        return key;
    return modifierCap(keyboard, modifier, words) + "+" + key;
}

QString keyCap(const Keyboard &keyboard, int scanCode, const CapWords &words)
{
    const CKeyW *key = keyboard.keyOfScanCode(scanCode);
    return key ? capName(*key, false, words) : QString();
}

// What a keysym makes, as the caps show it: its character, else its name.
QString shownResult(uint32_t keysym)
{
    const QString glyph = keysymGlyph(keysym);
    return glyph.isEmpty() ? QString::fromStdString(xkbKeysymName(keysym)) : glyph;
}

// Each sequence once for every column of its result: the modifier held
// with the first key, then the second key in that column.
CheatSheetSection composeSection(const Keyboard &keyboard, const StringTable *strings, const CapWords &words)
{
    CheatSheetSection section;
    section.kind = CheatSheetSection::Kind::Compose;
    section.title = pictureText(strings, sid::PictureComposeTitle);
    for (const ComposeList::Entry &entry : keyboard.compose) {
        const CWcomp &record = entry.record;
        const QString first = keyCap(keyboard, record.m_firstScanCode, words);
        if (first.isEmpty() || !keyboard.keyOfScanCode(record.m_secondScanCode))
            continue;
        CXsym result;
        try {
            result = CXsym(entry.valueText);
        } catch (const BindingTextError &) {
            continue;
        }
        const QString start = heldWith(keyboard, entry.keyText.empty() ? 'N' : entry.keyText[0], first, words);
        for (int column = 1; column <= 4; ++column) {
            const uint32_t made = keysymValue(result.m_valueText[static_cast<size_t>(column - 1)]);
            if (made == 0)
                continue;
            const QString second = keyChord(strings, keyboard, {record.m_secondScanCode, column}, false, words);
            section.entries.push_back({pictureText(strings, sid::DeadKeyThen, {start, second}), shownResult(made)});
        }
    }
    return section;
}

CheatSheetSection macroSection(const Keyboard &keyboard, const StringTable *strings, const CapWords &words)
{
    CheatSheetSection section;
    section.kind = CheatSheetSection::Kind::Macros;
    section.title = pictureText(strings, sid::PictureMacrosTitle);
    for (const MacroBindingList::Entry &entry : keyboard.macroBindings) {
        const QString key = keyCap(keyboard, macroBindingScanCode(entry.keyText), words);
        if (key.isEmpty() || entry.keyText.empty())
            continue;
        section.entries.push_back(
            {heldWith(keyboard, entry.keyText[0], key, words), QString::fromLocal8Bit(entry.macroName)});
    }
    return section;
}

// One section for each dead keysym, titled by its accent and the key that
// types it where that is more than the accent's own key.
std::vector<CheatSheetSection> deadKeySections(const Keyboard &keyboard, const StringTable *strings,
                                               const CapWords &words, const std::string &locale)
{
    std::vector<CheatSheetSection> sections;
    std::map<uint32_t, size_t> at;
    for (const DeadKeySequence &sequence : deadKeySequences(deadKeyResults(keyboard, locale))) {
        auto found = at.find(sequence.deadKeysym);
        if (found == at.end()) {
            CheatSheetSection section;
            section.kind = CheatSheetSection::Kind::DeadKey;
            const QString accent = deadKeyAccent(sequence.deadKeysym);
            section.title = sequence.deadKey.column == 1
                                ? pictureText(strings, sid::PictureDeadKeyTitle, {accent})
                                : pictureText(strings, sid::PictureDeadKeyTitleOn,
                                              {accent, keyChord(strings, keyboard, sequence.deadKey, false, words)});
            found = at.emplace(sequence.deadKeysym, sections.size()).first;
            sections.push_back(std::move(section));
        }
        // What the next key types, as a cap shows it; another dead key by its accent.
        const QString accent = deadKeyAccent(sequence.typed);
        const QString typed = accent.isEmpty() ? shownKeysym(sequence.typed, words).text : accent;
        sections[found->second].entries.push_back({typed, shownResult(sequence.result)});
    }
    return sections;
}

} // namespace

std::vector<CheatSheetSection> cheatSheetOf(const Keyboard &keyboard, const StringTable *strings, const CapWords &words,
                                            const std::string &locale)
{
    std::vector<CheatSheetSection> sections{composeSection(keyboard, strings, words),
                                            macroSection(keyboard, strings, words)};
    for (CheatSheetSection &section : deadKeySections(keyboard, strings, words, locale))
        sections.push_back(std::move(section));
    std::erase_if(sections, [](const CheatSheetSection &section) { return section.entries.empty(); });
    return sections;
}

} // namespace morva
