/*
 * Makes a keyboard's bindings from a parsed Windows layout. The desktop's "us" layout is compiled
 * as a base state, KlcBinder turns the LAYOUT rows into keysyms by X keycode, and these are laid
 * over the base before the document's keys are bound from it. Dead key tables come last, since
 * they look for their characters among the keys just bound and become compose sequences. Losses
 * found on the way are gathered as text in one list, which newFromWindowsLayout shows at the end.
 */
#include "klc_import.h"

#include "app/keysym_table.h"
#include "binding/scan_code.h"
#include "compose/compose_records.h"
#include "document/morva_doc.h"
#include "keymap/cap_names.h"
#include "keymap/dead_key_results.h"
#include "keymap/exchange_file.h"
#include "keymap/keysym_names.h"
#include "keymap/locale_compose.h"
#include "keymap/x_apply.h"
#include "keymap/xkb_import.h"
#include "platform/key_name_words.h"
#include "platform/services.h"
#include "platform/string_table.h"
#include "platform/string_ids.h"
#include "platform/x_scan_codes.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace morva {

namespace {
// The keypad's keysyms for "." and ",", which the decimal key gets in place of the ordinary
// characters.
constexpr uint32_t kKeypadDecimal = 0xffae, kKeypadSeparator = 0xffac;

std::string localBytes(const QString &text) { return text.toLocal8Bit().toStdString(); }

// A character as the messages name it: in quotes, or U+ and its code for a
// control character.
std::string spelled(char32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c < 0xa0))
        return QString("U+%1").arg(static_cast<uint>(c), 4, 16, QChar('0')).toUpper().toStdString();
    return "\"" + QString::fromUcs4(&c, 1).toLocal8Bit().toStdString() + "\"";
}

// A shift state is a sum: 1 for Shift, 2 for Ctrl, and 6 for AltGr, which Windows treats as Ctrl
// and Alt together. The words are used only in messages about losses.
std::string stateName(int state)
{
    switch (state) {
    case 0: return "plain";
    case 1: return "Shift";
    case 2: return "Ctrl (shift state 2)";
    case 3: return "Shift+Ctrl (shift state 3)";
    case 6: return "AltGr";
    case 7: return "Shift+AltGr";
    default: return "shift state " + std::to_string(state);
    }
}

// The keyboard column of a shift state; -1 for the states a keyboard file
// has no column for.
int columnOfState(int state)
{
    // Columns 0 and 1 are the plain pair and 2 and 3 the AltGr pair, each with its Shift character
    // second. capsLockDifferences and klcUsesAltGr count on this order.
    switch (state) {
    case 0: return 0;
    case 1: return 1;
    case 6: return 2;
    case 7: return 3;
    default: return -1;
    }
}

// What X's Control makes of a character (XLookupString), for the Ctrl
// states that say no more than that.
char32_t controlled(char32_t c)
{
    // Keeps the low five bits: "q" (0x71) gives 0x11 and "[" (0x5b) gives 0x1b. The digits 3 to 7
    // below give 0x1b to 0x1f.
    if ((c >= '@' && c < 0x7f) || c == ' ')
        return c & 0x1f;
    if (c == '2')
        return 0;
    if (c >= '3' && c <= '7')
        return c - '3' + 0x1b;
    if (c == '8')
        return 0x7f;
    if (c == '/')
        return '_' & 0x1f;
    // A value that no character has, so that comparing it with a cell fails. A key without a plain
    // character, passed as 0, ends here too.
    return 0xffffffff;
}

char32_t upper(char32_t c) { return QChar::toUpper(c); }

// Gives 0 for empty cells, dead keys and ligatures alike; callers take 0 as "no character to
// compare".
char32_t cellCharacter(const KlcCell &cell) { return cell.kind == KlcCell::Kind::Character ? cell.character : 0; }

