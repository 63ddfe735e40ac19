/*
 * Shows the keyboard and turns mouse and key input into selections and document edits, in two
 * modes kept in the shared viewState(). Mapping mode builds one cap per key with an outline,
 * places the caps at the zoom's scale and selects them by id. Design mode destroys the caps and
 * works on the document's outlines, unscaled, with the selection kept as a key index. Edits go to
 * CMorvaDoc, the touched areas are marked for repainting, and viewsChanged() tells the listeners.
 * An Action holds that signal back until the outermost one ends, so a command made of several
 * steps reports once.
 */
#include "morva_view.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "platform/x_scan_codes.h"
#include "view/keyboard/keyboard_accessible.h"
#include "view/keyboard/view_state.h"
#include "view/keyboard/view_keys.h"
#include "view/keyboard/outline_painter.h"
#include "view/keyboard/outline_refusal.h"
#include "view/widgets/xpm_image.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

namespace morva {

// Adds the smaller of the left and top margins on all four sides, so that this margin also appears
// at the right and bottom: {20, 10, 300, 200} becomes {10, 0, 310, 210}. An empty rectangle comes
// back unchanged.
Rect fitRectangle(const Rect &bounds)
{
    if (bounds == Rect{})
        return bounds;
    int d = std::min(bounds.left, bounds.top);
    return {bounds.left - d, bounds.top - d, bounds.right + d, bounds.bottom + d};
}

// One pixel beyond the outline on each side. Hit tests and repaints share it, so a click on the
// very edge still counts.
QRect trueRect(const CRectTr &outline) { return toQRect(outline.m_rect.normalized()).adjusted(-1, -1, 1, 1); }

CMorvaView::CMorvaView(CMorvaApp &app, QWidget *parent) : QWidget(parent), m_app(app)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt sends moves only while a button is down, and updateCursor() could not
    // show the handles' cursors beforehand.
    setMouseTracking(true);
    // Qt no longer erases the background, so both paint routines must fill the event's area before
    // they draw anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    installKeyboardAccessibility();
    setAccessibleName(QString::fromLocal8Bit(app.text(sid::KeyboardAreaName)));
    m_capWords = CapWords(app.services().strings);
    readColours();
}

CMorvaView::~CMorvaView() = default;

// Dereferenced without a check, so the application must have a document whenever the view is used.
CMorvaDoc &CMorvaView::document() const { return *m_app.document(); }

void CMorvaView::readColours()
{
    const QPalette &pal = QApplication::palette();
    m_background = pal.color(QPalette::Mid);
    // lightness() runs from 0 to 255. Above 225 the value is divided by 1.12, so a grey of 240
    // becomes about 214.
    m_face = pal.color(QPalette::Button);
    // A face as light as the cap's white rim would not look raised.
    if (m_face.lightness() > 225)
        m_face = m_face.darker(112);
    m_pressedFace = pal.color(QPalette::Dark);
}

void CMorvaView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        readColours();
    QWidget::changeEvent(event);
}

void CMorvaView::onInitialUpdate()
{
    if (viewState().designMode) {
        CMorvaDoc &doc = document();
        // The selection is a key index of the document shown before, which may mean another
        // outline in this one.
        m_selectedOutline.reset();
        if (!doc.outlines().empty())
            m_selectedOutline = doc.outlines().front().m_keyIndex;
        onUpdate();
        return;
    }
    toMappingMode();
}

void CMorvaView::onUpdate(const QRect *area)
{
    // Without an area, a selected outline limits the repaint to itself and its handles. In mapping
    // mode selectedOutline() is null, so the whole view is repainted.
    if (const CRectTr *selected = selectedOutline(); selected && !area)
        update(withHandles(selected->m_rect));
    else if (area)
        update(*area);
    else
        update();
}

// Modes -------------------------------------------------------------------

void CMorvaView::toMappingMode()
{
    update();
    viewState().designMode = false;
    viewState().arrowMove = false;
    m_dragging = false;
    // These are key indexes, which outlast the caps; left in place they would keep counting as
    // selected after the caps are built anew.
    m_otherSelected.clear();
    buildKeyItems();
    // buildKeyItems() numbers the caps from 0 again, so an old id could name a different key.
    viewState().selectedItem = -1;
    viewState().previousItem = -1;
    // Comes after the mode is switched and the caps exist, because a listener that asks for the
    // parts now is answered from both.
    announcePartsChanged(this);
    viewsChanged();
}

void CMorvaView::toDesignMode()
{
    update();
    viewState().arrowMove = false;
    viewState().designMode = true;
    // The caps go before the outlines can be edited, and toMappingMode() builds them from the
    // edited layout.
    destroyKeyItems();
    const CMorvaDoc &doc = document();
    // The outline selected when design mode was left is selected again.
    if (m_selectedOutline && !doc.outlineWithKeyIndex(*m_selectedOutline))
        m_selectedOutline.reset();
    announcePartsChanged(this);
    viewsChanged();
}

// Key items ---------------------------------------------------------------

void CMorvaView::buildKeyItems()
{
    destroyKeyItems();
    const CMorvaDoc &doc = document();
    if (doc.keys().empty() || doc.outlines().empty())
        return;
    // Ids count caps, not keys: of three keys where the second has no outline, the caps get 0 and
    // 1. An id holds only until the next build, so whoever rebuilds must reset the selection or
    // find it again by key index.
    int id = 0;
    const auto outlines = doc.outlinesByKeyIndex();
    for (const auto &key : doc.keys()) {
        // A key without an outline of its own has no place on the picture.
        auto found = outlines.find(key.m_keyIndex);
        if (found == outlines.end())
            continue;
        const CRectTr *outline = found->second;
        QRect rect = toQRect(outline->m_rect.normalized());
        m_items.push_back(std::make_unique<CItemW>(id++, key.m_keyIndex, key.m_scanCode, key.m_keyName,
                                                   key.m_keyLabel, rect));
    }
    // The rectangles given above are the document's own, at scale 1; this call sets the ones that
    // are drawn and clicked.
    placeKeyItems();
}

