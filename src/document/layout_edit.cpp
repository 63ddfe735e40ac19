// Design mode's edits of the layout: outlines added, moved, bound to a
// physical key and deleted. Every edit marks the document and its layout
// changed, so Save asks about the layout name.
#include "document/morva_doc.h"

#include "document/rect_tr.h"

namespace morva {

void CMorvaDoc::markLayoutChanged()
{
    SetModifiedFlag();
    m_layoutModified = 1;
}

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

CRectTr *CMorvaDoc::newOutlineAt(int x, int y)
{
    CRectTr *outline = addOutline({x, y, x + 2 * m_gx, y + 2 * m_gy});
    outline->m_keyIndex = takeFreeKeyIndex();
    outline->m_caption.clear();
    outline->m_rect = snapToGrid(outline->m_rect, m_gx, m_gy);
    outline->m_assigned = 0;
    markLayoutChanged();
    return outline;
}

CRectTr *CMorvaDoc::newDefaultOutline()
{
    markLayoutChanged();
    CRectTr *outline = addDefaultOutline();
    outline->m_keyIndex = takeFreeKeyIndex();
    outline->m_caption.clear();
    outline->m_assigned = 0;
    return outline;
}

CRectTr *CMorvaDoc::firstUnboundOutline() const
{
    for (const auto &outline : m_outlines) {
        if (!outline->m_assigned)
            return outline.get();
    }
    return nullptr;
}

void CMorvaDoc::bindKeyToOutline(CRectTr &outline, int scanCode, const std::string &keyName)
{
    addKey(outline.m_keyIndex, scanCode, keyName);
    outline.m_assigned = 1;
    outline.m_caption = keyName;
    // A key bound to an outline changes what Save writes, layout included.
    markLayoutChanged();
}

void CMorvaDoc::moveOutline(CRectTr &outline, const Rect &pixels)
{
    outline.m_rect = snapToGrid(pixels, m_gx, m_gy);
    markLayoutChanged();
}

void CMorvaDoc::deleteOutline(const CRectTr *outline)
{
    if (outline->m_assigned) {
        for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
            if ((*it)->m_keyIndex == outline->m_keyIndex) {
                m_keys.erase(it);
                break;
            }
        }
    }
    if (outline->m_keyIndex >= 0 && static_cast<size_t>(outline->m_keyIndex) < m_indexInUse.size())
        m_indexInUse[static_cast<size_t>(outline->m_keyIndex)] = 0;
    for (auto it = m_outlines.begin(); it != m_outlines.end(); ++it) {
        if (it->get() == outline) {
            m_outlines.erase(it);
            break;
        }
    }
    markLayoutChanged();
}

void CMorvaDoc::includeInBounds(const Rect &pixels) { m_bounds = m_bounds.united(pixels); }

} // namespace morva