// Turns LAYOUT rows into keysym rows and notes what is lost. It holds only references, so
// document, layout and list must outlive it.
class KlcBinder {
public:
    KlcBinder(const CMorvaDoc &doc, const KlcLayout &klc, std::vector<std::string> &notCarried)
        : m_doc(doc), m_klc(klc), m_notCarried(notCarried)
    {
    }
    // The keysym rows of the keys the source gives, by X keycode.
    std::map<uint32_t, std::array<uint32_t, 6>> rows();

private:
    // A key as its cap shows what the row makes it type ("Ü (1A)"), else by its name.
    std::string keyWords(const KlcRow &row) const
    {
        // Builds a binding from the plain and Shift cells alone and asks what its cap would show.
        // If that is empty or a blank, the document's name for the key is used, and "scan code"
        // where it has none.
        CXsym typed;
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const int column = columnOfState(m_klc.shiftStates[i]);
            const KlcCell &cell = row.cells[i];
            const uint32_t keysym = cell.kind == KlcCell::Kind::Character ? xkbKeysymOfCharacter(cell.character)
                                    : cell.kind == KlcCell::Kind::DeadKey ? deadKeysymOfCharacter(cell.character)
                                                                          : 0;
            if (column == 0 || column == 1)
                setBindingColumn(typed, static_cast<size_t>(column), keysym, xkbKeysymName);
        }
        std::string cap = capCharacter(typed);
        if (cap.empty() || cap == " ")
            cap = m_doc.keyNameOfScanCode(row.scanCode);
        return (cap.empty() ? "scan code" : cap) + " (" + scanCodeText(row.scanCode) + ")";
    }
    void lose(const std::string &item) { m_notCarried.push_back(item); }
    uint32_t keysymOf(const KlcRow &row, size_t cell, const std::string &where);
    void checkCapsLock(const KlcRow &row, const std::array<KlcCell, 4> &cells);

    const CMorvaDoc &m_doc;
    const KlcLayout &m_klc;
    std::vector<std::string> &m_notCarried;
};

// The keysym for one cell, 0 where the key types nothing. `cellIndex` counts in the source's
// SHIFTSTATE order and not in keyboard columns, as ligatures are listed by that number. `where`
// begins the message when something is lost.
uint32_t KlcBinder::keysymOf(const KlcRow &row, size_t cellIndex, const std::string &where)
{
    const KlcCell &cell = row.cells[cellIndex];
    switch (cell.kind) {
    case KlcCell::Kind::None:
        return 0;
    case KlcCell::Kind::Character:
        if (const uint32_t keysym = xkbKeysymOfCharacter(cell.character))
            return keysym;
        lose(where + ": " + spelled(cell.character) + " has no keysym");
        return 0;
    case KlcCell::Kind::DeadKey:
        if (const uint32_t keysym = deadKeysymOfCharacter(cell.character))
            return keysym;
        // The key is kept useful: it types the accent at once instead of waiting for a second key.
        lose(where + ": the dead key " + spelled(cell.character) + " has no X dead keysym; the key types the character");
        return xkbKeysymOfCharacter(cell.character);
    case KlcCell::Kind::Ligature:
        break;
    }
    for (const KlcLigature &ligature : m_klc.ligatures) {
        // A ligature belongs to a virtual key and a cell together; the same key may have others
        // for its other states.
        if (ligature.virtualKey != row.virtualKey || static_cast<size_t>(ligature.cell) != cellIndex)
            continue;
        // One character past U+FFFF is written as a ligature of its two UTF-16 units.
        if (ligature.characters.size() == 1)
            return xkbKeysymOfCharacter(ligature.characters[0]);
        lose(where + ": the ligature \"" + localBytes(QString::fromStdU32String(ligature.characters)) + "\"");
        return 0;
    }
    lose(where + ": a ligature the LIGATURE section does not list");
    return 0;
}

// Windows layouts say for each key what Caps Lock does, whereas the keyboard here uppercases the
// unshifted character. This reports where the two disagree. An SGCap key is reported in every
// case, as its separate Caps Lock characters have no column.
void KlcBinder::checkCapsLock(const KlcRow &row, const std::array<KlcCell, 4> &cells)
{
    const std::string key = keyWords(row);
    if (row.cap == "SGCap") {
        std::string typed;
        for (const KlcCell &cell : row.capsLockCells)
            typed += (typed.empty() ? "" : ", ") + (cell.kind == KlcCell::Kind::None ? "nothing" : spelled(cell.character));
        lose(key + ", Caps Lock: " + (typed.empty() ? "its own characters" : typed) + " (SGCap)");
        return;
    }
    for (const std::string &difference : capsLockDifferences(row.cap, cells))
        lose(key + ", " + difference);
}