namespace {
// The zoom steps of View > Zoom In and Zoom Out, in percent.
constexpr int kZoomSteps[] = {50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
// The limit for zoom to fit, the same as the last zoom step of 400 percent.
constexpr qreal kLargestScale = 4.0;
} // namespace

Rect CMorvaView::roomForKeyboard(const Rect &bounds) const
{
    const Rect r = fitRectangle(bounds);
    // Design mode is drawn unscaled, and zoom to fit takes its scale from the size the view gets,
    // so neither asks for more than the plain size.
    if (viewState().designMode || m_zoom == kZoomToFit || r == Rect{})
        return r;
    const qreal z = m_zoom / 100.0;
    // Rounded up so that no part of a pixel is lost at the right or bottom: 310 at 125 percent is
    // 387.5 and gives 388.
    return {0, 0, static_cast<int>(std::ceil(r.right * z)), static_cast<int>(std::ceil(r.bottom * z))};
}

void CMorvaView::placeKeyItems()
{
    const Rect room = fitRectangle(document().bounds());
    // A fixed zoom is used as it is. Zoom to fit takes the smaller ratio, so both directions fit,
    // and keeps it between 1 and 4: a room of 600 by 200 gives 1.5 in a view of 900 by 400, but
    // 1.0 in one of 300 by 200.
    qreal scale = 1.0;
    if (m_zoom != kZoomToFit)
        scale = m_zoom / 100.0;
    else if (room.right > 0 && room.bottom > 0)
        scale = std::clamp(std::min(qreal(width()) / room.right, qreal(height()) / room.bottom), 1.0, kLargestScale);
    // Kept for zoomStep(), which has to know the scale that zoom to fit arrived at.
    m_scale = scale;
    const auto outlines = document().outlinesByKeyIndex();
    for (const auto &item : m_items) {
        auto found = outlines.find(item->m_keyIndex);
        if (found == outlines.end())
            continue;
        const Rect r = found->second->m_rect.normalized();
        // Neighbours keep touching: both edges are rounded, not the size.
        const QPoint topLeft = (QPointF(r.left, r.top) * scale).toPoint();
        // At scale 1.25, keys from 0 to 25 and from 25 to 50 get the edges 0, 31 and 63. They are
        // 31 and 32 pixels wide, and the shared edge is the same number for both.
        const QPoint bottomRight = (QPointF(r.right, r.bottom) * scale).toPoint();
        // QRect's bottom right corner is the last pixel inside, hence one less than the edge:
        // edges 0 and 31 cover pixels 0 to 30.
        item->setRect(QRect(topLeft, bottomRight - QPoint(1, 1)), scale);
    }
}

void CMorvaView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At a fixed zoom the rectangles come out as they were, and setRect() then keeps the rendered
    // faces.
    if (!viewState().designMode && !m_items.empty()) {
        placeKeyItems();
        update();
    }
}

void CMorvaView::setZoom(int percent)
{
    // Also stored in design mode, where it shows only once the caps are built again.
    m_zoom = percent;
    if (!viewState().designMode && !m_items.empty()) {
        placeKeyItems();
        update();
    }
}

int CMorvaView::zoomStep(bool in) const
{
    // Starts from the scale in use, not from m_zoom, so that stepping out of zoom to fit begins at
    // what is seen. A fitted scale of 1.37 counts as 137: in gives 150, out gives 125. Beyond
    // either end the last step, 400 or 50, is returned. The steps must stay in ascending order for
    // both searches.
    const int now = static_cast<int>(std::lround(m_scale * 100));
    if (in) {
        for (int step : kZoomSteps)
            if (step > now)
                return step;
        return kZoomSteps[std::size(kZoomSteps) - 1];
    }
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < now)
            return *it;
    return kZoomSteps[0];
}

void CMorvaView::documentChanged(unsigned what)
{
    if (!(what & (ChangedKeys | ChangedOutlines)))
        return;
    if (viewState().designMode) {
        // The edit may have removed the selected outline; a key index that finds nothing must not
        // stay selected.
        if (m_selectedOutline && !document().outlineWithKeyIndex(*m_selectedOutline))
            m_selectedOutline.reset();
        if (what == ChangedEverything)
            announcePartsChanged(this);
        update();
        return;
    }
    if (what & ChangedOutlines || m_items.empty()) {
        // The caps are made anew; the selected one stays selected by its key.
        const CItemW *selected = selectedItem();
        // Must be read before buildKeyItems(), which destroys the item that selected points to.
        const int keyIndex = selected ? selected->m_keyIndex : -1;
        buildKeyItems();
        viewState().selectedItem = viewState().previousItem = -1;
        for (const auto &item : m_items) {
            if (item->m_keyIndex == keyIndex) {
                // The previous id is set too. With -1 there, the next selection would find nothing
                // to release and this cap would stay pressed.
                viewState().selectedItem = viewState().previousItem = item->m_id;
                item->m_pressed = 1;
            }
            // So do the keys selected with it (a paste undone).
            if (m_otherSelected.count(item->m_keyIndex))
                item->m_pressed = 1;
        }
        announcePartsChanged(this);
        update();
        return;
    }
    // Labels and bindings: the caps whose key changed are drawn anew.
    for (const auto &item : m_items) {
        const CKeyW *key = document().keyWithKeyIndex(item->m_keyIndex);
        if (!key)
            continue;
        if (key->m_keyLabel != item->m_keyLabel) {
            item->setLabel(key->m_keyLabel);
            update(item->m_rect);
        }
    }
}

void CMorvaView::viewsChanged()
{
    // Inside an Action the signal is only noted as due, so three calls in one command still emit
    // it once.
    if (inAction()) {
        m_viewsChanged = true;
        return;
    }
    emit documentUpdated();
}

CMorvaView::Action::~Action()
{
    // Runs on every way out of a command, early returns included; an inner Action only lowers the
    // depth. The flag is cleared before the signal goes out, so that a slot which starts a command
    // of its own begins with a clean state.
    if (--m_view.m_actionDepth == 0 && m_view.m_viewsChanged) {
        m_view.m_viewsChanged = false;
        emit m_view.documentUpdated();
    }
}

void CMorvaView::destroyKeyItems()
{
    m_items.clear();
}

CItemW *CMorvaView::itemOfId(int id) const
{
    // An id of -1, meaning no selection, matches nothing, since ids start at 0.
    for (const auto &item : m_items) {
        if (item->m_id == id)
            return item.get();
    }
    return nullptr;
}

