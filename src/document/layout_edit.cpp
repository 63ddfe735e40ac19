// Design mode's edits of the layout: outlines added, moved, bound to a
// physical key and deleted. Every edit marks the document and its layout
// changed, so Save asks about the layout name.
#include "document/morva_doc.h"

#include "document/rect_tr.h"
#include "platform/string_ids.h"

#include <algorithm>

namespace morva {

void CMorvaDoc::markLayoutChanged() { m_layoutModified = 1; }

void CMorvaDoc::claimOutlineKeyIndices()
{
    for (const auto &outline : m_outlines) {
        if (outline->m_keyIndex < 0)
            continue;
        auto index = static_cast<size_t>(outline->m_keyIndex);
        if (index >= m_indexInUse.size())
            m_indexInUse.resize(index + 1, 0);
        m_indexInUse[index] = 1;
    }
}

int CMorvaDoc::takeFreeKeyIndex()
{
    for (size_t i = 0; i < m_indexInUse.size(); ++i) {
        if (!m_indexInUse[i]) {
            m_indexInUse[i] = 1;
            return static_cast<int>(i);
        }
    }
    m_indexInUse.push_back(1);
    return static_cast<int>(m_indexInUse.size() - 1);
}

const CRectTr *CMorvaDoc::newOutlineAt(int x, int y)
{
    beginEdit(sid::StepNewOutline);
    CRectTr *outline = addOutline({x, y, x + 2 * m_gx, y + 2 * m_gy});
    outline->m_keyIndex = takeFreeKeyIndex();
    outline->m_caption.clear();
    outline->m_rect = snapToGrid(outline->m_rect, m_gx, m_gy);
    outline->m_assigned = 0;
    markLayoutChanged();
    endEdit(ChangedOutlines);
    return outline;
}

const CRectTr *CMorvaDoc::newDefaultOutline()
{
    beginEdit(sid::StepNewOutline);
    markLayoutChanged();
    CRectTr *outline = addDefaultOutline();
    outline->m_keyIndex = takeFreeKeyIndex();
    outline->m_caption.clear();
    outline->m_assigned = 0;
    endEdit(ChangedOutlines);
    return outline;
}

const CRectTr *CMorvaDoc::firstUnboundOutline() const
{
    for (const auto &outline : m_outlines) {
        if (!outline->m_assigned)
            return outline.get();
    }
    return nullptr;
}

void CMorvaDoc::bindKeyToOutline(int keyIndex, int scanCode, const std::string &keyName)
{
    CRectTr *outline = editableOutlineWithKeyIndex(keyIndex);
    if (!outline)
        return;
    beginEdit(sid::StepBindKey);
    addKey(keyIndex, scanCode, keyName);
    outline->m_assigned = 1;
    outline->m_caption = keyName;
    // A key bound to an outline changes what Save writes, layout included.
    markLayoutChanged();
    endEdit(ChangedOutlines | ChangedKeys);
}

void CMorvaDoc::moveOutline(int keyIndex, const Rect &pixels, bool arrowStep)
{
    CRectTr *outline = editableOutlineWithKeyIndex(keyIndex);
    if (!outline)
        return;
    const Rect snapped = snapToGrid(pixels, m_gx, m_gy);
    if (snapped == outline->m_rect)
        return;
    beginEdit(sid::StepMoveOutline, arrowStep ? "arrow " + std::to_string(keyIndex) : std::string());
    outline->m_rect = snapped;
    markLayoutChanged();
    endEdit(ChangedOutlines);
}

void CMorvaDoc::deleteOutline(int keyIndex)
{
    auto found = std::find_if(m_outlines.begin(), m_outlines.end(),
                              [keyIndex](const auto &outline) { return outline->m_keyIndex == keyIndex; });
    if (found == m_outlines.end())
        return;
    beginEdit(sid::StepDeleteOutline);
    if ((*found)->m_assigned) {
        auto key = std::find_if(m_keys.begin(), m_keys.end(), [keyIndex](const auto &k) { return k->m_keyIndex == keyIndex; });
        if (key != m_keys.end())
            m_keys.erase(key);
    }
    if (keyIndex >= 0 && static_cast<size_t>(keyIndex) < m_indexInUse.size())
        m_indexInUse[static_cast<size_t>(keyIndex)] = 0;
    m_outlines.erase(found);
    markLayoutChanged();
    endEdit(ChangedOutlines | ChangedKeys);
}

void CMorvaDoc::includeInBounds(const Rect &pixels) { m_bounds = m_bounds.united(pixels); }

} // namespace morva