// Builds each key's row and reports its losses in the order of the source. Keys the document lacks
// are reported and left out, after their other losses have been listed.
std::map<uint32_t, std::array<uint32_t, 6>> KlcBinder::rows()
{
    std::map<uint32_t, std::array<uint32_t, 6>> rows;
    std::set<int> seen;
    for (const KlcRow &row : m_klc.rows) {
        const std::string key = keyWords(row);
        // The later row wins because it is assigned to the same keycode in the map. The set only
        // serves to report it.
        if (!seen.insert(row.scanCode).second)
            lose(key + ": a second LAYOUT row, read in place of the first");
        std::array<uint32_t, 4> columns{};
        std::array<KlcCell, 4> cells{};
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const int column = columnOfState(m_klc.shiftStates[i]);
            if (column >= 0) {
                columns[static_cast<size_t>(column)] = keysymOf(row, i, key + ", " + stateName(m_klc.shiftStates[i]));
                cells[static_cast<size_t>(column)] = row.cells[i];
            }
        }
        // A loop of its own because the Ctrl test needs the plain and Shift cells, and the source
        // may list its states in any order.
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const int state = m_klc.shiftStates[i];
            const KlcCell &cell = row.cells[i];
            if (columnOfState(state) >= 0 || cell.kind == KlcCell::Kind::None)
                continue;
            // Ctrl with a character X's Control makes of the key anyway is carried.
            if ((state == 2 || state == 3) && cell.kind == KlcCell::Kind::Character
                && controlled(cellCharacter(cells[static_cast<size_t>(state - 2)])) == cell.character)
                continue;
            lose(key + ", " + stateName(state) + ": "
                 + (cell.kind == KlcCell::Kind::Ligature ? std::string("a ligature") : spelled(cell.character)));
        }
        checkCapsLock(row, cells);
        const uint32_t keycode = xKeycodeFromScanCode(row.scanCode);
        if (!m_doc.keyOfScanCode(row.scanCode) || keycode == 0) {
            lose(key + ": the layout has no such key");
            continue;
        }
        if (row.scanCode == kNumpadDecimal) {
            // The keypad's decimal key: Windows types its character with Num
            // Lock on, the keyboard's second column; without Num Lock it is Delete.
            const uint32_t typed = columns[0] == '.' ? kKeypadDecimal : columns[0] == ',' ? kKeypadSeparator : columns[0];
            for (size_t c = 1; c < 4; ++c) {
                if (columns[c] != 0 && columns[c] != columns[0])
                    lose(key + ", " + (c == 1 ? "Shift" : c == 2 ? "AltGr" : "Shift+AltGr")
                         + ": the keypad's key types one character with Num Lock");
            }
            rows[keycode] = {kKeypadDelete, typed, kKeypadDelete, typed, 0, 0};
            continue;
        }
        // Six keysyms: the first group's plain and Shift, the same pair again as the second group,
        // then the two AltGr levels. A key with q, Q and @ becomes q, Q, q, Q, @, 0.
        rows[keycode] = {columns[0], columns[1], columns[0], columns[1], columns[2], columns[3]};
    }
    return rows;
}

// Takes the keycode out of all modifiers before adding it to one, because X lets a key belong to a
// single modifier. lower_bound keeps the list in ascending order, provided it was so before.
void addModifier(XKeyboardState &state, size_t modifier, uint8_t keycode)
{
    for (auto &codes : state.modifiers)
        codes.erase(std::remove(codes.begin(), codes.end(), keycode), codes.end());
    auto &codes = state.modifiers[modifier];
    codes.insert(std::lower_bound(codes.begin(), codes.end(), keycode), keycode);
}

// The state with room for six keysyms on every key: both columns of the
// first group, copied, and the two AltGr levels.
void widen(XKeyboardState &state, uint8_t width)
{
    if (state.keysymsPerKeycode >= width)
        return;
    // The new table is filled before the old one is replaced, because state.keysym() still reads
    // the old table by its old width. Added columns start as 0. A state that is already wide
    // enough is left alone.
    std::vector<uint32_t> keysyms;
    for (uint32_t keycode = state.minKeycode; keycode <= state.maxKeycode; ++keycode) {
        for (int c = 0; c < width; ++c)
            keysyms.push_back(c < state.keysymsPerKeycode ? state.keysym(keycode, c) : 0);
    }
    state.keysyms = std::move(keysyms);
    state.keysymsPerKeycode = width;
}

