#include "key_legends.h"

#include "app/keysym_table.h"
#include "keymap/keysym_names.h"
#include "platform/key_name_words.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace morva {

namespace {
constexpr int kShortNameLength = 4;

// The English abbreviations printed keycaps use for keysyms without a
// character, for what the program writes (a language bundle has its own).
struct ShortName {
    const char *keysym;
    const char *legend;
};
constexpr ShortName kShortNames[] = {
    {"Escape", "Esc"},     {"Return", "Ret"},      {"Enter", "Ent"},        {"Tab", "Tab"},
    {"ISO_Left_Tab", "LTab"}, {"BackSpace", "BkSp"}, {"Shift", "Shft"},    {"Control", "Ctrl"},
    {"Alt", "Alt"},        {"Meta", "Meta"},       {"Super", "Supr"},       {"Hyper", "Hypr"},
    {"Caps_Lock", "Caps"}, {"Shift_Lock", "ShLk"}, {"Num_Lock", "NmLk"},    {"Scroll_Lock", "ScLk"},
    {"Insert", "Ins"},     {"Delete", "Del"},      {"Home", "Home"},        {"End", "End"},
    {"Prior", "PgUp"},     {"Page_Up", "PgUp"},    {"Next", "PgDn"},        {"Page_Down", "PgDn"},
    {"Up", "\u2191"},     {"Down", "\u2193"},    {"Left", "\u2190"},     {"Right", "\u2192"},
    {"Begin", "Bgn"},      {"Print", "Prt"},       {"Sys_Req", "SysR"},     {"Pause", "Paus"},
    {"Break", "Brk"},      {"Menu", "Menu"},       {"Mode_switch", "Mode"}, {"ISO_Level3_Shift", "AltG"},
    {"Multi_key", "Comp"},
};

// Left and right variants and the keypad's copies share one abbreviation.
QString abbreviated(const std::string &keysymName)
{
    QString name = QString::fromLocal8Bit(keysymName);
    if (name.startsWith(QLatin1String("KP_")))
        name = name.mid(3);
    if (name.endsWith(QLatin1String("_L")) || name.endsWith(QLatin1String("_R")))
        name.chop(2);
    return name;
}

} // namespace

CapWords::CapWords(const StringTable *strings)
{
    if (!strings)
        return;
    m_bundle = true;
    m_abbreviations = strings->text(sid::KeysymAbbreviations);
    m_keyNames = strings->text(sid::KeyNameWords);
}

QString CapWords::listedAbbreviation(const std::string &keysymName) const
{
    const QString name = abbreviated(keysymName);
    if (m_bundle) {
        const auto word = findKeyNameWord(m_abbreviations, name.toLocal8Bit().toStdString());
        return word ? QString::fromLocal8Bit(*word) : QString();
    }
    for (const ShortName &s : kShortNames)
        if (name == QLatin1String(s.keysym))
            return QString::fromUtf8(s.legend);
    return QString();
}

QString CapWords::abbreviation(const std::string &keysymName) const
{
    const QString listed = listedAbbreviation(keysymName);
    if (!listed.isEmpty())
        return listed;
    const QString name = abbreviated(keysymName);
    return name.size() <= kShortNameLength + 1 ? name : name.left(kShortNameLength);
}

QString CapWords::keyName(const std::string &name) const { return QString::fromLocal8Bit(keyNameWord(m_keyNames, name)); }

QString columnLegend(const std::string &valueText, const std::string &name, const CapWords &words)
{
    const uint32_t keysym = keysymValue(valueText);
    if (keysym == 0 || name == "NoSymbol")
        return QString();
    // Printable characters as they are, dead keys as their accent; control
    // characters and keysyms without a character (Escape, Shift_L) by a
    // short name.
    const QString glyph = keysymGlyph(keysym);
    return glyph.isEmpty() ? words.abbreviation(name) : glyph;
}

KeyLegends keyLegends(const CXsym &binding, const CapWords &words)
{
    KeyLegends legends;
    for (size_t column = 0; column < legends.size(); ++column)
        legends[column] = columnLegend(binding.m_valueText[column], binding.m_keysymName[column], words);
    // A column that repeats another says nothing new: X servers copy
    // columns 1 and 2 into 3 and 4, and a key without a shifted keysym
    // repeats its first.
    if (legends[3] == legends[1])
        legends[3].clear();
    if (legends[2] == legends[0])
        legends[2].clear();
    if (legends[1] == legends[0])
        legends[1].clear();
    return legends;
}

} // namespace morva
