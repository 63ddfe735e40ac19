/*
 * Turns the keyboard document into a Windows layout file and gathers, as readable lines, what such
 * a file cannot hold. klcOfKeyboard() fills the layout through one KlcWriter, whose steps append
 * to the same result: character keys become rows, dead keys become tables, and the remaining keys
 * and compose sequences are only compared and reported. The rows have to come first, as they find
 * out whether the layout uses AltGr, which the comparison with Windows' own keys needs.
 * exportForWindows() wraps this with the file prompt, the writing and the messages.
 */
#include "klc_export.h"

#include "app/keysym_table.h"
#include "binding/scan_code.h"
#include "document/morva_doc.h"
#include "keymap/cap_names.h"
#include "keymap/dead_key_results.h"
#include "keymap/exchange_file.h"
#include "keymap/keysym_names.h"
#include "keymap/klc_import.h"
#include "keymap/x_apply.h"
#include "platform/key_names.h"
#include "platform/services.h"
#include "platform/string_ids.h"
#include "platform/x_scan_codes.h"

#include <QFileInfo>

#include <algorithm>
#include <map>

namespace morva {

namespace {
// The virtual keys of the keys Windows layouts give characters to, as the
// US layout has them.
struct VirtualKey {
    int scanCode;
    const char *name;
};
// The name follows the key's position, not its character: scan code 0x15 is "Y" even on a keyboard
// that types z there.
constexpr VirtualKey kVirtualKeys[] = {
    {0x02, "1"},         {0x03, "2"},          {0x04, "3"},        {0x05, "4"},         {0x06, "5"},
    {0x07, "6"},         {0x08, "7"},          {0x09, "8"},        {0x0A, "9"},         {0x0B, "0"},
    {0x0C, "OEM_MINUS"}, {0x0D, "OEM_PLUS"},   {0x10, "Q"},        {0x11, "W"},         {0x12, "E"},
    {0x13, "R"},         {0x14, "T"},          {0x15, "Y"},        {0x16, "U"},         {0x17, "I"},
    {0x18, "O"},         {0x19, "P"},          {0x1A, "OEM_4"},    {0x1B, "OEM_6"},     {0x1E, "A"},
    {0x1F, "S"},         {0x20, "D"},          {0x21, "F"},        {0x22, "G"},         {0x23, "H"},
    {0x24, "J"},         {0x25, "K"},          {0x26, "L"},        {0x27, "OEM_1"},     {0x28, "OEM_7"},
    {0x29, "OEM_3"},     {0x2B, "OEM_5"},      {0x2C, "Z"},        {0x2D, "X"},         {0x2E, "C"},
    {0x2F, "V"},         {0x30, "B"},          {0x31, "N"},        {0x32, "M"},         {0x33, "OEM_COMMA"},
    {0x34, "OEM_PERIOD"}, {0x35, "OEM_2"},     {0x39, "SPACE"},    {0x53, "DECIMAL"},   {0x56, "OEM_102"},
};

// Null for a key outside the table. That splits the keyboard in two: rows() takes the keys with a
// name, keysLeftToWindows() those without.
const char *virtualKeyOf(int scanCode)
{
    for (const VirtualKey &vk : kVirtualKeys) {
        if (vk.scanCode == scanCode)
            return vk.name;
    }
    return nullptr;
}

// The keys Windows names in KEYNAME and KEYNAME_EXT: those without characters.
constexpr int kNamedScanCodes[] = {0x01,  0x0E,  0x0F,  0x1C,  0x1D,  0x2A,  0x36,  0x37,  0x38,  0x39,  0x3A,
                              0x3B,  0x3C,  0x3D,  0x3E,  0x3F,  0x40,  0x41,  0x42,  0x43,  0x44,  0x45,
                              0x46,  0x47,  0x48,  0x49,  0x4A,  0x4B,  0x4C,  0x4D,  0x4E,  0x4F,  0x50,
                              0x51,  0x52,  0x53,  0x54,  0x57,  0x58,  0x11C, 0x11D, 0x135, 0x137, 0x138,
                              0x145, 0x146, 0x147, 0x148, 0x149, 0x14B, 0x14D, 0x14F, 0x150, 0x151, 0x152,
                              0x153, 0x15B, 0x15C, 0x15D};

// The column counts from 0 here, to 3; the messages count from 1. An empty column gives 0.
uint32_t columnKeysym(const CKeyW &key, int column)
{
    return keysymValue(key.m_binding.m_valueText[static_cast<size_t>(column)]);
}

std::string keysymWords(uint32_t keysym)
{
    // A keysym without a name is shown by its value in hexadecimal, so a reported line always has
    // something to identify it.
    const std::string name = xkbKeysymName(keysym);
    return name.empty() ? QString("0x%1").arg(keysym, 0, 16).toStdString() : name;
}

bool caseFree(char32_t c) { return QChar::toUpper(c) == c && QChar::toLower(c) == c; }

// Whether two cells are a letter and its capital, which Caps Lock turns the one into the other.
bool casePair(const KlcCell &lower, const KlcCell &upper)
{
    // The order matters: a with A is a pair, A with a is not. The last test is needed for a key
    // with A in both columns, where the capital of A equals the second cell although Caps Lock
    // changes nothing.
    return lower.kind == KlcCell::Kind::Character && upper.kind == KlcCell::Kind::Character
           && !caseFree(lower.character) && QChar::toUpper(lower.character) == upper.character
           && lower.character != upper.character;
}

// Holds references only, so the document and the export must outlive it. Each step appends to the
// export and none clears it, so each is to run once.
class KlcWriter {
public:
    KlcWriter(const CMorvaDoc &doc, KlcExport &out) : m_doc(doc), m_out(out) {}
    void rows();
    void deadKeys(const std::string &locale);
    void keysLeftToWindows();
    void sequencesNotOnDeadKeys();
    void names();

private:
    // A key as its cap shows it ("ß (C)"), else by its name.
    std::string keyWords(const CKeyW &key) const
    {
        // A blank cap would leave the reader with nothing to look for, so the key's name stands
        // in, and the words "scan code" where that is empty too.
        std::string cap = capCharacter(key.m_binding);
        if (cap.empty() || cap == " ")
            cap = key.m_keyName;
        return (cap.empty() ? "scan code" : cap) + " (" + scanCodeText(key.m_scanCode) + ")";
    }
    void lose(const std::string &item) { m_out.lost.push_back(item); }
    KlcCell cellOf(const CKeyW &key, int column);