void setRow(XKeyboardState &state, uint32_t keycode, const std::array<uint32_t, 6> &row)
{
    if (keycode < state.minKeycode || keycode > state.maxKeycode)
        return;
    // The table is flat, one run of keysyms per keycode. With a lowest keycode of 8 and a width of
    // 6, keycode 24 starts at (24 - 8) * 6 = 96. The whole run is overwritten, so nothing of the
    // base layout remains on this key.
    const size_t at = (keycode - state.minKeycode) * state.keysymsPerKeycode;
    for (size_t c = 0; c < state.keysymsPerKeycode; ++c)
        state.keysyms[at + c] = c < row.size() ? row[c] : 0;
}

// Whether the key types the keysym, and in which column first.
bool keyTyping(const CKeyW &key, uint32_t keysym, int &column)
{
    // `column` is the caller's variable and stops at the first match. After false it equals
    // kColumnCount and must not be used as an index.
    for (column = 0; column < kColumnCount; ++column) {
        if (keysymValue(key.m_binding.m_valueText[static_cast<size_t>(column)]) == keysym)
            return true;
    }
    return false;
}

// The first key in key-list order that types the keysym.
const CKeyW *keyTyping(const CMorvaDoc &doc, uint32_t keysym, int &column)
{
    for (const CKeyW &key : doc.keys()) {
        if (keyTyping(key, keysym, column))
            return &key;
    }
    return nullptr;
}

// The member name for a modifier's letter, empty where the table has no such letter.
std::string modifierMember(char letter)
{
    for (const ModifierName &m : kModifierNames) {
        if (m.letter == letter)
            return m.member;
    }
    return std::string();
}

// Each DEADKEY table as compose sequences on every key and column that types
// its dead keysym.
void addDeadKeySequences(CMorvaDoc &doc, const KlcLayout &klc, const std::string &locale, KlcImport &out)
{
    // The desktop's compose table serves as a filter: a result it already gives for the same dead
    // key and character is only counted, so the document gets just the sequences that differ.
    const LocaleCompose desktop(locale);
    for (const KlcDeadKey &dead : klc.deadKeys) {
        const uint32_t deadKeysym = deadKeysymOfCharacter(dead.accent);
        const std::string what = "the dead key " + spelled(dead.accent);
        std::vector<const KlcDeadKeyEntry *> own;
        for (const KlcDeadKeyEntry &entry : dead.entries) {
            const uint32_t result = xkbKeysymOfCharacter(entry.result);
            if (entry.resultIsDead) {
                // A compose sequence made here ends in a character, so an entry that leads to
                // another dead key is reported and goes no further.
                out.notCarried.push_back(what + ": " + spelled(entry.base) + " gives the dead key " + spelled(entry.result)
                                         + " (a chained dead key)");
            } else if (deadKeysym && result
                       && keysymCharacter(desktop.composed({deadKeysym, xkbKeysymOfCharacter(entry.base)})) == entry.result) {
                ++out.leftToDesktop;
            } else {
                own.push_back(&entry);
            }
        }
        // Where the dead key is: each key's first column with it (the
        // second group repeats the first on keys without AltGr).
        std::vector<std::pair<const CKeyW *, int>> places;
        for (const CKeyW &key : doc.keys()) {
            int column = 0;
            // Without an X dead keysym the value is 0 and no key is looked for, so `places` stays
            // empty and the results are reported below.
            if (deadKeysym && keyTyping(key, deadKeysym, column))
                places.emplace_back(&key, column);
        }
        if (places.empty() && !own.empty()) {
            out.notCarried.push_back(what + ": no key of the keyboard types it; its " + std::to_string(own.size())
                                     + " results are left out");
            continue;
        }
        for (const auto &[deadKey, deadColumn] : places) {
            // The column of the dead key decides which modifier starts the sequence. It is 0 where
            // no modifier can express the column, and then each result is reported as lost.
            const char modifier = composeModifierOfColumn(doc.keyboard(), deadColumn);
            // Results whose characters share a key share one sequence: with "a" and "A" on one
            // key, its plain and Shift columns hold the two accented letters. `order` keeps the
            // sequences in the source's order, which the map would sort by scan code.
            std::map<int, CXsym> sequences; // by the second key's scan code
            std::vector<int> order;
            for (const KlcDeadKeyEntry *entry : own) {
                const std::string item = what + ": " + spelled(entry->base) + " gives " + spelled(entry->result);
                int column = 0;
                // If several keys type the character, the first in key-list order is used.
                const CKeyW *base = keyTyping(doc, xkbKeysymOfCharacter(entry->base), column);
                if (!base) {
                    out.notCarried.push_back(item + ", but no key types " + spelled(entry->base));
                    continue;
                }
                if (!modifier) {
                    out.notCarried.push_back(item + ", but a compose sequence cannot start with Shift+AltGr");
                    continue;
                }
                auto [it, added] = sequences.try_emplace(base->m_scanCode);
                if (added) {
                    order.push_back(base->m_scanCode);
                    it->second.setModifier(ModNone, true);
                }
                setBindingColumn(it->second, static_cast<size_t>(column), xkbKeysymOfCharacter(entry->result),
                                 xkbKeysymName);
            }
            for (int second : order)
                doc.addComposeSequence(composeKeyText(modifierMember(modifier), deadKey->m_scanCode, second),
                                       sequences[second].bindingText());
        }
    }
}
} // namespace

