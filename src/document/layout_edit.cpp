// Design mode's edits of the layout: outlines added, moved, bound to a
// physical key and deleted. Every edit marks the document and its layout
// changed, so Save asks about the layout name.
#include "document/morva_doc.h"

#include "document/outline_placement.h"
#include "document/rect_tr.h"
#include "platform/string_ids.h"

#include <algorithm>

namespace morva {

void CMorvaDoc::markLayoutChanged() { m_layoutModified = 1; }

void CMorvaDoc::claimOutlineKeyIndices()
{
    // A layout file may give an outline any index up to 2^31; a table that
    // long would take gigabytes. Only the indices up to the number of
    // outlines can be the lowest free one, so the table ends there and
    // takeFreeKeyIndex looks past it for the outlines of larger indices.
    const size_t span = m_outlines.size() + 1;
    if (m_indexInUse.size() < span)
        m_indexInUse.resize(span, 0);
    for (const auto &outline : m_outlines) {
        if (outline->m_keyIndex >= 0 && static_cast<size_t>(outline->m_keyIndex) < m_indexInUse.size())
            m_indexInUse[static_cast<size_t>(outline->m_keyIndex)] = 1;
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
    // Past the table, an outline of the file may hold the next index.
    for (;;) {
        m_indexInUse.push_back(1);
        const int index = static_cast<int>(m_indexInUse.size() - 1);
        if (!outlineWithKeyIndex(index))
            return index;
    }
}

const CRectTr *CMorvaDoc::newOutlineAt(int x, int y)
{
    // Two grid steps at the point where that is free; where another outline
    // is in the way, the first free place on the point's row, else below the
    // keyboard.
    const Rect wanted = snapToGrid({x, y, x + 2 * m_gx, y + 2 * m_gy}, m_gx, m_gy);
    const std::vector<Rect> others = otherOutlineRects(nullptr);
    const Rect place = overlapsAny(wanted, others)
                           ? freePlaceBeside(wanted.width(), wanted.height(), {wanted.left, wanted.top, wanted.left, wanted.top},
                                             others, outlineArea(), m_gx, m_gy)
                           : wanted;
    beginEdit(sid::StepNewOutline);
    CRectTr *outline = addUnboundOutline(place, CRectTr::DottedLine);
    endEdit(ChangedOutlines);
    return outline;
}

// The area is what the keyboard view shows and scrolls through: from the
// grid's origin to the larger of the view's size and the keyboard's bounds
// with the margin the frame gives them (as wide as the bounds' distance
// from the origin). Without a view (the command-line tool, tests) it is the
// keyboard with that margin.
Rect CMorvaDoc::outlineArea() const
{
    Rect area;
    if (!m_bounds.isEmpty()) {
        const int margin = std::max(0, std::min(m_bounds.left, m_bounds.top));
        area = {0, 0, std::max(0, m_bounds.right + margin), std::max(0, m_bounds.bottom + margin)};
    }
    if (m_views) {
        const Rect view = m_views->viewArea();
        area.right = std::max(area.right, view.right);
        area.bottom = std::max(area.bottom, view.bottom);
    }
    return area;
}

std::vector<Rect> CMorvaDoc::otherOutlineRects(const CRectTr *except) const
{
    std::vector<Rect> rects;
    rects.reserve(m_outlines.size());
    for (const auto &outline : m_outlines) {
        if (outline.get() != except)
            rects.push_back(outline->m_rect.normalized());
    }
    return rects;
}

// Called inside an edit step.
CRectTr *CMorvaDoc::addUnboundOutline(const Rect &pixels, int style)
{
    CRectTr *outline = addOutline(pixels);
    outline->m_nStyle = style;
    outline->m_keyIndex = takeFreeKeyIndex();
    outline->m_caption.clear();
    outline->m_assigned = 0;
    // The view grows to show an outline placed below the keyboard.
    includeInBounds(outline->m_rect);
    markLayoutChanged();
    return outline;
}

const CRectTr *CMorvaDoc::newDefaultOutline(int besideKeyIndex)
{
    const CRectTr *beside = besideKeyIndex >= 0 ? outlineWithKeyIndex(besideKeyIndex) : nullptr;
    const std::vector<Rect> others = otherOutlineRects(nullptr);
    const Rect place = beside ? freePlaceBeside(beside->m_rect.width(), beside->m_rect.height(), beside->m_rect.normalized(),
                                                others, outlineArea(), m_gx, m_gy)
                              : freePlaceInArea(2 * m_gx, 2 * m_gy, others, outlineArea(), m_gx, m_gy);
    beginEdit(sid::StepNewOutline);
    CRectTr *outline = addUnboundOutline(place, CRectTr::DottedLine);
    endEdit(ChangedOutlines);
    return outline;
}

const CRectTr *CMorvaDoc::duplicateOutline(int keyIndex)
{
    const CRectTr *original = outlineWithKeyIndex(keyIndex);
    if (!original)
        return nullptr;
    const Rect r = original->m_rect.normalized();
    const Rect place = freePlaceBeside(r.width(), r.height(), r, otherOutlineRects(nullptr), outlineArea(), m_gx, m_gy);
    beginEdit(sid::StepDuplicateOutline);
    CRectTr *outline = addUnboundOutline(place, original->m_nStyle);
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

CMorvaDoc::OutlineEdit CMorvaDoc::checkOutlinePlace(const CRectTr &outline, const Rect &place, bool allowOverlap) const
{
    if (!insideArea(place, outlineArea()))
        return OutlineEdit::OutOfArea;
    if (!allowOverlap && overlapsAny(place, otherOutlineRects(&outline)))
        return OutlineEdit::Overlaps;
    return OutlineEdit::Done;
}

CMorvaDoc::OutlineEdit CMorvaDoc::moveOutline(int keyIndex, const Rect &pixels, bool keyStep, bool allowOverlap)
{
    CRectTr *outline = editableOutlineWithKeyIndex(keyIndex);
    if (!outline)
        return OutlineEdit::NoOutline;
    return placeOutline(*outline, snapToGrid(pixels, m_gx, m_gy), sid::StepMoveOutline,
                        keyStep ? "move " + std::to_string(keyIndex) : std::string(), allowOverlap);
}

CMorvaDoc::OutlineEdit CMorvaDoc::resizeOutline(int keyIndex, const Rect &pixels, bool keyStep, bool allowOverlap)
{
    CRectTr *outline = editableOutlineWithKeyIndex(keyIndex);
    if (!outline)
        return OutlineEdit::NoOutline;
    const Rect snapped = snapResize(pixels, m_gx, m_gy);
    if (snapped.width() < std::max(m_gx, 1) || snapped.height() < std::max(m_gy, 1))
        return OutlineEdit::TooSmall;
    return placeOutline(*outline, snapped, sid::StepResizeOutline,
                        keyStep ? "resize " + std::to_string(keyIndex) : std::string(), allowOverlap);
}

CMorvaDoc::OutlineEdit CMorvaDoc::placeOutline(CRectTr &outline, const Rect &snapped, int stepNameId,
                                               const std::string &mergeKey, bool allowOverlap)
{
    if (snapped == outline.m_rect)
        return OutlineEdit::Done;
    if (OutlineEdit refused = checkOutlinePlace(outline, snapped, allowOverlap); refused != OutlineEdit::Done)
        return refused;
    beginEdit(stepNameId, mergeKey);
    outline.m_rect = snapped;
    // A window made smaller again still scrolls to it.
    includeInBounds(snapped);
    markLayoutChanged();
    endEdit(ChangedOutlines);
    return OutlineEdit::Done;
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
