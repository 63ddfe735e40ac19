/*
 * Prints a keyboard or a layout file as lines that start with a word for the kind of item,
 * followed by its fields. Both public functions share dumpShape for the grid and the outlines, and
 * differ in how they print keys. Items come out in the order their lists hold them, without
 * sorting.
 */
#include "keyboard_dump.h"

#include "document/morva_doc.h"
#include "platform/printable_text.h"

#include <ostream>

namespace morva {

namespace {
// withKeys is true for a layout, whose keys have just an index and a scan code to show here.
// dumpKeyboard passes false and prints longer key lines itself; otherwise each key would appear
// twice.
void dumpShape(int gx, int gy, const std::vector<CRectTr> &outlines, const std::vector<CKeyW> &keys, bool withKeys,
               std::ostream &out)
{
    out << "grid\t" << gx << '\t' << gy << '\n';
    for (const CRectTr &o : outlines) {
        out << "outline\t" << o.m_grid.left << '\t' << o.m_grid.top << '\t' << o.m_grid.right << '\t' << o.m_grid.bottom
            << '\t' << o.m_keyIndex << '\t' << printableText(o.m_caption) << '\n';
    }
    if (!withKeys)
        return;
    for (const CKeyW &k : keys)
        out << "key\t" << k.m_keyIndex << '\t' << scanCodeText(k.m_scanCode) << '\n';
}
} // namespace

// The settings come first, then the shape, the keys, the compose sequences and the macros. An
// empty list adds no lines.
void dumpKeyboard(const CMorvaDoc &doc, std::ostream &out)
{
    out << "main\tname\t" << printableText(doc.keyboardName()) << '\n'
        << "main\tdesc\t" << printableText(doc.keyboardDescription()) << '\n'
        << "main\tlocalnumlock\t" << doc.localNumLock() << '\n'
        << "main\tUnlatchedNumLock\t" << doc.unlatchedNumLock() << '\n'
        << "main\tUnlatchedScrollLock\t" << doc.unlatchedScrollLock() << '\n'
        << "main\tUnlatchedCapsLock\t" << doc.unlatchedCapsLock() << '\n'
        << "main\tmaxcolumns\t" << doc.maxColumns() << '\n'
        << "layout\t" << printableText(doc.layoutName()) << '\n';
    dumpShape(doc.gridStepX(), doc.gridStepY(), doc.outlines(), doc.keys(), false, out);
    // These lines start like a layout's key lines, then add the key's name, label and binding, so
    // a reader can take the first three fields of either form alike.
    for (const auto &k : doc.keys()) {
        out << "key\t" << k.m_keyIndex << '\t' << scanCodeText(k.m_scanCode) << '\t' << printableText(k.m_keyName) << '\t'
            << printableText(k.m_keyLabel) << '\t' << printableText(k.m_binding.bindingText()) << '\n';
    }
    for (const ComposeList::Entry &entry : doc.composeSequences())
        out << "compose\t" << printableText(entry.keyText) << '\t' << printableText(entry.valueText) << '\t'
            << printableText(entry.record.m_displayText) << '\n';
    for (const MacroBindingList::Entry &entry : doc.macroBindings())
        out << "macro\t" << printableText(entry.keyText) << '\t' << printableText(entry.macroName) << '\t'
            << printableText(entry.record.m_displayText) << '\n';
}

void dumpLayout(const LayoutContents &layout, std::ostream &out)
{
    dumpShape(layout.gx, layout.gy, layout.outlines, layout.keys, true, out);
}

} // namespace morva