CItemW *CMorvaView::itemAt(const QPoint &point) const
{
    for (const auto &item : m_items) {
        if (item->m_rect.contains(point))
            return item.get();
    }
    return nullptr;
}

CItemW *CMorvaView::selectedItem() const
{
    // The stored id survives a switch to design mode, when there are no caps for it to name.
    return viewState().designMode ? nullptr : itemOfId(viewState().selectedItem);
}

const CKeyW *CMorvaView::keyOfItem(const CItemW *item) const
{
    return item ? document().keyWithKeyIndex(item->m_keyIndex) : nullptr;
}

void CMorvaView::releasePreviousItem()
{
    ViewState &state = viewState();
    // Expects selectedItem to hold the new id already. When the same key is selected again the ids
    // are equal and its cap stays pressed.
    if (state.previousItem != state.selectedItem) {
        if (CItemW *previous = itemOfId(state.previousItem)) {
            previous->m_pressed = 0;
            update(previous->m_rect);
        }
        state.previousItem = state.selectedItem;
    }
}

void CMorvaView::handleKey(const KeyMessage &message, bool quiet)
{
    if (!message.valid)
        return;
    ViewState &state = viewState();
    if (!state.designMode) {
        // Every item hears the key; the one with its scan code lights up.
        for (const auto &item : m_items) {
            if (item->m_scanCode == message.scanCode) {
                // Must come before m_pressed is set: the cap hit may be one of the others, which
                // this call releases.
                clearOtherSelection();
                state.selectedItem = item->m_id;
                item->m_pressed = 1;
                update(item->m_rect);
                viewsChanged();
                emit keySelected();
                announceSelectedPart(this);
            }
            // Acts only while the two ids differ, so for the remaining items it is a mere
            // comparison.
            releasePreviousItem();
        }
        return;
    }
    // While arrow-move is on, keys other than arrows are dropped here, so none of them binds; only
    // messages marked system go on to captureKey(). The range test relies on VkLeft to VkDown
    // being 37 to 40 without a gap.
    if (state.arrowMove && !message.system) {
        if (message.virtualKey >= VkLeft && message.virtualKey <= VkDown)
            moveSelectedOutline(message.virtualKey);
        return;
    }
    if (message.scanCode == 0) {
        // Mute, Calculator and the like: a keyboard file has no scan code to
        // hold them by, and a key bound as 0 would be every such key at once.
        if (!quiet)
            m_app.services().messages->show(
                messageById(sid::DesignKeyWithoutScanCode, MessageIcon::Error, {std::to_string(message.xKeycode)}));
        return;
    }
    captureKey(message.scanCode);
}

void CMorvaView::selectItemAt(const QPoint &point)
{
    if (CItemW *item = itemAt(point))
        selectItem(item);
}

void CMorvaView::selectItem(CItemW *item, bool alone)
{
    // selectNextKey() passes null when the keyboard has no caps.
    if (!item)
        return;
    if (alone)
        clearOtherSelection();
    viewState().selectedItem = item->m_id;
    item->m_pressed = 1;
    update(item->m_rect);
    // After selectedItem is set, since it compares that id with the one before.
    releasePreviousItem();
    viewsChanged();
    // Goes out at once even inside an Action, unlike documentUpdated(), which waits for the end.
    emit keySelected();
    announceSelectedPart(this);
}

bool CMorvaView::selectKey(int scanCode)
{
    Action action(*this);
    for (const auto &item : m_items) {
        if (item->m_scanCode == scanCode) {
            selectItem(item.get());
            return true;
        }
    }
    return false;
}

void CMorvaView::addToSelection(int scanCode, bool on)
{
    CItemW *item = nullptr;
    for (const auto &i : m_items)
        if (i->m_scanCode == scanCode)
            item = i.get();
    if (!item)
        return;
    // The first key added becomes the selected one; m_otherSelected holds only the keys beyond it.
    if (!selectedItem()) {
        if (on)
            selectItem(item, false);
        return;
    }
    // The selected key cannot be taken out this way, so Ctrl+click on it changes nothing and the
    // others keep a selected key to go with.
    if (item == selectedItem())
        return;
    if (on)
        m_otherSelected.insert(item->m_keyIndex);
    else
        m_otherSelected.erase(item->m_keyIndex);
    item->m_pressed = on ? 1 : 0;
    update(item->m_rect);
    viewsChanged();
}

bool CMorvaView::isSelected(const CItemW *item) const
{
    return item && (item == selectedItem() || m_otherSelected.count(item->m_keyIndex));
}

std::vector<int> CMorvaView::selectedScanCodes() const
{
    std::vector<int> scanCodes;
    // The selected key comes first, the others follow in the order of the caps, and the test in
    // the loop keeps the selected one from appearing twice.
    if (const CItemW *selected = selectedItem())
        scanCodes.push_back(selected->m_scanCode);
    for (const auto &item : m_items)
        if (m_otherSelected.count(item->m_keyIndex) && item.get() != selectedItem())
            scanCodes.push_back(item->m_scanCode);
    return scanCodes;
}

void CMorvaView::clearOtherSelection()
{
    for (const auto &item : m_items) {
        // The selected cap is spared here; if another one is about to replace it,
        // releasePreviousItem() lets it go.
        if (m_otherSelected.count(item->m_keyIndex) && item->m_id != viewState().selectedItem) {
            item->m_pressed = 0;
            update(item->m_rect);
        }
    }
    m_otherSelected.clear();
}

namespace {
// The next (or previous) of a list in reading order, rows top to bottom,
// each left to right, by the rectangle and key index placeOf gives; wraps
// around. The first (or last) where none is current.
template <typename T, typename PlaceOf>
T *stepInReadingOrder(std::vector<T *> order, T *current, bool forward, PlaceOf placeOf)
{
    if (order.empty())
        return nullptr;
    // Compares top, then left, then key index. Caps at top 10, left 50, at top 10, left 0 and at
    // top 40, left 0 come out as second, first, third. Tops are compared exactly, so a cap one
    // pixel lower belongs to a later row.
    std::stable_sort(order.begin(), order.end(), [&placeOf](T *a, T *b) {
        // The pairs are held in named copies because tie() only refers to its arguments, which
        // must live until the comparison is done.
        const auto [p, i] = placeOf(a);
        const auto [q, j] = placeOf(b);
        return std::tie(p.top, p.left, i) < std::tie(q.top, q.left, j);
    });
    // A null current is not in the list, so the same end() test covers both no selection and one
    // that is gone.
    auto at = std::find(order.begin(), order.end(), current);
    if (at == order.end())
        return forward ? order.front() : order.back();
    if (forward)
        return std::next(at) == order.end() ? order.front() : *std::next(at);
    return at == order.begin() ? order.back() : *std::prev(at);
}
} // namespace

