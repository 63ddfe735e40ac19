/*
 * Finds the keys on which a desktop layout differs from the us layout, and picks the keyboard
 * template that lacks the fewest of them. ownKeysOf compiles both layouts and compares them
 * keycode by keycode; neededTemplate takes its result, reads each template's scan codes and counts
 * what keysNotHeld returns. Scan codes are the link between the two halves, so a key without one
 * is left out at the start.
 */
#include "template_choice.h"

#include "document/layout_file.h"
#include "keymap/keysym_names.h"
#include "keymap/x_apply.h"
#include "platform/file_transaction.h"
#include "platform/key_names.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <set>

namespace morva {

namespace {
// "Ro (\ _)": the key's name and what it types, each keysym once.
std::string describe(const XKey &key)
{
    std::string typed;
    std::vector<uint32_t> seen;
    for (const XKeysym &k : typedColumns(key)) {
        if (k.value == 0 || std::find(seen.begin(), seen.end(), k.value) != seen.end())
            continue;
        seen.push_back(k.value);
        const QString glyph = keysymGlyph(k.value);
        // Falls back from the glyph to the keysym's name, and from that to its value in decimal,
        // so no typed keysym vanishes from the text.
        const std::string word = glyph.isEmpty() ? xkbKeysymName(k.value) : glyph.toLocal8Bit().toStdString();
        typed += (typed.empty() ? "" : " ") + (word.empty() ? std::to_string(k.value) : word);
    }
    std::string name = PcKeyNames().keyName(key.scanCode);
    if (name.empty())
        name = "keycode " + std::to_string(key.keycode);
    return typed.empty() ? name : name + " (" + typed + ")";
}
} // namespace

bool ownKeysOf(const XkbLayoutChoice &choice, std::vector<OwnKey> &keys, std::string &error)
{
    XKeyboardState layout, us;
    // Both sides get the same options, so that what an option changes on both does not count as
    // the layout's own.
    if (!compileDesktopLayout(choice, layout, error) || !compileDesktopLayout({"us", "", choice.options}, us, error))
        return false;
    const XKeymap mine = xKeymapOfState(layout), plain = xKeymapOfState(us);
    // Cleared only once both layouts have compiled; on failure the caller's list is untouched.
    keys.clear();
    for (const XKey &key : mine.keys) {
        // Keys of modifiers alone (AltGr's hidden LVL3) are no keys a user
        // presses.
        const std::array<XKeysym, 4> typed = typedColumns(key);
        if (key.scanCode == 0
            || std::all_of(typed.begin(), typed.end(), [](const XKeysym &k) { return k.value == 0 || isModifierKeysym(k.value); }))
            continue;
        const auto other = std::find_if(plain.keys.begin(), plain.keys.end(),
                                        [&](const XKey &k) { return k.keycode == key.keycode; });
        // A keycode the us layout lacks altogether counts as the layout's own as well.
        if (other == plain.keys.end() || !typesAlike(key, *other))
            keys.push_back({key.scanCode, describe(key)});
    }
    return true;
}

std::vector<std::string> layoutTemplateNames(const std::string &directory)
{
    std::vector<std::string> names;
    for (const QString &file : QDir(QString::fromLocal8Bit(directory)).entryList(QDir::Files, QDir::Name)) {
        if (file.endsWith(".kbt", Qt::CaseInsensitive))
            names.push_back(file.left(file.lastIndexOf('.')).toLower().toLocal8Bit().toStdString());
    }
    return names;
}

std::vector<int> scanCodesOfTemplate(const std::string &path)
{
    std::string bytes;
    LayoutContents layout;
    std::vector<int> codes;
    if (readFile(path, bytes) != ReadResult::Read || !readLayout(bytes, layout, 0))
        return codes;
    std::set<int> held;
    // A key can be listed in the file without an outline; only those with one count as held.
    for (const auto &outline : layout.outlines)
        held.insert(outline.m_keyIndex);
    for (const auto &key : layout.keys) {
        if (held.count(key.m_keyIndex))
            codes.push_back(key.m_scanCode);
    }
    return codes;
}

std::vector<OwnKey> keysNotHeld(const std::vector<OwnKey> &own, const std::vector<int> &scanCodes)
{
    std::vector<OwnKey> out;
    for (const OwnKey &key : own) {
        if (std::find(scanCodes.begin(), scanCodes.end(), key.scanCode) == scanCodes.end())
            out.push_back(key);
    }
    return out;
}

std::string neededTemplate(const std::vector<OwnKey> &own, const std::string &directory)
{
    std::string best;
    size_t fewest = 0;
    for (const std::string &name : layoutTemplateNames(directory)) {
        const std::vector<int> codes = scanCodesOfTemplate(directory + "/" + name + ".kbt");
        // An unreadable template must not compete: with no own keys it would miss 0 and could win.
        if (codes.empty())
            continue;
        const size_t missing = keysNotHeld(own, codes).size();
        // The empty test lets the first usable template in, as fewest starts at 0. If a, b and
        // pc105 each miss 2 keys, a is taken, b does not replace it and pc105 does; a later
        // template must then miss 1 or none.
        if (best.empty() || missing < fewest || (missing == fewest && name == "pc105")) {
            best = name;
            fewest = missing;
        }
    }
    return best;
}

std::string ownKeysText(const std::vector<OwnKey> &keys)
{
    std::string text;
    for (const OwnKey &key : keys)
        text += (text.empty() ? "" : ", ") + key.description;
    return text;
}

} // namespace morva
