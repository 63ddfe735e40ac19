#include "key_cap_content.h"

#include "app/keysym_table.h"
#include "binding/scan_code.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "document/key.h"
#include "keymap/cap_names.h"
#include "keymap/keysym_names.h"

#include <QStringList>

#include <array>

namespace morva {

namespace {
// The key a keysym without a character stands for, by the name the key
// name words translate ("Right Shift", "Page Up"); the keypad's copies are
// looked up without KP_.
struct KeysymKey {
    const char *keysym;
    const char *keyName;
};
constexpr KeysymKey kKeysymKeys[] = {
    {"BackSpace", "Backspace"},   {"Tab", "Tab"},           {"ISO_Left_Tab", "Tab"},        {"Return", "Enter"},
    {"Enter", "Num Enter"},       {"Escape", "Esc"},        {"Shift_L", "Shift"},           {"Shift_R", "Right Shift"},
    {"Control_L", "Ctrl"},        {"Control_R", "Right Ctrl"}, {"Alt_L", "Alt"},            {"Alt_R", "Right Alt"},
    {"Caps_Lock", "Caps Lock"},   {"Num_Lock", "Num Lock"}, {"Scroll_Lock", "Scroll Lock"}, {"Pause", "Pause"},
    {"Break", "Break"},           {"Print", "Prnt Scrn"},   {"Sys_Req", "Sys Req"},         {"Insert", "Insert"},
    {"Delete", "Delete"},         {"Home", "Home"},         {"End", "End"},                 {"Prior", "Page Up"},
    {"Page_Up", "Page Up"},       {"Next", "Page Down"},    {"Page_Down", "Page Down"},     {"Up", "Up"},
    {"Down", "Down"},             {"Left", "Left"},         {"Right", "Right"},             {"Super_L", "Left Windows"},
    {"Super_R", "Right Windows"}, {"Menu", "Application"},  {"space", "Space"},             {"Mode_switch", "AltGr"},
    {"ISO_Level3_Shift", "AltGr"},
};

const char *keyNameOfKeysym(std::string name)
{
    if (name.rfind("KP_", 0) == 0)
        name = name.substr(3);
    for (const KeysymKey &k : kKeysymKeys)
        if (name == k.keysym)
            return k.keyName;
    return nullptr;
}

// What a keysym shows large: its character (a dead key its accent), else
// the name of the key it stands for in the interface's words, else an
// abbreviation the bundle gives, else its name.
} // namespace

Shown shownKeysym(uint32_t keysym, const CapWords &words)
{
    const QString glyph = keysymGlyph(keysym);
    if (!glyph.trimmed().isEmpty())
        return {glyph, true};
    const std::string name = xkbKeysymName(keysym);
    if (const char *keyName = keyNameOfKeysym(name))
        return {words.keyName(keyName), false};
    const QString abbreviation = words.listedAbbreviation(name);
    return {abbreviation.isEmpty() ? QString::fromStdString(name) : abbreviation, false};
}

namespace {

uint32_t columnValue(const CXsym &binding, int column)
{
    const auto c = static_cast<size_t>(column - 1);
    return binding.m_keysymName[c] == "NoSymbol" ? 0 : keysymValue(binding.m_valueText[c]);
}

std::string localBytesOf(const QString &text) { return text.toLocal8Bit().toStdString(); }

bool isDeadKeysym(uint32_t keysym)
{
    for (const DeadKey &dead : deadKeys())
        if (dead.keysym == keysym)
            return true;
    return false;
}
} // namespace

uint32_t layerKeysym(const CXsym &binding, int column, bool *inherited)
{
    std::array<uint32_t, 4> k{};
    for (int c = 1; c <= 4; ++c)
        k[static_cast<size_t>(c - 1)] = columnValue(binding, c);
    if (inherited)
        *inherited = false;
    const uint32_t own = k[static_cast<size_t>(column - 1)];
    if (own != 0 || column == 1)
        return own;
    if (inherited)
        *inherited = true;
    // The second group is the first where it is empty.
    const bool secondEmpty = k[2] == 0 && k[3] == 0;
    const uint32_t first = column <= 2 || secondEmpty ? k[0] : k[2];
    const uint32_t second = column <= 2 || secondEmpty ? k[1] : k[3];
    if (column == 3)
        return first;
    // The shifted column of a group without one: the letter's capital.
    return second != 0 ? second : keysymUpper(first);
}

KeyFaceContent keyFaceContent(const CKeyW &key, const CapOptions &options, const CapWords &words)
{
    KeyFaceContent content;
    const CXsym &binding = key.m_binding;
    const KeyLegends legends = options.legends ? keyLegends(binding, words) : KeyLegends();
    if (options.labels && options.layer == 1) {
        // As the caps showed before: the label, and the legends of every
        // column where it adds something.
        content.text = desktopKeyLabel(key, words);
        content.legends = legends;
        content.text = labelBesideLegends(content.text, legends);
        return content;
    }
    const uint32_t main = layerKeysym(binding, options.layer, &content.inherited);
    if (main != 0) {
        const Shown shown = shownKeysym(main, words);
        content.text = shown.text;
        content.character = shown.character;
    } else {
        // A key that types nothing is known by its name.
        content.text = words.keyName(key.m_keyName);
    }
    // The other columns in their corners, none that repeats what the cap
    // shows large.
    for (int c = 1; c <= 4; ++c) {
        const auto i = static_cast<size_t>(c - 1);
        if (c != options.layer && columnValue(binding, c) != main)
            content.legends[i] = legends[i];
    }
    return content;
}

QString capName(const CKeyW &key, bool labels, const CapWords &words)
{
    if (labels)
        return desktopKeyLabel(key, words);
    const uint32_t keysym = layerKeysym(key.m_binding, 1);
    if (keysym != 0 && isDeadKeysym(keysym))
        return deadKeyAccent(keysym);
    // A letter's key is called by its capital, as keys are ("the Z key"),
    // as messages name keys by their caps (capCharacter).
    if (const QString character = QString::fromLocal8Bit(capCharacter(key.m_binding)); !character.trimmed().isEmpty())
        return character;
    CapOptions options;
    options.legends = false;
    return keyFaceContent(key, options, words).text;
}

QString capTitle(const StringTable *strings, const CKeyW &key, bool labels, const CapWords &words)
{
    // With the labels on the caps, the key is called by its name, as before.
    const QString shown = labels ? words.keyName(key.m_keyName) : capName(key, labels, words);
    if (!strings)
        return shown;
    const QString name = QString::fromLocal8Bit(strings->text(sid::KeyPrefix)) + shown;
    return QString::fromLocal8Bit(
        strings->format(sid::KeysymDialogTitle, {localBytesOf(name), scanCodeShown(key.m_scanCode)}));
}

QString capToolTip(const StringTable *strings, const CKeyW &key, bool labels, const CapWords &words)
{
    QStringList lines{capTitle(strings, key, labels, words)};
    if (!strings)
        return lines.join('\n');
    if (!labels)
        lines << QString::fromLocal8Bit(strings->format(sid::CapDesktopLabel, {localBytesOf(desktopKeyLabel(key, words))}));
    for (int c = 1; c <= 4; ++c) {
        const auto i = static_cast<size_t>(c - 1);
        if (columnValue(key.m_binding, c) == 0)
            continue;
        const QString shown = columnLegend(key.m_binding.m_valueText[i], key.m_binding.m_keysymName[i], words);
        lines << QString::fromLocal8Bit(strings->format(
            sid::CapColumnTip, {strings->text(sid::ReadoutColumn1 + c - 1), localBytesOf(shown), key.m_binding.m_keysymName[i]}));
    }
    return lines.join('\n');
}

QString desktopKeyLabel(const CKeyW &key, const CapWords &words)
{
    return key.m_keyLabel.empty() ? words.keyName(key.m_keyName) : QString::fromLocal8Bit(key.m_keyLabel);
}

} // namespace morva