// Compares each pair's character under Caps Lock. Bit 1 of Cap makes Windows give the Shift
// character for the plain pair, bit 4 for the AltGr pair, so 5 means both. Cap 1 with q and Q
// agrees with this keyboard. Cap 1 with 1 and ! differs, because Windows gives "!" and the
// uppercase of "1" is still "1". Pairs without a plain character are skipped.
std::vector<std::string> capsLockDifferences(const QString &cap, const std::array<KlcCell, 4> &columns)
{
    // "SGCap" is no number and becomes 0 here; checkCapsLock deals with such keys before calling.
    const int flags = cap.toInt();
    std::vector<std::string> differences;
    for (size_t group = 0; group < 2; ++group) {
        const char32_t plain = cellCharacter(columns[2 * group]);
        if (!plain)
            continue;
        const char32_t windows = (flags & (group ? 4 : 1)) ? cellCharacter(columns[2 * group + 1]) : plain;
        const char32_t here = upper(plain);
        if (windows != here)
            differences.push_back(std::string("Caps Lock") + (group ? " with AltGr" : "") + ": "
                                  + (windows ? spelled(windows) : "nothing") + " in the Windows layout, " + spelled(here)
                                  + " on this keyboard");
    }
    return differences;
}

bool readKlcFile(const std::string &path, KlcLayout &out, std::string &error)
{
    std::string bytes;
    // The layout is parsed only if the file could be read, so `error` comes from the step that
    // failed.
    return readExchangeFile(path, FileKind::WindowsLayout, bytes, error) && readKlc(bytes, out, error);
}

std::string klcKeyboardName(const KlcLayout &klc) { return localBytes(klc.text.isEmpty() ? klc.name : klc.text); }

// Only the first DESCRIPTIONS row is used; without one, or with an empty one, the keyboard's name
// serves as the description.
std::string klcKeyboardDescription(const KlcLayout &klc)
{
    return klc.descriptions.empty() || klc.descriptions.front().text.isEmpty() ? klcKeyboardName(klc)
                                                                             : localBytes(klc.descriptions.front().text);
}

bool klcUsesAltGr(const KlcLayout &klc)
{
    for (const KlcRow &row : klc.rows) {
        for (size_t i = 0; i < row.cells.size(); ++i) {
            // Listing AltGr among the shift states is not enough: at least one key must have
            // something there. Otherwise right Alt keeps what the base layout gives it.
            if (columnOfState(klc.shiftStates[i]) >= 2 && row.cells[i].kind != KlcCell::Kind::None)
                return true;
        }
    }
    return false;
}

