// The document's edit path: every change of the keyboard is a named step of
// the edit history, and the views hear of each one.
#include "document/morva_doc.h"

#include "platform/string_ids.h"

#include <utility>
#include <vector>

namespace morva {

void CMorvaDoc::SetModifiedFlag(bool modified)
{
    // Setting the flag leaves the history alone; clearing it also makes the current position the
    // clean one and ends merging, so the next caption edit starts its own step.
    m_modified = modified;
    if (!modified)
        m_history.markClean();
}

void CMorvaDoc::beginEdit(int nameId, const std::string &mergeKey)
{
    // The history gets a copy of the whole keyboard as it is now, so this must run before the
    // change. Steps still open to Redo are dropped.
    m_history.record(nameId, mergeKey, EditState{m_keyboard, m_layoutModified});
}

void CMorvaDoc::endEdit(unsigned what)
{
    if (m_views)
        m_views->documentChanged(what);
}

bool CMorvaDoc::undo()
{
    if (!m_history.canUndo())
        return false;
    // The current keyboard can be moved out because the next line fills it again. What comes back
    // refers into the history and is copied, so the step can be undone again after a Redo.
    const EditState &before = m_history.undo(EditState{std::move(m_keyboard), m_layoutModified});
    m_keyboard = before.keyboard;
    m_layoutModified = before.layoutModified;
    endEdit(ChangedEverything);
    return true;
}

bool CMorvaDoc::redo()
{
    if (!m_history.canRedo())
        return false;
    // Nothing is handed over here: undo already stored the state from after the step.
    const EditState &after = m_history.redo();
    m_keyboard = after.keyboard;
    m_layoutModified = after.layoutModified;
    endEdit(ChangedEverything);
    return true;
}

bool CMorvaDoc::setKeyBinding(int scanCode, const CXsym &binding)
{
    CKeyW *key = m_keyboard.keyOfScanCode(scanCode);
    if (!key)
        return false;
    // OK without a change changes nothing: what the file would hold is the
    // binding text.
    if (key->m_binding.bindingText() == binding.bindingText())
        return true;
    beginEdit(sid::StepKeysyms);
    key->m_binding = binding;
    endEdit(ChangedKeys);
    return true;
}

bool CMorvaDoc::pasteBinding(const std::vector<int> &scanCodes, const CXsym &binding)
{
    // Keys that already have this binding are left out, so a paste that changes nothing adds no
    // step. It still returns true if at least one scan code has a key.
    std::vector<int> changed;
    bool any = false;
    for (int scanCode : scanCodes) {
        const CKeyW *key = m_keyboard.keyOfScanCode(scanCode);
        any = any || key;
        if (key && key->m_binding.bindingText() != binding.bindingText())
            changed.push_back(scanCode);
    }
    if (changed.empty())
        return any;
    beginEdit(sid::StepPasteOntoKey);
    for (int scanCode : changed)
        m_keyboard.keyOfScanCode(scanCode)->m_binding = binding;
    endEdit(ChangedKeys);
    return true;
}

bool CMorvaDoc::swapBindings(int scanCode, int otherScanCode)
{
    CKeyW *key = m_keyboard.keyOfScanCode(scanCode);
    CKeyW *other = m_keyboard.keyOfScanCode(otherScanCode);
    if (!key || !other || key == other)
        return false;
    if (key->m_binding.bindingText() == other->m_binding.bindingText())
        return true;
    beginEdit(sid::StepSwapKeys);
    key = m_keyboard.keyOfScanCode(scanCode);
    other = m_keyboard.keyOfScanCode(otherScanCode);
    // Only the bindings trade places; scan codes, names and labels stay with their keys.
    std::swap(key->m_binding, other->m_binding);
    endEdit(ChangedKeys);
    return true;
}

void CMorvaDoc::setOutlineCaption(int keyIndex, const std::string &caption)
{
    const CRectTr *found = outlineWithKeyIndex(keyIndex);
    if (!found || found->m_caption == caption)
        return;
    // Typing on in one caption repeats the merge key, such as "caption 12", and joins the same
    // step; another outline's index starts a new one.
    beginEdit(sid::StepCaption, "caption " + std::to_string(keyIndex));
    m_keyboard.outlineWithKeyIndex(keyIndex)->m_caption = caption;
    // The label is written to morva.ini by Save.
    if (CKeyW *key = m_keyboard.keyWithKeyIndex(keyIndex))
        key->m_keyLabel = caption;
    endEdit(ChangedOutlines | ChangedKeys);
}

} // namespace morva