    const CMorvaDoc &m_doc;
    KlcExport &m_out;
    // Set by rows() once a row has anything in its third or fourth cell; read by
    // keysLeftToWindows().
    bool m_altGr = false;
};

// Gives an empty cell for an empty column and for a keysym that types nothing. The latter also
// adds a line to the losses, so calling this twice for one column would report it twice.
KlcCell KlcWriter::cellOf(const CKeyW &key, int column)
{
    const uint32_t keysym = columnKeysym(key, column);
    if (keysym == 0)
        return {};
    // Asked before the character, so that a dead keysym becomes a dead key cell with its spacing
    // accent, such as 0xb4 for the mark 0x301.
    if (const char32_t accent = deadKeyCharacter(keysym))
        return {KlcCell::Kind::DeadKey, accent};
    if (const char32_t c = keysymCharacter(keysym))
        return {KlcCell::Kind::Character, c};
    lose(keyWords(key) + ", column " + std::to_string(column + 1) + ": " + keysymWords(keysym)
         + " types no character; the key does what Windows makes it do there");
    return {};
}

void KlcWriter::rows()
{
    std::vector<const CKeyW *> keys;
    for (const CKeyW &key : m_doc.keys()) {
        if (virtualKeyOf(key.m_scanCode))
            keys.push_back(&key);
    }
    // The rows come out by scan code, whatever order the document keeps its keys in.
    std::sort(keys.begin(), keys.end(), [](const CKeyW *a, const CKeyW *b) { return a->m_scanCode < b->m_scanCode; });
    for (const CKeyW *key : keys) {
        KlcRow row;
        row.scanCode = key->m_scanCode;
        row.virtualKey = virtualKeyOf(key->m_scanCode);
        if (key->m_scanCode == kNumpadDecimal) {
            // Windows types the keypad key's character with Num Lock on (its
            // second column here) and leaves Delete to itself.
            const KlcCell typed = cellOf(*key, 1);
            // One cell read once fills both places, so a keysym without a character is reported a
            // single time.
            row.cells = {typed, typed, {}, {}};
            // Only Delete, character, Delete, character fits what Windows does with this key; any
            // other filling of the four columns is reported.
            if (columnKeysym(*key, 0) != kKeypadDelete || columnKeysym(*key, 2) != columnKeysym(*key, 0)
                || columnKeysym(*key, 3) != columnKeysym(*key, 1))
                lose(keyWords(*key) + ": Windows gives the keypad's key Delete and one character with Num Lock");
        } else {
            for (int c = 0; c < 2; ++c)
                row.cells.push_back(cellOf(*key, c));
            // Columns 3 and 4 that repeat 1 and 2 are a key without AltGr.
            const bool repeats = columnKeysym(*key, 2) == columnKeysym(*key, 0) && columnKeysym(*key, 3) == columnKeysym(*key, 1);
            // Leaving the repeated columns empty also keeps them from counting as AltGr use below,
            // and from being reported a second time.
            for (int c = 2; c < 4; ++c)
                row.cells.push_back(repeats ? KlcCell{} : cellOf(*key, c));
        }
        m_altGr = m_altGr || row.cells[2].kind != KlcCell::Kind::None || row.cells[3].kind != KlcCell::Kind::None;
        // Bit 1 says that Caps Lock acts as Shift on the first two cells, bit 4 on the AltGr
        // cells. A key with a, A, ä, Ä gets 1 | 4 = 5; one with 1 and ! gets 0.
        const int cap = (casePair(row.cells[0], row.cells[1]) ? 1 : 0) | (casePair(row.cells[2], row.cells[3]) ? 4 : 0);
        row.cap = QString::number(cap);
        for (const std::string &difference : capsLockDifferences(row.cap, {row.cells[0], row.cells[1], row.cells[2], row.cells[3]}))
            lose(keyWords(*key) + ", " + difference);
        m_out.layout.rows.push_back(std::move(row));
    }
}

void KlcWriter::deadKeys(const std::string &locale)
{
    // One table for each dead keysym, wherever it is: the keyboard's own
    // sequences decide a base character first.
    std::map<uint32_t, std::vector<DeadKeyResult>> byKeysym;
    // The map sorts by keysym value; this list keeps the order in which the dead keys were first
    // met, and the tables are written in that order.
    std::vector<uint32_t> order;
    for (const DeadKeyResults &place : deadKeyResults(m_doc.keyboard(), locale)) {
        auto [it, added] = byKeysym.try_emplace(place.deadKeysym);
        if (added)
            order.push_back(place.deadKeysym);
        it->second.insert(it->second.end(), place.results.begin(), place.results.end());
    }
    for (uint32_t deadKeysym : order) {
        std::vector<DeadKeyResult> &results = byKeysym[deadKeysym];
        // Since the first entry for a base character wins below, moving the keyboard's own results
        // to the front gives them precedence. A stable partition keeps the order within both
        // groups.
        std::stable_partition(results.begin(), results.end(), [](const DeadKeyResult &r) { return r.ownSequence; });
        KlcDeadKey table{deadKeyCharacter(deadKeysym), {}};
        const std::string what = "the dead key " + keysymWords(deadKeysym);
        for (const DeadKeyResult &r : results) {
            const char32_t base = keysymCharacter(r.keysym), result = keysymCharacter(r.result);
            const char32_t deadResult = deadKeyCharacter(r.result);
            // Entries are matched by character, not by keysym: the digit 1 and the keypad's 1 type
            // the same character, and a table can hold it only once.
            const bool known = std::any_of(table.entries.begin(), table.entries.end(),
                                           [base](const KlcDeadKeyEntry &e) { return e.base == base; });
            if (base && known)
                continue;
            // A result has to be a character or a dead key, and base and result each have to fit
            // in 16 bits. A base without a character ends here too, so the entries below always
            // have one.
            if (!base || (!result && !deadResult) || base > 0xffff || result > 0xffff) {
                // The desktop's own results on keys without characters are
                // Windows' to decide; the keyboard's own are lost.
                if (r.ownSequence)
                    lose(what + " with " + keysymWords(r.keysym) + " gives " + keysymWords(r.result)
                         + ": a Windows dead key takes a character up to U+FFFF and gives one");
                continue;
            }
            if (deadResult && r.ownSequence) {
                lose(what + " with " + keysymWords(r.keysym) + " gives the dead key " + keysymWords(r.result)
                     + ": chained dead keys are left out");
                continue;
            }
            // Chained dead keys from the locale are dropped without a line; only the keyboard's
            // own are worth reporting.
            if (deadResult)
                continue;
            table.entries.push_back({base, result, false});
        }
        m_out.layout.deadKeys.push_back(std::move(table));
        // The accent's code is padded to four hexadecimal digits and the name loses its "dead_"
        // prefix: 0xb4 with dead_acute gives "00b4" and "ACUTE".
        m_out.layout.keyNamesDead.push_back(
            {QString("%1").arg(static_cast<uint>(deadKeyCharacter(deadKeysym)), 4, 16, QChar('0')),
             QString::fromStdString(xkbKeysymName(deadKeysym)).mid(5).toUpper()});
    }
}

void KlcWriter::keysLeftToWindows()
{
    // The keys a Windows layout does not give characters to keep what
    // Windows gives them: what the desktop's us layout is to the X server.
    XKeyboardState base;
    std::string error;
    // Where the base state cannot be had, the map stays empty and the keys are compared with empty
    // columns, so each one that holds a keysym is reported.
    const XKeymap windowsKeys = windowsBaseState(m_altGr, base, error) ? xKeymapOfState(base) : XKeymap();
    for (const CKeyW &key : m_doc.keys()) {
        if (virtualKeyOf(key.m_scanCode))
            continue;
        const uint32_t keycode = xKeycodeFromScanCode(key.m_scanCode);
        std::array<uint32_t, 4> windows{};
        // The key list starts at the lowest keycode, hence the subtraction; a keycode outside the
        // range would index past the list and keeps four empty columns instead.
        if (!windowsKeys.keys.empty() && keycode >= base.minKeycode && keycode <= base.maxKeycode) {
            for (size_t c = 0; c < 4; ++c)
                windows[c] = windowsKeys.keys[keycode - base.minKeycode].columns[c].value;
        }
        std::array<uint32_t, 4> here{};
        for (int c = 0; c < 4; ++c)
            here[static_cast<size_t>(c)] = columnKeysym(key, c);
        // An empty second group is the first again, to X.
        for (std::array<uint32_t, 4> *columns : {&here, &windows}) {
            // Both sides are filled in the same way before comparing, so X, Y, 0, 0 equals X, Y,
            // X, Y and is not reported as a difference.
            if ((*columns)[2] == 0 && (*columns)[3] == 0)
                std::copy_n(columns->begin(), 2, columns->begin() + 2);
        }
        if (here == windows)
            continue;
        std::string typed;
        for (uint32_t keysym : here)
            typed += (typed.empty() ? "" : ", ") + (keysym ? keysymWords(keysym) : std::string("NoSymbol"));
        // With AltGr columns in the layout, Windows uses the right Alt key to reach them. A key
        // that already switches to those columns by its plain keysym loses nothing by that and
        // gets the general wording.
        const bool altGrKey = key.m_scanCode == kRightAlt && m_altGr && here[0] != kModeSwitch && here[0] != kLevel3Shift;
        lose(keyWords(key) + ": " + typed + (altGrKey ? "; Windows makes it AltGr for the AltGr columns"
                                                      : "; Windows gives the key its own"));
    }
}

void KlcWriter::sequencesNotOnDeadKeys()
{
    // A sequence counts as kept when its text starts with the modifier of a column in which its
    // first key has a dead key; deadKeys() has handled those. One whose first key is not on the
    // keyboard is reported.
    const Keyboard &keyboard = m_doc.keyboard();
    for (const ComposeList::Entry &entry : m_doc.composeSequences()) {
        const CKeyW *first = m_doc.keyOfScanCode(entry.record.m_firstScanCode);
        bool onDeadKey = false;
        for (int c = 0; first && c < 3; ++c) {
            const char modifier = composeModifierOfColumn(keyboard, c);
            onDeadKey = onDeadKey
                        || (modifier && !entry.keyText.empty() && entry.keyText[0] == modifier
                            && deadKeyCharacter(columnKeysym(*first, c)));
        }
        if (!onDeadKey)
            lose("the compose sequence " + entry.keyText + ": Windows layouts have dead keys, not compose sequences");
    }
}

void KlcWriter::names()
{
    const PcKeyNames pc;
    for (int scanCode : kNamedScanCodes) {
        // Both sections use only the low byte: 0x1C and 0x11C both become "1c", and the section
        // tells them apart.
        const KlcName name{QString("%1").arg(scanCode & 0xff, 2, 16, QChar('0')), QString::fromLocal8Bit(pc.keyName(scanCode))};
        (scanCode > 0xff ? m_out.layout.keyNamesExt : m_out.layout.keyNames).push_back(name);
    }
}

QString lettersAndDigits(const QString &text)
{
    QString kept;
    for (QChar c : text) {
        // The test for ASCII comes first because isLetterOrNumber() also accepts letters such as
        // ä. Characters beyond the length limit are dropped.
        if (c.unicode() < 0x80 && c.isLetterOrNumber() && kept.size() < kKlcNameLength)
            kept += c;
    }
    return kept;
}
} // namespace

// A name is valid when the filter leaves it unchanged, which checks characters and length at once;
// "my-kb" would lose its hyphen and fails.
bool isKlcName(const QString &name) { return !name.isEmpty() && lettersAndDigits(name) == name; }

QString klcNameOfPath(const std::string &path)
{
    // The complete base name runs to the last dot, so "a.b.klc" gives "a.b" and then "ab". A path
    // with no usable character falls back to a fixed name, so the result is never empty.
    const QString kept = lettersAndDigits(QFileInfo(QString::fromLocal8Bit(path)).completeBaseName());
    return kept.isEmpty() ? QString("morva") : kept;
}

// The name is taken as given, so a caller should pass one that isKlcName() accepts. Keyboard name
// and description are trimmed, and an empty one falls back to the name and to the layout's text.
KlcExport klcOfKeyboard(const CMorvaDoc &doc, const QString &name, const std::string &locale)
{
    KlcExport out;
    KlcLayout &layout = out.layout;
    const QString keyboardName = QString::fromLocal8Bit(doc.keyboardName()).trimmed();
    const QString description = QString::fromLocal8Bit(doc.keyboardDescription()).trimmed();
    layout.name = name;
    layout.text = keyboardName.isEmpty() ? name : keyboardName;
    // A keyboard file names no language: the Windows layout creator's
    // English (United States), for the user to change there.
    layout.localeName = "en-US";
    layout.localeId = "00000409";
    layout.version = "1.0";
    // Four shift states for the four cells of each row, in the same order: plain, Shift, AltGr,
    // AltGr with Shift.
    layout.shiftStates = {0, 1, 6, 7};
    layout.descriptions = {{"0409", description.isEmpty() ? layout.text : description}};
    layout.languageNames = {{"0409", "English (United States)"}};
    KlcWriter writer(doc, out);
    writer.rows();
    writer.deadKeys(locale);
    writer.keysLeftToWindows();
    writer.sequencesNotOnDeadKeys();
    writer.names();
    return out;
}

// False both when the user cancels and when the file cannot be written; losses do not make the
// export fail.
bool exportForWindows(const CMorvaDoc &doc, const Services &services, const std::string &locale)
{
    FilePromptRequest request = exchangePrompt(services, sid::KlcExportTitle, sid::KlcFilter, "*.klc", false);
    request.initialName = QFileInfo(QString::fromLocal8Bit(doc.GetPathName())).completeBaseName().toLocal8Bit().toStdString();
    std::string path;
    if (!services.filePrompt || !services.filePrompt->prompt(request, path) || path.empty())
        return false;
    // The layout's name comes from the file the user chose, not from the document, so renaming the
    // file in the prompt renames the layout.
    const KlcExport exported = klcOfKeyboard(doc, klcNameOfPath(path), locale);
    if (!writeExchangeFile(services, path, writeKlc(exported.layout)))
        return false;
    // Shown only once the file is written, and before the message that says so.
    if (!exported.lost.empty())
        services.messages->show(messageById(sid::KlcExportLost, MessageIcon::Warning, {itemLines(exported.lost)}));
    services.messages->show(messageById(sid::KlcExportWritten, MessageIcon::Information,
                                        {path, exported.layout.name.toStdString()}));
    return true;
}

} // namespace morva