void CMorvaView::selectNextKey(bool forward)
{
    if (viewState().designMode)
        return;
    Action action(*this);
    std::vector<CItemW *> order;
    for (const auto &item : m_items)
        order.push_back(item.get());
    // The order goes by the document's outlines, not by the scaled caps, so zooming and its
    // rounding cannot change it.
    const auto outlines = document().outlinesByKeyIndex();
    CItemW *next = stepInReadingOrder(order, selectedItem(), forward, [&outlines](const CItemW *item) {
        auto found = outlines.find(item->m_keyIndex);
        return std::pair{found == outlines.end() ? Rect{} : found->second->m_rect.normalized(), item->m_keyIndex};
    });
    selectItem(next);
}

// Design mode -------------------------------------------------------------

const CRectTr *CMorvaView::selectedOutline() const
{
    if (!viewState().designMode || !m_selectedOutline)
        return nullptr;
    // Looked up at each call, because the key index stays good across edits where a pointer into
    // the list may not.
    return document().outlineWithKeyIndex(*m_selectedOutline);
}

void CMorvaView::highlight(bool)
{
    // Only marks the selected outline for repainting; whether it looks selected is decided in
    // paintDesign(). Hence the pairs of calls around a change of selection: the first covers the
    // old outline, the second the new one.
    if (const CRectTr *selected = selectedOutline())
        update(withHandles(selected->m_rect));
}

QRect CMorvaView::withHandles(const Rect &outline) const
{
    // The handles stick out beyond the outline, so a repaint of the outline's own area would leave
    // pieces of them behind.
    const int reach = resizeHandleReach();
    return toQRect(outline.normalized()).adjusted(-reach, -reach, reach, reach);
}

void CMorvaView::selectOutline(const CRectTr *outline)
{
    highlight(false);
    if (outline)
        m_selectedOutline = outline->m_keyIndex;
    else
        m_selectedOutline.reset();
    highlight(true);
    announceSelectedPart(this);
}

void CMorvaView::pressOutline(const CRectTr *outline)
{
    if (!viewState().designMode || !outline)
        return;
    selectOutline(outline);
    viewsChanged();
}

const CRectTr *CMorvaView::newOutlineAt(const QPoint &point)
{
    highlight(false);
    // The document makes the outline and its key index; selecting it means storing that index
    // between the two highlight() calls.
    const CRectTr *created = document().newOutlineAt(point.x(), point.y());
    m_selectedOutline = created->m_keyIndex;
    highlight(true);
    return created;
}

void CMorvaView::newOutlineCommand()
{
    Action action(*this);
    if (!viewState().designMode)
        return;
    highlight(false);
    const CRectTr *selected = selectedOutline();
    // A key index of -1 tells the document that no outline was selected to go by.
    m_selectedOutline = document().newDefaultOutline(selected ? selected->m_keyIndex : -1)->m_keyIndex;
    highlight(true);
    showNewOutline();
    viewsChanged();
}

void CMorvaView::duplicateSelectedOutlineCommand()
{
    Action action(*this);
    // This test also guarantees that selectedOutline() is not null, which the next call
    // dereferences.
    if (!outlineCommandsEnabled())
        return;
    const CRectTr *copy = document().duplicateOutline(selectedOutline()->m_keyIndex);
    if (!copy)
        return;
    highlight(false);
    m_selectedOutline = copy->m_keyIndex;
    highlight(true);
    showNewOutline();
    viewsChanged();
}

void CMorvaView::showNewOutline()
{
    // The list is announced first, so that a listener knows of the new part before it hears that
    // the part is selected.
    announcePartsChanged(this);
    announceSelectedPart(this);
    // The scroll area learns of the view's new size on its next turn of
    // the event loop; only then can it scroll to an outline below the rest.
    QMetaObject::invokeMethod(this, [this] {
        // Looked up when the call runs, since the selection may have changed in between. A
        // QScrollArea holds its widget inside a viewport, so the area is the parent's parent;
        // elsewhere the cast gives null and nothing scrolls. With the view as context, Qt drops
        // the call if the view is destroyed first.
        const CRectTr *selected = selectedOutline();
        QWidget *viewport = parentWidget();
        auto *area = viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
        if (selected && area) {
            const QRect r = trueRect(*selected);
            // The margins are measured from the centre, so half the size plus 10 brings the whole
            // outline into sight with 10 pixels around it.
            area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 10, r.height() / 2 + 10);
        }
    }, Qt::QueuedConnection);
}

void CMorvaView::selectNextOutline(bool forward)
{
    if (!viewState().designMode)
        return;
    std::vector<const CRectTr *> order;
    // Pointers into the document's list, good for this one step because nothing edits the document
    // before they are used.
    for (const CRectTr &outline : document().outlines())
        order.push_back(&outline);
    if (const CRectTr *next = stepInReadingOrder(order, selectedOutline(), forward, [](const CRectTr *o) {
            return std::pair{o->m_rect.normalized(), o->m_keyIndex};
        })) {
        selectOutline(next);
        viewsChanged();
    }
}

const CRectTr *CMorvaView::hitOutline(const QPoint &point) const
{
    for (const CRectTr &outline : document().outlines()) {
        if (trueRect(outline).contains(point))
            return &outline;
    }
    return nullptr;
}

