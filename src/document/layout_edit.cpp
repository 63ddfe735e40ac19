// Design mode's edits of the layout: outlines added, moved, bound to a
// physical key and deleted. Every edit marks the document and its layout
// changed, so Save asks about the layout name.
#include "document/morva_doc.h"

#include "binding/scan_code.h"

#include "document/outline_placement.h"
#include "document/rect_tr.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <algorithm>

namespace morva {

// Returns a pointer into the outline list, as the other methods that add an outline do, so it is
// good until the next edit that adds or removes one.
const CRectTr *CMorvaDoc::newOutlineAt(int x, int y)
{
    // Two grid steps at the point where that is free; where another outline
    // is in the way, the first free place on the point's row, else below the
    // keyboard.
    const int gx = m_keyboard.gx, gy = m_keyboard.gy;
    const Rect wanted = snapToGrid({x, y, x + 2 * gx, y + 2 * gy}, gx, gy);
    const std::vector<Rect> others = otherOutlineRects(nullptr);
    // There is no neighbour to start from here, so a rectangle of no size at the snapped point
    // takes its place; the width and height asked for are passed separately.
    const Rect place = overlapsAny(wanted, others)
                           ? freePlaceBeside(wanted.width(), wanted.height(), {wanted.left, wanted.top, wanted.left, wanted.top},
                                             others, outlineArea(), gx, gy)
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
    const Rect &bounds = m_keyboard.bounds;
    if (!bounds.isEmpty()) {
        // The smaller of the two distances is used on both sides, and a keyboard reaching left of
        // or above the origin gets no margin. Bounds of 10, 20, 300, 200 give a margin of 10 and
        // an area of 0, 0, 310, 210; a view ending at 800, 150 then widens it to 800, 210.
        const int margin = std::max(0, std::min(bounds.left, bounds.top));
        area = {0, 0, std::max(0, bounds.right + margin), std::max(0, bounds.bottom + margin)};
    }
    if (m_views) {
        const Rect view = m_views->viewArea();
        area.right = std::max(area.right, view.right);
        area.bottom = std::max(area.bottom, view.bottom);
    }
    return area;
}

// The outline to leave out is recognised by its address, so it must be the element of the list
// itself and not a copy. With a null pointer the whole list is returned.
std::vector<Rect> CMorvaDoc::otherOutlineRects(const CRectTr *except) const
{
    std::vector<Rect> rects;
    rects.reserve(m_keyboard.outlines.size());
    for (const CRectTr &outline : m_keyboard.outlines) {
        if (&outline != except)
            rects.push_back(outline.m_rect.normalized());
    }
    return rects;
}

// Called inside an edit step.
CRectTr *CMorvaDoc::addUnboundOutline(const Rect &pixels, int style)
{
    CRectTr outline(pixels, style);
    outline.m_keyIndex = m_keyboard.takeFreeKeyIndex();
    // The view grows to show an outline placed below the keyboard.
    m_keyboard.includeInBounds(outline.m_rect);
    // The outline is moved from here, so its rectangle has to go into the bounds before this line.
    // Growing the list can also move the other outlines in memory, which makes pointers to them
    // taken earlier stale.
    m_keyboard.outlines.push_back(std::move(outline));
    markLayoutChanged();
    return &m_keyboard.outlines.back();
}

// With a neighbour the new outline takes its size; a negative or unknown index gives two grid
// steps each way, placed anywhere free in the area. The place is worked out before the edit, while
// the pointer to the neighbour still holds.
const CRectTr *CMorvaDoc::newDefaultOutline(int besideKeyIndex)
{
    const CRectTr *beside = besideKeyIndex >= 0 ? outlineWithKeyIndex(besideKeyIndex) : nullptr;
    const std::vector<Rect> others = otherOutlineRects(nullptr);
    const int gx = m_keyboard.gx, gy = m_keyboard.gy;
    const Rect place = beside ? freePlaceBeside(beside->m_rect.width(), beside->m_rect.height(), beside->m_rect.normalized(),
                                                others, outlineArea(), gx, gy)
                              : freePlaceInArea(2 * gx, 2 * gy, others, outlineArea(), gx, gy);
    beginEdit(sid::StepNewOutline);
    CRectTr *outline = addUnboundOutline(place, CRectTr::DottedLine);
    endEdit(ChangedOutlines);
    return outline;
}

// Size and style are copied, but the binding is not: the copy gets a key index of its own and no
// key is added for it. Both are read before the outline is added, because adding it can leave the
// pointer to the original stale.
const CRectTr *CMorvaDoc::duplicateOutline(int keyIndex)
{
    const CRectTr *original = outlineWithKeyIndex(keyIndex);
    if (!original)
        return nullptr;
    const Rect r = original->m_rect.normalized();
    const int style = original->m_nStyle;
    const Rect place = freePlaceBeside(r.width(), r.height(), r, otherOutlineRects(nullptr), outlineArea(), m_keyboard.gx,
                                       m_keyboard.gy);
    beginEdit(sid::StepDuplicateOutline);
    CRectTr *outline = addUnboundOutline(place, style);
    endEdit(ChangedOutlines);
    return outline;
}

const CRectTr *CMorvaDoc::firstUnboundOutline() const
{
    for (const CRectTr &outline : m_keyboard.outlines) {
        if (!outline.m_assigned)
            return &outline;
    }
    return nullptr;
}

// An unknown index returns before the edit begins, so no step is opened for a change that does not
// happen.
void CMorvaDoc::bindKeyToOutline(int keyIndex, int scanCode, const std::string &keyName)
{
    if (!outlineWithKeyIndex(keyIndex))
        return;
    beginEdit(sid::StepBindKey);
    addKey(keyIndex, scanCode, keyName);
    CRectTr *outline = m_keyboard.outlineWithKeyIndex(keyIndex);
    outline->m_assigned = 1;
    outline->m_caption = keyName;
    // A key bound to an outline changes what Save writes, layout included.
    markLayoutChanged();
    endEdit(ChangedOutlines | ChangedKeys);
}

// The area is tested first, so a place that is both outside and overlapping is reported as out of
// area. Allowing overlap does not lift the area limit.
CMorvaDoc::OutlineEdit CMorvaDoc::checkOutlinePlace(const CRectTr &outline, const Rect &place, bool allowOverlap) const
{
    if (!insideArea(place, outlineArea()))
        return OutlineEdit::OutOfArea;
    // The outline itself is left out, or a move by less than its own size would be refused for
    // overlapping the place it is leaving.
    if (!allowOverlap && overlapsAny(place, otherOutlineRects(&outline)))
        return OutlineEdit::Overlaps;
    return OutlineEdit::Done;
}

CMorvaDoc::OutlineEdit CMorvaDoc::moveOutline(int keyIndex, const Rect &pixels, bool keyStep, bool allowOverlap)
{
    if (!outlineWithKeyIndex(keyIndex))
        return OutlineEdit::NoOutline;
    // The merge key names both the action and the outline, as in "move 7", so steps of another
    // outline or a resize carry a different one. Without keyStep it is empty.
    return placeOutline(keyIndex, snapToGrid(pixels, m_keyboard.gx, m_keyboard.gy), sid::StepMoveOutline,
                        keyStep ? "move " + std::to_string(keyIndex) : std::string(), allowOverlap);
}

CMorvaDoc::OutlineEdit CMorvaDoc::resizeOutline(int keyIndex, const Rect &pixels, bool keyStep, bool allowOverlap)
{
    if (!outlineWithKeyIndex(keyIndex))
        return OutlineEdit::NoOutline;
    const int gx = m_keyboard.gx, gy = m_keyboard.gy;
    const Rect snapped = snapResize(pixels, gx, gy);
    // The size is judged after snapping. With a grid of 10 a width of 10 passes and 9 is too
    // small; a grid of 0 still asks for one pixel.
    if (snapped.width() < std::max(gx, 1) || snapped.height() < std::max(gy, 1))
        return OutlineEdit::TooSmall;
    return placeOutline(keyIndex, snapped, sid::StepResizeOutline,
                        keyStep ? "resize " + std::to_string(keyIndex) : std::string(), allowOverlap);
}

// The key index must belong to an outline, since the lookup is used without a test; moveOutline
// and resizeOutline check it first.
CMorvaDoc::OutlineEdit CMorvaDoc::placeOutline(int keyIndex, const Rect &snapped, int stepNameId,
                                               const std::string &mergeKey, bool allowOverlap)
{
    const CRectTr &outline = *outlineWithKeyIndex(keyIndex);
    // An unchanged rectangle counts as done before the place is checked, so an outline already
    // overlapping or out of the area is not refused for staying put, and the layout is not marked
    // changed.
    if (snapped == outline.m_rect)
        return OutlineEdit::Done;
    if (OutlineEdit refused = checkOutlinePlace(outline, snapped, allowOverlap); refused != OutlineEdit::Done)
        return refused;
    beginEdit(stepNameId, mergeKey);
    m_keyboard.outlineWithKeyIndex(keyIndex)->m_rect = snapped;
    // A window made smaller again still scrolls to it.
    m_keyboard.includeInBounds(snapped);
    markLayoutChanged();
    endEdit(ChangedOutlines);
    return OutlineEdit::Done;
}

// The new keys and the list of lost ones are built while the old keys are still in place, because
// both are worked out from them. Returns the keys the new layout no longer has, by name, or by
// scan code where the name is empty.
std::vector<std::string> CMorvaDoc::replaceLayout(const LayoutContents &layout)
{
    std::vector<std::string> gone;
    std::vector<CKeyW> keys;
    KeyNamer namer(*m_services.keyNames, m_services.messages);
    for (const CKeyW &key : layout.keys) {
        CKeyW &added = keys.emplace_back(key.m_keyIndex, key.m_scanCode, namer.nameOf(key.m_scanCode));
        // Old and new keys are matched by scan code, not by index: a key that had index 4 and has
        // 9 in the new layout keeps its binding and label.
        if (const CKeyW *old = keyOfScanCode(key.m_scanCode)) {
            added.m_binding = old->m_binding;
            added.m_keyLabel = old->m_keyLabel;
        }
    }
    for (const CKeyW &old : m_keyboard.keys) {
        if (std::none_of(keys.begin(), keys.end(), [&old](const CKeyW &k) { return k.sameKey(old); }))
            gone.push_back(old.m_keyName.empty() ? scanCodeText(old.m_scanCode) : old.m_keyName);
    }
    beginEdit(sid::StepImportLayout);
    m_keyboard.outlines = layout.outlines;
    for (CRectTr &outline : m_keyboard.outlines) {
        const CKeyW *key = nullptr;
        // The search runs to the end, so where two keys share an index the later one supplies the
        // label. An outline without a labelled key keeps the caption it came with.
        for (const CKeyW &k : keys)
            key = k.m_keyIndex == outline.m_keyIndex ? &k : key;
        if (key && !key->m_keyLabel.empty())
            outline.m_caption = key->m_keyLabel;
    }
    m_keyboard.keys = std::move(keys);
    // The marks of the old layout are cleared first, or its indices would stay taken. The claim
    // that follows relies on the new outlines being in place already.
    m_keyboard.indexInUse.assign(m_keyboard.indexInUse.size(), 0);
    m_keyboard.claimOutlineKeyIndices();
    m_keyboard.placeAllOutlines();
    markLayoutChanged();
    // The selected item's index names another key now.
    if (m_views)
        m_views->setSelectedItem(-1);
    endEdit(ChangedEverything);
    return gone;
}

void CMorvaDoc::deleteOutline(int keyIndex)
{
    const CRectTr *outline = outlineWithKeyIndex(keyIndex);
    if (!outline)
        return;
    const bool bound = outline->m_assigned != 0;
    beginEdit(sid::StepDeleteOutline);
    std::vector<CKeyW> &keys = m_keyboard.keys;
    if (bound) {
        auto key = std::find_if(keys.begin(), keys.end(), [keyIndex](const CKeyW &k) { return k.m_keyIndex == keyIndex; });
        if (key != keys.end())
            keys.erase(key);
    }
    // Gives the index back so that a later outline can take it, which is why the key that used it
    // is removed in the same step.
    m_keyboard.releaseKeyIndex(keyIndex);
    std::vector<CRectTr> &outlines = m_keyboard.outlines;
    // The search result is erased without a test because the lookup at the top has already shown
    // that the outline exists.
    outlines.erase(std::find_if(outlines.begin(), outlines.end(),
                                [keyIndex](const CRectTr &o) { return o.m_keyIndex == keyIndex; }));
    markLayoutChanged();
    endEdit(ChangedOutlines | ChangedKeys);
}

} // namespace morva