// The state that the layout's rows are laid over. Keys without a row of their own keep what "us"
// gives them. With `altGr` the right Alt key becomes the third-level shift.
bool windowsBaseState(bool altGr, XKeyboardState &state, std::string &error)
{
    if (!compileDesktopLayout({"us", "", ""}, state, error))
        return false;
    // Has to come before any setRow, which drops the keysyms that do not fit the state's width; in
    // a narrower state the AltGr columns would be lost.
    widen(state, 6);
    if (altGr) {
        const uint32_t rightAlt = xKeycodeFromScanCode(kRightAlt);
        setRow(state, rightAlt, {kLevel3Shift, 0, kLevel3Shift, 0, 0, 0});
        // The keysym alone does not select the AltGr level; the key must also act as a modifier,
        // here Mod5.
        addModifier(state, kMod5, static_cast<uint8_t>(rightAlt));
    }
    return true;
}

// False comes only from building the base state, at which point the document is unchanged. Losses
// and keys that could not be mapped do not make it fail; they are returned in `out`.
bool bindKeysFromKlc(CMorvaDoc &doc, const KlcLayout &klc, const std::string &locale, KlcImport &out,
                     std::string &error)
{
    XKeyboardState state;
    if (!windowsBaseState(klcUsesAltGr(klc), state, error))
        return false;
    // rows() returns its map by value, so the temporary binder may end before the loop runs. The
    // call also fills out.notCarried.
    for (const auto &[keycode, row] : KlcBinder(doc, klc, out.notCarried).rows())
        setRow(state, keycode, row);
    out.unmapped = bindKeysFromState(doc, state, xkbKeysymName);
    // Must follow the binding above: it searches the document's keys for the dead keysyms and base
    // characters that were just put there.
    addDeadKeySequences(doc, klc, locale, out);
    return true;
}

// A cancelled prompt, or having no prompt at all, gives false in silence. A file that cannot be
// read also gives false, but after a message with the reason, so callers need not show one.
// services.messages must be set.
bool chooseWindowsLayout(const Services &services, const std::string &folder, KlcLayout &out)
{
    FilePromptRequest request = exchangePrompt(services, sid::KlcImportTitle, sid::KlcFilter, "*.klc", true);
    request.initialDirectory = folder;
    std::string path, error;
    if (!services.filePrompt || !services.filePrompt->prompt(request, path) || path.empty())
        return false;
    if (readKlcFile(path, out, error))
        return true;
    services.messages->show(messageById(sid::KlcUnreadable, MessageIcon::Error, {path, error}));
    return false;
}

bool newFromWindowsLayout(CMorvaDoc &doc, const Services &services, const std::string &layoutTemplate,
                          const KlcLayout &klc, const std::string &locale)
{
    // Built only as a trial and then dropped: if the desktop cannot compile "us", this shows
    // before the document is replaced. False is returned from this place alone, with the document
    // untouched.
    XKeyboardState base;
    std::string error;
    if (!windowsBaseState(false, base, error)) {
        services.messages->show(messageById(sid::DesktopLayoutFailed, MessageIcon::Error, {"us", error}));
        return false;
    }
    // The template supplies the keys, so it has to be in place before they can be bound.
    if (!doc.newFromLayoutTemplate(layoutTemplate))
        return true;
    KlcImport imported;
    if (!bindKeysFromKlc(doc, klc, locale, imported, error))
        return true;
    // Named and described as the source names it, with a history of its own.
    doc.madeFrom(klcKeyboardName(klc), klcKeyboardDescription(klc));
    // Keys that stayed unbound are listed by name, in the user's words where a string table is
    // there and by their plain names otherwise.
    if (!imported.unmapped.empty()) {
        std::vector<std::string> keys;
        for (const std::string &key : imported.unmapped)
            keys.push_back(services.strings ? keyNameWord(services.strings->text(sid::KeyNameWords), key) : key);
        services.messages->show(messageById(sid::XSessionKeysLeftOut, MessageIcon::Information, {nameList(keys)}));
    }
    if (!imported.notCarried.empty())
        services.messages->show(messageById(sid::KlcNotCarried, MessageIcon::Warning, {itemLines(imported.notCarried)}));
    return true;
}

} // namespace morva