void CMorvaView::captureKey(int scanCode)
{
    Action action(*this);
    CMorvaDoc &doc = document();
    std::string name = m_app.services().keyNames->keyName(scanCode);
    // A key without a name is still bound, under a single blank, and the user is told so.
    if (name.empty()) {
        name = " ";
        m_app.services().messages->show(messageById(sid::OutlineKeyWithoutName, MessageIcon::None));
    }
    if (const CKeyW *existing = doc.keyOfScanCode(scanCode)) {
        // Pressing a bound key is how its outline is found: it is selected,
        // and the status bar says why nothing was bound.
        if (const StringTable *strings = m_app.services().strings)
            emit statusText(QString::fromLocal8Bit(strings->format(sid::KeyAlreadyHasOutline, {name})));
        if (const CRectTr *outline = doc.outlineWithKeyIndex(existing->m_keyIndex))
            selectOutline(outline);
        viewsChanged();
        return;
    }
    const CRectTr *selected = selectedOutline();
    // A selected outline is taken only while it has no key; one already assigned is never bound
    // again here. Next comes the first unbound outline, and last a new one.
    const CRectTr *target = selected && !selected->m_assigned ? selected : nullptr;
    if (!target)
        target = doc.firstUnboundOutline();
    if (target) {
        selectOutline(target);
    } else {
        QPoint at = mapFromGlobal(QCursor::pos());
        // A new outline appears under the mouse pointer, or at the top left corner when the
        // pointer is outside the view.
        target = newOutlineAt(rect().contains(at) ? at : QPoint(0, 0));
    }
    doc.bindKeyToOutline(target->m_keyIndex, scanCode, name);
    highlight(true);
    viewsChanged();
}

void CMorvaView::moveSelectedOutline(int virtualKey, bool allowOverlap)
{
    Action action(*this);
    const CRectTr *selected = selectedOutline();
    if (!selected)
        return;
    CMorvaDoc &doc = document();
    // Arrow moves keep one grid step away from the edge of the area.
    const Rect c = doc.outlineArea();
    // A copy, moved by both edges so that the size stays the same. The document is changed only by
    // moveOutline() below.
    Rect r = selected->m_rect;
    // Set by the case that runs. The comparisons are strict: with a step of 10 and an area
    // starting at 0, an outline at left 20 moves to 10, but from 10 it stays, because 0 < 0 is
    // false.
    bool inside = false;
    switch (virtualKey) {
    case VkLeft: if ((inside = c.left < r.left - doc.gridStepX())) { r.left -= doc.gridStepX(); r.right -= doc.gridStepX(); } break;
    case VkUp: if ((inside = c.top < r.top - doc.gridStepY())) { r.top -= doc.gridStepY(); r.bottom -= doc.gridStepY(); } break;
    case VkRight: if ((inside = r.right + doc.gridStepX() < c.right)) { r.left += doc.gridStepX(); r.right += doc.gridStepX(); } break;
    case VkDown: if ((inside = r.bottom + doc.gridStepY() < c.bottom)) { r.top += doc.gridStepY(); r.bottom += doc.gridStepY(); } break;
    default: return;
    }
    if (!inside) {
        sayRefused(CMorvaDoc::OutlineEdit::OutOfArea);
        return;
    }
    // Marks the old place and so has to come before the move; highlight() afterwards marks the new
    // one.
    update(trueRect(*selected));
    // A moved outline is a changed layout, as a drag is; moves one after
    // the other are one step to undo.
    const CMorvaDoc::OutlineEdit result = doc.moveOutline(selected->m_keyIndex, r, true, allowOverlap);
    sayRefused(result);
    highlight(true);
    announceSelectedPart(this);
    viewsChanged();
}

void CMorvaView::resizeSelectedOutline(int virtualKey, bool allowOverlap)
{
    Action action(*this);
    const CRectTr *selected = selectedOutline();
    if (!selected)
        return;
    CMorvaDoc &doc = document();
    // Only the right and bottom edges move: Left and Up make the outline one step smaller, Right
    // and Down one step larger, and the top left corner stays. Normalizing first makes sure that
    // these are the outer edges.
    Rect r = selected->m_rect.normalized();
    switch (virtualKey) {
    case VkLeft: r.right -= doc.gridStepX(); break;
    case VkRight: r.right += doc.gridStepX(); break;
    case VkUp: r.bottom -= doc.gridStepY(); break;
    case VkDown: r.bottom += doc.gridStepY(); break;
    default: return;
    }
    // Kept as a copy, because after the edit the outline is looked up again and shows its new
    // size.
    const QRect before = trueRect(*selected);
    const CMorvaDoc::OutlineEdit result = doc.resizeOutline(selected->m_keyIndex, r, true, allowOverlap);
    sayRefused(result);
    if (const CRectTr *resized = selectedOutline())
        update(before.united(trueRect(*resized)));
    announceSelectedPart(this);
    viewsChanged();
}

void CMorvaView::sayRefused(CMorvaDoc::OutlineEdit result)
{
    // A refusal says why; an edit made clears what an earlier one said.
    if (result != CMorvaDoc::OutlineEdit::NoOutline)
        emit statusText(outlineRefusalText(m_app, result));
}

bool CMorvaView::layoutKey(const QKeyEvent &event)
{
    // The keypad modifier is masked out, so that Delete and the arrows of the keypad count as
    // pressed without modifiers.
    const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Shift turns a move into a resize; Ctrl lets the result lie over a neighbour, as it does at a
    // mouse drop.
    const bool shift = mods & Qt::ShiftModifier, allowOverlap = mods & Qt::ControlModifier;
    int virtualKey = 0;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (allowOverlap) // Ctrl+Tab leaves the view
            return false;
        // Backwards can arrive as Backtab or as Tab with Shift held; both give false here.
        selectNextOutline(event.key() == Qt::Key_Tab && !shift);
        return true;
    case Qt::Key_Delete:
        if (mods)
            return false;
        deleteSelectedOutlineCommand();
        return true;
    case Qt::Key_Left: virtualKey = VkLeft; break;
    case Qt::Key_Up: virtualKey = VkUp; break;
    case Qt::Key_Right: virtualKey = VkRight; break;
    case Qt::Key_Down: virtualKey = VkDown; break;
    // The key is then handled by the rest of keyPressEvent() as if arrow-move were off.
    default: return false;
    }
    if (shift)
        resizeSelectedOutline(virtualKey, allowOverlap);
    else
        moveSelectedOutline(virtualKey, allowOverlap);
    return true;
}

