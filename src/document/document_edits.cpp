// The document's edit path: every change of the keyboard is a named step of
// the edit history, and the views hear of each one.
#include "document/morva_doc.h"

#include "platform/string_ids.h"

namespace morva {

void CMorvaDoc::SetModifiedFlag(bool modified)
{
    m_modified = modified;
    if (!modified)
        m_history.markClean();
}

template <typename Document, typename State, typename Copy>
void CMorvaDoc::pairPlainFields(Document &document, State &state, Copy copy)
{
    copy(document.m_compose, state.compose);
    copy(document.m_macroBindings, state.macroBindings);
    copy(document.m_name, state.name);
    copy(document.m_description, state.description);
    copy(document.m_localNumLock, state.localNumLock);
    copy(document.m_unlatchedNumLock, state.unlatchedNumLock);
    copy(document.m_unlatchedScrollLock, state.unlatchedScrollLock);
    copy(document.m_unlatchedCapsLock, state.unlatchedCapsLock);
    copy(document.m_gx, state.gx);
    copy(document.m_gy, state.gy);
    copy(document.m_bounds, state.bounds);
    copy(document.m_indexInUse, state.indexInUse);
    copy(document.m_layoutModified, state.layoutModified);
}

DocumentState CMorvaDoc::captureState() const
{
    DocumentState state;
    state.outlines.reserve(m_outlines.size());
    for (const auto &outline : m_outlines)
        state.outlines.push_back({outline->m_rect, outline->m_grid, outline->m_nStyle, outline->m_keyIndex,
                                  outline->m_caption, outline->m_assigned});
    state.keys.reserve(m_keys.size());
    for (const auto &key : m_keys)
        state.keys.push_back({key->m_keyIndex, key->m_scanCode, key->m_keyName, key->m_keyLabel, key->m_binding});
    pairPlainFields(*this, state, [](const auto &member, auto &field) { field = member; });
    return state;
}

void CMorvaDoc::restoreState(const DocumentState &state)
{
    m_outlines.clear();
    for (const OutlineState &o : state.outlines) {
        auto outline = std::make_unique<CRectTr>(o.rect, o.style);
        outline->m_grid = o.grid;
        outline->m_keyIndex = o.keyIndex;
        outline->m_caption = o.caption;
        outline->m_assigned = o.assigned;
        m_outlines.push_back(std::move(outline));
    }
    m_keys.clear();
    for (const KeyState &k : state.keys) {
        auto key = std::make_unique<CKeyW>(k.keyIndex, k.scanCode, k.keyName);
        key->m_keyLabel = k.keyLabel;
        key->m_binding = k.binding;
        m_keys.push_back(std::move(key));
    }
    pairPlainFields(*this, state, [](auto &member, const auto &field) { member = field; });
}

void CMorvaDoc::beginEdit(int nameId, const std::string &mergeKey) { m_history.record(nameId, mergeKey, captureState()); }

void CMorvaDoc::endEdit(unsigned what)
{
    if (m_views)
        m_views->documentChanged(what);
}

bool CMorvaDoc::undo()
{
    if (!m_history.canUndo())
        return false;
    restoreState(m_history.undo(captureState()));
    endEdit(ChangedEverything);
    return true;
}

bool CMorvaDoc::redo()
{
    if (!m_history.canRedo())
        return false;
    restoreState(m_history.redo());
    endEdit(ChangedEverything);
    return true;
}

bool CMorvaDoc::setKeyBinding(int scanCode, const CXsym &binding)
{
    CKeyW *key = editableKeyOfScanCode(scanCode);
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

void CMorvaDoc::setOutlineCaption(int keyIndex, const std::string &caption)
{
    CRectTr *outline = editableOutlineWithKeyIndex(keyIndex);
    if (!outline || outline->m_caption == caption)
        return;
    beginEdit(sid::StepCaption, "caption " + std::to_string(keyIndex));
    outline->m_caption = caption;
    // The label is written to morva.ini by Save.
    if (CKeyW *key = editableKeyWithKeyIndex(keyIndex))
        key->m_keyLabel = caption;
    endEdit(ChangedOutlines | ChangedKeys);
}

} // namespace morva