bool CMorvaView::deleteOutline(const CRectTr *outline)
{
    Action action(*this);
    CMorvaDoc &doc = document();
    const CKeyW *bound = doc.keyWithKeyIndex(outline->m_keyIndex);
    MessageRequest ask = bound ? messageById(sid::DeleteOutlineOfKey, MessageIcon::Question, {bound->m_keyName}, MessageButtons::YesNo)
                               : messageById(sid::DeleteEmptyOutline, MessageIcon::Question, {}, MessageButtons::YesNo);
    // Nothing is changed before the question is answered, and No leaves both the outline and the
    // selection alone.
    if (m_app.services().messages->show(ask) == MessageAnswer::No || doc.outlines().empty())
        return false;
    // Both repaints are asked for while the outline still exists; after deleteOutline() the
    // pointer must not be used.
    update(trueRect(*outline));
    highlight(false);
    doc.deleteOutline(outline->m_keyIndex);
    m_selectedOutline.reset();
    if (!doc.outlines().empty()) {
        // The last outline of the list takes over the selection, so repeated deleting works
        // backwards through the list until it is empty.
        m_selectedOutline = doc.outlines().back().m_keyIndex;
        highlight(true);
    }
    viewsChanged();
    return true;
}

void CMorvaView::deleteSelectedOutlineCommand()
{
    if (outlineCommandsEnabled())
        deleteOutline(selectedOutline());
}

void CMorvaView::toggleArrowMove()
{
    if (viewState().designMode)
        viewState().arrowMove = !viewState().arrowMove;
}

bool CMorvaView::outlineCommandsEnabled() const
{
    // Commands rely on this to be sure that selectedOutline() can be dereferenced.
    return viewState().designMode && !document().outlines().empty() && selectedOutline();
}

// Events ------------------------------------------------------------------

void CMorvaView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (viewState().designMode)
        paintDesign(painter, event->rect());
    else
        paintMapping(painter, event->rect());
}

void CMorvaView::paintMapping(QPainter &painter, const QRect &area)
{
    // The painter draws into the window's back buffer (Qt's backing store),
    // which reaches the screen in one copy when the paint is done; a second
    // buffer of our own would only double the memory and the copying.
    painter.fillRect(area, m_background);
    const KeyFaceColours colours = keyFaceColours();
    const CapOptions options = capOptions();
    KeyFaceKit kit;
    for (const auto &item : m_items) {
        // Caps outside the area are skipped altogether, so a face is not even rendered until its
        // cap is first exposed.
        if (!item->m_rect.intersects(area))
            continue;
        const CKeyW *key = keyOfItem(item.get());
        KeyFaceContent content;
        if (key)
            content = keyFaceContent(*key, options, m_capWords);
        else
            content.text = item->text();
        item->drawInto(painter, colours, content, kit);
        // The mark is drawn over the finished face rather than into it, so marking and unmarking
        // never cause a face to be rendered again.
        if (m_markedKeys.count(item->m_scanCode)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
            painter.setBrush(Qt::NoBrush);
            // A pen of 3 pixels reaches 1.5 to each side of its line, so the inset of 1.5 keeps
            // the frame inside the cap, where repainting the cap also covers it.
            painter.drawRoundedRect(QRectF(item->m_rect).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
            painter.restore();
        }
    }
}

void CMorvaView::setMarkedKeys(const std::set<int> &scanCodes)
{
    m_markedKeys = scanCodes;
    update();
}

void CMorvaView::setShowsLegends(bool show)
{
    m_showsLegends = show;
    update();
}

bool CMorvaView::labelsOnCaps() const { return viewState().labelsOnCaps; }

void CMorvaView::setLabelsOnCaps(bool labels)
{
    viewState().labelsOnCaps = labels;
    update();
    // The caps' names follow what they show.
    announcePartsChanged(this);
}

void CMorvaView::setShownLayer(int layer)
{
    // Kept within the four columns: 0 becomes 1, and 9 becomes 4.
    m_shownLayer = std::clamp(layer, 1, 4);
    update();
}

int CMorvaView::layer() const
{
    // Held keys take precedence over the chosen layer, which returns when the last of them is let
    // go.
    if (m_heldShifts.empty() && m_heldAltGrs.empty())
        return m_shownLayer;
    // Shift alone gives 2, the third-level key alone gives 3, and both together give 4.
    return 1 + (m_heldShifts.empty() ? 0 : 1) + (m_heldAltGrs.empty() ? 0 : 2);
}

void CMorvaView::followLayerKey(int scanCode, bool down)
{
    if (viewState().designMode)
        return;
    const CKeyW *key = document().keyOfScanCode(scanCode);
    // The conditional makes a copy, whose life the reference extends to the end of the function.
    const std::string &keysym = key ? key->m_binding.m_keysymName[0] : std::string();
    // The key is judged by its first keysym in the document, so a key bound to Shift_L counts
    // whatever is printed on it. Sets of scan codes, not flags: with both Shifts held, letting one
    // go must not end the layer.
    std::set<int> *held = keysym == "Shift_L" || keysym == "Shift_R"              ? &m_heldShifts
                          : keysym == "Mode_switch" || keysym == "ISO_Level3_Shift" ? &m_heldAltGrs
                                                                                    : nullptr;
    if (!held)
        return;
    const int before = layer();
    if (down)
        held->insert(scanCode);
    else
        held->erase(scanCode);
    if (layer() != before)
        update();
}

void CMorvaView::focusOutEvent(QFocusEvent *event)
{
    // Keys let go elsewhere never reach the view.
    if (!m_heldShifts.empty() || !m_heldAltGrs.empty()) {
        // Without this the caps would stay on the shifted layer after a switch to another window
        // with Shift held.
        m_heldShifts.clear();
        m_heldAltGrs.clear();
        update();
    }
    QWidget::focusOutEvent(event);
}

CapOptions CMorvaView::capOptions() const
{
    CapOptions options;
    options.layer = layer();
    options.labels = labelsOnCaps();
    options.legends = m_showsLegends;
    return options;
}

QString CMorvaView::capNameOf(const CItemW *item) const
{
    if (!item)
        return QString();
    const CKeyW *key = keyOfItem(item);
    return key ? capName(*key, labelsOnCaps(), m_capWords) : item->text();
}

void CMorvaView::paintDesign(QPainter &painter, const QRect &area)
{
    painter.fillRect(area, palette().color(QPalette::Base));
    // Document coordinates are view coordinates in this mode, which is why the mouse code can
    // compare points with outlines directly.
    drawGrid(painter, width(), height(), document().gridStepX(), document().gridStepY());
    for (const auto &outline : document().outlines()) {
        const bool selected = m_selectedOutline && outline.m_keyIndex == *m_selectedOutline;
        if (selected && m_dragging) {
            // Drawn where the drag has it; the drop moves it in the document.
            CRectTr dragged(m_dragRect, outline.m_nStyle);
            dragged.m_caption = outline.m_caption;
            drawOutline(painter, dragged, true);
        } else if (trueRect(outline).intersects(area)) {
            drawOutline(painter, outline, selected);
        }
    }
    // The handles over every outline, where a neighbour would cover them.
    if (const CRectTr *selected = selectedOutline())
        drawResizeHandles(painter, m_dragging ? m_dragRect : selected->m_rect, palette());
}

bool CMorvaView::storeBindingIntoSelectedKey(const CXsym &binding)
{
    Action action(*this);
    CItemW *item = selectedItem();
    if (!item || !document().setKeyBinding(item->m_scanCode, binding))
        return false;
    // A repaint is enough: drawInto() sees that the content differs from what the faces show and
    // renders them anew.
    update(item->m_rect);
    viewsChanged();
    return true;
}

void CMorvaView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (viewState().designMode || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    for (const auto &item : m_items) {
        if (item->m_rect.contains(at)) {
            // Selected before the signal is sent, so that whoever receives it finds the key that
            // was clicked.
            selectItemAt(at);
            emit keyDoubleClicked();
            return;
        }
    }
}

void CMorvaView::mousePressEvent(QMouseEvent *event)
{
    Action action(*this);
    // A modifier held across a click or a drag (Ctrl for an overlapping
    // drop) was held for the mouse, not pressed alone.
    m_pendingModifier = -1;
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    if (!viewState().designMode) {
        // Ctrl+click adds a key to the selection, or takes it out.
        const CItemW *hit = itemAt(at);
        // Ctrl+click passes the opposite of the present state, which makes it a toggle. On empty
        // space neither branch changes the selection.
        if (event->button() == Qt::LeftButton && hit && (event->modifiers() & Qt::ControlModifier))
            addToSelection(hit->m_scanCode, !isSelected(hit));
        else if (event->button() == Qt::LeftButton)
            selectItemAt(at);
        QWidget::mousePressEvent(event);
        return;
    }
    const CRectTr *hit = hitOutline(at);
    // The right button makes an outline on empty space and, after a question, deletes the one it
    // hits; hit must not be used after that.
    if (event->button() == Qt::RightButton) {
        if (!hit)
            newOutlineAt(at);
        else
            deleteOutline(hit);
        viewsChanged();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A handle of the selected outline resizes it; inside, a drag moves it.
    if (const CRectTr *selected = selectedOutline()) {
        // Tested before the hit itself counts, since a handle may lie outside its outline or over
        // a neighbour.
        if (const auto handle = resizeHandleAt(selected->m_rect, at)) {
            m_resizeHandle = handle;
            m_dragging = true;
            m_dragStart = at;
            m_dragOrigin = m_dragRect = selected->m_rect;
            setCursor(resizeHandleCursor(*handle));
            return;
        }
    }
    if (!hit)
        return;
    selectOutline(hit);
    // A press alone already starts a drag. If the button comes up with m_dragRect still equal to
    // m_dragOrigin, it was just a click.
    m_dragging = true;
    m_dragStart = at;
    m_dragOrigin = hit->m_rect;
    m_dragRect = hit->m_rect;
    viewsChanged();
}

void CMorvaView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_dragging && selectedOutline()) {
        // The area of the last preview, taken before m_dragRect changes; united with the new area
        // it clears the old drawing.
        const QRect before = withHandles(m_dragRect);
        // Measured from the press, not from the last move, so errors cannot add up. An outline
        // {10, 10, 40, 40} pressed at (20, 20) and dragged to (35, 22) is shown at {25, 12, 55,
        // 42}.
        const QPoint delta = at - m_dragStart;
        Rect r = m_dragOrigin;
        if (m_resizeHandle) {
            // The preview shows the outline as the drop will leave it.
            CMorvaDoc &doc = document();
            m_dragRect = resizedByHandle(r, *m_resizeHandle, delta, doc.gridStepX(), doc.gridStepY(), doc.outlineArea());
            update(before.united(withHandles(m_dragRect)));
            return; // the cursor stays the handle's
        }
        m_dragRect = {r.left + delta.x(), r.top + delta.y(), r.right + delta.x(), r.bottom + delta.y()};
        update(before.united(withHandles(m_dragRect)));
    }
    updateCursor(at);
}

void CMorvaView::mouseReleaseEvent(QMouseEvent *event)
{
    Action action(*this);
    m_pendingModifier = -1;
    // Another button let go during a drag does not end it.
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    if (m_resizeHandle) {
        finishResize(event->modifiers() & Qt::ControlModifier);
        updateCursor(event->position().toPoint());
        return;
    }
    // Cleared before the edit, so that the next paint takes the outline from the document again.
    m_dragging = false;
    const CRectTr *selected = selectedOutline();
    const QRect dragged = withHandles(m_dragRect);
    // A click without movement, or a selection gone in the meantime, leaves the document untouched
    // and only clears the preview.
    if (!selected || m_dragRect == m_dragOrigin) {
        update(dragged);
        return;
    }
    // Dropped on another outline the outline stays where it was, unless
    // Ctrl is held at the drop.
    sayRefused(document().moveOutline(selected->m_keyIndex, m_dragRect, false, event->modifiers() & Qt::ControlModifier));
    // Three places need repainting: the preview, where the outline is now and where it came from.
    // After a refused drop the last two are the same.
    if (const CRectTr *moved = selectedOutline())
        update(dragged.united(withHandles(moved->m_rect)).united(withHandles(m_dragOrigin)));
    viewsChanged();
}

// The drop of a handle: one resize of the document, or the outline back
// where it was and the reason in the status bar.
void CMorvaView::finishResize(bool allowOverlap)
{
    m_dragging = false;
    m_resizeHandle.reset();
    // Covers the outline whether the document takes the new size or keeps the old one.
    const QRect preview = withHandles(m_dragRect).united(withHandles(m_dragOrigin));
    const CRectTr *selected = selectedOutline();
    if (!selected || m_dragRect == m_dragOrigin) {
        update(preview);
        return;
    }
    const CMorvaDoc::OutlineEdit result = document().resizeOutline(selected->m_keyIndex, m_dragRect, false, allowOverlap);
    update(preview);
    sayRefused(result);
    if (result == CMorvaDoc::OutlineEdit::Done)
        viewsChanged();
}

void CMorvaView::updateCursor(const QPoint &at)
{
    // Null in mapping mode, which then ends in unsetCursor(). The handles are tested before the
    // body, because they overlap its edge.
    const CRectTr *selected = selectedOutline();
    if (selected && !document().outlines().empty()) {
        if (const auto handle = resizeHandleAt(selected->m_rect, at)) {
            setCursor(resizeHandleCursor(*handle));
            return;
        }
    }
    if (!document().outlines().empty() && selected && trueRect(*selected).contains(at)) {
        QImage move = xpmImage(m_app.m_resources.resource("cursor149.xpm"));
        if (!move.isNull())
            setCursor(QCursor(QPixmap::fromImage(move), 15, 15));
        else
            setCursor(Qt::SizeAllCursor);
    } else {
        unsetCursor();
    }
}

void CMorvaView::keyPressEvent(QKeyEvent *event)
{
    // With arrow-move on no key binds: the arrows, Tab and Delete edit the
    // layout instead.
    if (viewState().designMode && viewState().arrowMove && layoutKey(*event)) {
        m_pendingModifier = -1;
        event->accept();
        return;
    }
    const FrameKey role = frameKeyOf(*event);
    KeyMessage message = keyMessageFromEvent(*event);
    // Done before the modifier branch below, which returns early: the keys that change the layer
    // are mostly modifiers themselves.
    if (message.valid && !event->isAutoRepeat())
        followLayerKey(message.scanCode, true);
    // m_pendingModifier is -1 for none, the scan code of a single modifier held alone, or -2 once
    // a second one joins it. Ctrl followed by Shift therefore selects neither when they are let
    // go.
    if (isModifierKey(event->key())) {
        // Alone a modifier selects its cap (in design mode: is the key to
        // bind) when it is released; held for a shortcut (Ctrl+K, Ctrl+D)
        // it leaves the selection to the shortcut.
        if (message.valid)
            m_pendingModifier = m_pendingModifier == -1 ? message.scanCode : -2;
        event->accept();
        return;
    }
    // Any other key shows that the modifier was held for a combination.
    m_pendingModifier = -1;
    // In design mode a combination with Ctrl or Alt (and F1) is the
    // window's, not a key to bind.
    const bool windowsOnly = role == FrameKey::Shortcut && viewState().designMode;
    // In mapping mode the keys that open the menus or leave the view (F10,
    // Ctrl+Tab) select nothing: the next command acts on the key selected
    // before. In design mode they are keys to bind, as every key is.
    const bool framesOwn = !viewState().designMode && role != FrameKey::None && role != FrameKey::Shortcut;
    // The second argument keeps handleKey() quiet about a missing scan code when the key also has
    // a role for the window.
    if (!windowsOnly && !framesOwn)
        handleKey(message, role != FrameKey::None || isModifierKey(event->key()));
    // Comes after handleKey(), so in design mode the key that opens the menu is first handled like
    // any other and then acts.
    switch (role) {
    case FrameKey::LeaveForward:
    case FrameKey::LeaveBackward:
        focusNextPrevChild(role == FrameKey::LeaveForward);
        break;
    case FrameKey::Menu:
        emit menuKeyPressed();
        break;
    case FrameKey::Shortcut:
        // No shortcut took it: a command that is off says why.
        if (offShortcut)
            offShortcut(*event);
        break;
    case FrameKey::None:
        break;
    }
    event->accept();
}

void CMorvaView::keyReleaseEvent(QKeyEvent *event)
{
    // Uses the raw scan code because keyMessageFromEvent() gives no message for an ordinary
    // release. The mask matches that of KeyMessage::scanCode, so the code is the one inserted at
    // the press.
    if (!event->isAutoRepeat())
        followLayerKey(scanCodeFromXKeycode(event->nativeScanCode()) & 0x1FF, false);
    if (isModifierKey(event->key()) && !event->isAutoRepeat()) {
        const int pending = m_pendingModifier;
        m_pendingModifier = -1;
        // Only a scan code from 0 up means that the modifier was pressed alone; -1 and -2 select
        // nothing.
        if (pending >= 0) {
            KeyMessage alone;
            alone.scanCode = pending;
            alone.valid = true;
            // A modifier bound already is said in the status bar, as
            // while it was pressed.
            handleKey(alone, true);
        }
        event->accept();
        return;
    }
    // In practice this is Print Screen, whose message comes with its release.
    KeyMessage m = keyMessageFromEvent(*event);
    if (m.valid)
        handleKey(m);
    event->accept();
}

bool CMorvaView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A cap tells what the desktop calls its key and what each column
        // holds: a dead key by its keysym's name.
        auto *help = static_cast<QHelpEvent *>(event);
        // In design mode the item is null, keyOfItem() passes that on, and any tooltip still
        // showing is hidden.
        const CItemW *item = viewState().designMode ? nullptr : itemAt(help->pos());
        const CKeyW *key = keyOfItem(item);
        if (key)
            QToolTip::showText(help->globalPos(), capToolTip(m_app.services().strings, *key, labelsOnCaps(), m_capWords),
                               this, item->m_rect);
        else
            QToolTip::hideText();
        return true;
    }
    // Every key is a key of the keyboard here: Tab, Alt and F10 included.
    // Only the combinations of frameKeyOf() go on to the window's shortcuts
    // and menus (F10 in mapping mode without selecting its cap).
    if (event->type() == QEvent::ShortcutOverride) {
        if (frameKeyOf(*static_cast<QKeyEvent *>(event)) != FrameKey::Shortcut) {
            // Accepting the override makes Qt send the key to the view as an ordinary key press,
            // without trying the window's shortcuts first.
            event->accept();
            return true;
        }
        m_pendingModifier = -1; // the modifier is held for a combination
        // The window's shortcut or menu takes the key; the cap of its
        // key stays as it is (Ctrl+K opens the keysym dialog on the key
        // selected before).
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // QWidget::event() would use these two to move the focus before keyPressEvent() ever saw
        // them.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace morva
