#include "morva_view.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/keyboard/keyboard_accessible.h"
#include "view/keyboard/view_state.h"
#include "view/keyboard/view_keys.h"
#include "view/keyboard/outline_painter.h"
#include "view/widgets/xpm_image.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace morva {

QRect trueRect(const CRectTr &outline) { return toQRect(outline.m_rect.normalized()).adjusted(-1, -1, 1, 1); }

CMorvaView::CMorvaView(CMorvaApp &app, QWidget *parent) : QWidget(parent), m_app(app)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    installKeyboardAccessibility();
    setAccessibleName(QString::fromLocal8Bit(app.text(sid::KeyboardAreaName)));
    readColours();
}

CMorvaView::~CMorvaView() = default;

CMorvaDoc &CMorvaView::document() const { return *m_app.document(); }

void CMorvaView::readColours()
{
    const QPalette &pal = QApplication::palette();
    m_background = pal.color(QPalette::Mid);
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
        m_selectedOutline = doc.m_outlines.empty() ? nullptr : doc.m_outlines.front().get();
        onUpdate();
        return;
    }
    toMappingMode();
}

void CMorvaView::onUpdate(const QRect *area)
{
    if (viewState().designMode && m_selectedOutline && !area)
        update(trueRect(*m_selectedOutline));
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
    m_selectedOutline = nullptr;
    buildKeyItems();
    viewState().selectedItem = -1;
    viewState().previousItem = -1;
    announcePartsChanged(this);
    emit documentUpdated();
}

void CMorvaView::toDesignMode()
{
    update();
    viewState().arrowMove = false;
    viewState().designMode = true;
    destroyKeyItems();
    CMorvaDoc &doc = document();
    doc.claimOutlineKeyIndices();
    m_selectedOutline = nullptr;
    for (const auto &outline : doc.m_outlines) {
        if (!m_selectedOutline && outline->m_selected)
            m_selectedOutline = outline.get();
    }
    announcePartsChanged(this);
    emit documentUpdated();
}

// Key items ---------------------------------------------------------------

void CMorvaView::buildKeyItems()
{
    destroyKeyItems();
    CMorvaDoc &doc = document();
    if (doc.m_keys.empty() || doc.m_outlines.empty())
        return;
    int id = 0;
    const auto outlines = doc.outlinesByKeyIndex();
    for (const auto &key : doc.m_keys) {
        // A key without an outline of its own has no place on the picture.
        auto found = outlines.find(key->m_keyIndex);
        if (found == outlines.end())
            continue;
        CRectTr *outline = found->second;
        QRect rect = toQRect(outline->m_rect.normalized());
        m_items.push_back(std::make_unique<CItemW>(id++, key->m_keyIndex, key->m_scanCode, key->m_keyName,
                                                   key->m_keyLabel, rect));
        doc.includeInBounds(outline->m_rect.normalized());
    }
}

void CMorvaView::destroyKeyItems()
{
    m_items.clear();
}

CItemW *CMorvaView::itemOfId(int id) const
{
    for (const auto &item : m_items) {
        if (item->m_id == id)
            return item.get();
    }
    return nullptr;
}

CItemW *CMorvaView::selectedItem() const
{
    return viewState().designMode ? nullptr : itemOfId(viewState().selectedItem);
}

CKeyW *CMorvaView::keyOfItem(const CItemW *item) const
{
    return item ? document().keyWithKeyIndex(item->m_keyIndex) : nullptr;
}

void CMorvaView::releasePreviousItem()
{
    ViewState &state = viewState();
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
                state.selectedItem = item->m_id;
                item->m_pressed = 1;
                update(item->m_rect);
                emit documentUpdated();
                emit keySelected();
                announceSelectedPart(this);
            }
            releasePreviousItem();
        }
        return;
    }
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
    captureKey(message.scanCode, quiet);
}

void CMorvaView::selectItemAt(const QPoint &point)
{
    for (const auto &item : m_items) {
        if (item->m_rect.contains(point)) {
            viewState().selectedItem = item->m_id;
            item->m_pressed = 1;
            update(item->m_rect);
            releasePreviousItem();
            emit documentUpdated();
            emit keySelected();
            announceSelectedPart(this);
            return;
        }
    }
}

// Design mode -------------------------------------------------------------

void CMorvaView::highlight(bool on)
{
    if (CRectTr::liveCount() == 0 || !m_selectedOutline)
        return;
    m_selectedOutline->m_selected = on ? 1 : 0;
    update(trueRect(*m_selectedOutline));
}

void CMorvaView::selectOutline(CRectTr *outline)
{
    highlight(false);
    m_selectedOutline = outline;
    highlight(true);
    announceSelectedPart(this);
}

void CMorvaView::pressOutline(CRectTr *outline)
{
    if (!viewState().designMode || !outline)
        return;
    selectOutline(outline);
    emit documentUpdated();
}

CRectTr *CMorvaView::newOutlineAt(const QPoint &point)
{
    highlight(false);
    m_selectedOutline = document().newOutlineAt(point.x(), point.y());
    highlight(true);
    return m_selectedOutline;
}

void CMorvaView::newOutlineCommand()
{
    if (!viewState().designMode)
        return;
    highlight(false);
    m_selectedOutline = document().newDefaultOutline();
    highlight(true);
    emit documentUpdated();
}

CRectTr *CMorvaView::hitOutline(const QPoint &point) const
{
    for (const auto &outline : document().m_outlines) {
        if (trueRect(*outline).contains(point))
            return outline.get();
    }
    return nullptr;
}

void CMorvaView::captureKey(int scanCode, bool quiet)
{
    CMorvaDoc &doc = document();
    std::string name = m_app.services().keyNames->keyName(scanCode);
    if (name.empty()) {
        name = " ";
        m_app.services().messages->show(messageById(sid::OutlineKeyWithoutName, MessageIcon::None));
    }
    if (CKeyW *existing = doc.keyOfScanCode(scanCode)) {
        if (quiet) {
            const StringTable *strings = m_app.services().strings;
            if (strings)
                emit statusText(QString::fromLocal8Bit(strings->format(sid::KeyAlreadyHasOutline, {name})));
        } else {
            m_app.services().messages->show(messageById(sid::KeyAlreadyHasOutline, MessageIcon::Error, {name}));
        }
        if (CRectTr *outline = doc.outlineWithKeyIndex(existing->m_keyIndex))
            selectOutline(outline);
        emit documentUpdated();
        return;
    }
    CRectTr *target = m_selectedOutline && !m_selectedOutline->m_assigned ? m_selectedOutline : nullptr;
    if (!target)
        target = doc.firstUnboundOutline();
    if (target) {
        selectOutline(target);
    } else {
        QPoint at = mapFromGlobal(QCursor::pos());
        target = newOutlineAt(rect().contains(at) ? at : QPoint(0, 0));
    }
    doc.bindKeyToOutline(*target, scanCode, name);
    highlight(true);
    emit documentUpdated();
}

void CMorvaView::moveSelectedOutline(int virtualKey)
{
    if (!m_selectedOutline)
        return;
    CMorvaDoc &doc = document();
    const QRect c = rect();
    Rect r = m_selectedOutline->m_rect;
    switch (virtualKey) {
    case VkLeft: if (c.left() < r.left - doc.m_gx) { r.left -= doc.m_gx; r.right -= doc.m_gx; } break;
    case VkUp: if (c.top() < r.top - doc.m_gy) { r.top -= doc.m_gy; r.bottom -= doc.m_gy; } break;
    case VkRight: if (r.right + doc.m_gx < c.left() + c.width()) { r.left += doc.m_gx; r.right += doc.m_gx; } break;
    case VkDown: if (r.bottom + doc.m_gy < c.top() + c.height()) { r.top += doc.m_gy; r.bottom += doc.m_gy; } break;
    default: return;
    }
    if (r == m_selectedOutline->m_rect)
        return;
    highlight(false);
    // A moved outline is a changed layout, as a drag is.
    doc.moveOutline(*m_selectedOutline, r);
    highlight(true);
    emit documentUpdated();
}

bool CMorvaView::deleteOutline(CRectTr *outline)
{
    CMorvaDoc &doc = document();
    CKeyW *bound = doc.keyWithKeyIndex(outline->m_keyIndex);
    MessageRequest ask = bound ? messageById(sid::DeleteOutlineOfKey, MessageIcon::Question, {bound->m_keyName}, MessageButtons::YesNo)
                               : messageById(sid::DeleteEmptyOutline, MessageIcon::Question, {}, MessageButtons::YesNo);
    if (m_app.services().messages->show(ask) == MessageAnswer::No || CRectTr::liveCount() == 0)
        return false;
    update(trueRect(*outline));
    highlight(false);
    doc.deleteOutline(outline);
    m_selectedOutline = nullptr;
    if (!doc.m_outlines.empty()) {
        m_selectedOutline = doc.m_outlines.back().get();
        highlight(true);
    }
    emit documentUpdated();
    return true;
}

void CMorvaView::deleteSelectedOutlineCommand()
{
    if (outlineCommandsEnabled())
        deleteOutline(m_selectedOutline);
}

void CMorvaView::toggleArrowMove()
{
    if (viewState().designMode)
        viewState().arrowMove = !viewState().arrowMove;
}

bool CMorvaView::outlineCommandsEnabled() const
{
    return viewState().designMode && CRectTr::liveCount() != 0 && m_selectedOutline;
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
    for (const auto &item : m_items) {
        if (!item->m_rect.intersects(area))
            continue;
        const CKeyW *key = m_showsLegends ? keyOfItem(item.get()) : nullptr;
        const KeyLegends legends = key ? keyLegends(key->m_binding) : KeyLegends();
        item->drawInto(painter, colours, key ? &legends : nullptr);
        if (m_markedKeys.count(item->m_scanCode)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
            painter.setBrush(Qt::NoBrush);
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

void CMorvaView::paintDesign(QPainter &painter, const QRect &area)
{
    painter.fillRect(area, palette().color(QPalette::Base));
    drawGrid(painter, width(), height(), document().m_gx, document().m_gy);
    for (const auto &outline : document().m_outlines) {
        if (trueRect(*outline).intersects(area))
            drawOutline(painter, *outline);
    }
}

bool CMorvaView::storeBindingIntoSelectedKey(const CXsym &binding)
{
    CItemW *item = selectedItem();
    CKeyW *key = keyOfItem(item);
    if (!key)
        return false;
    document().setKeyBinding(*key, binding);
    update(item->m_rect);
    emit documentUpdated();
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
            selectItemAt(at);
            emit keyDoubleClicked();
            return;
        }
    }
}

void CMorvaView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    if (!viewState().designMode) {
        if (event->button() == Qt::LeftButton)
            selectItemAt(at);
        QWidget::mousePressEvent(event);
        return;
    }
    CRectTr *hit = hitOutline(at);
    if (event->button() == Qt::RightButton) {
        if (!hit)
            newOutlineAt(at);
        else
            deleteOutline(hit);
        emit documentUpdated();
        return;
    }
    if (event->button() != Qt::LeftButton || !hit)
        return;
    selectOutline(hit);
    m_dragging = true;
    m_dragStart = at;
    m_dragOrigin = hit->m_rect;
    emit documentUpdated();
}

void CMorvaView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_dragging && m_selectedOutline) {
        QRect before = trueRect(*m_selectedOutline);
        const QPoint delta = at - m_dragStart;
        Rect r = m_dragOrigin;
        m_selectedOutline->m_rect = {r.left + delta.x(), r.top + delta.y(), r.right + delta.x(), r.bottom + delta.y()};
        update(before.united(trueRect(*m_selectedOutline)));
    }
    updateCursor(at);
}

void CMorvaView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    if (!m_selectedOutline || m_selectedOutline->m_rect == m_dragOrigin)
        return;
    CMorvaDoc &doc = document();
    QRect before = trueRect(*m_selectedOutline);
    doc.moveOutline(*m_selectedOutline, m_selectedOutline->m_rect);
    update(before.united(trueRect(*m_selectedOutline)).united(toQRect(m_dragOrigin).adjusted(-1, -1, 1, 1)));
    emit documentUpdated();
}

void CMorvaView::updateCursor(const QPoint &at)
{
    if (viewState().designMode && CRectTr::liveCount() && m_selectedOutline && trueRect(*m_selectedOutline).contains(at)) {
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
    const FrameKey role = frameKeyOf(*event);
    KeyMessage message = keyMessageFromEvent(*event);
    if (!viewState().designMode && isModifierKey(event->key())) {
        // Alone a modifier selects its cap when it is released; held for a
        // shortcut (Ctrl+K) it leaves the selection to the shortcut.
        if (message.valid)
            m_pendingModifier = m_pendingModifier == -1 ? message.scanCode : -2;
        event->accept();
        return;
    }
    m_pendingModifier = -1;
    // In design mode a combination with Ctrl or Alt (and F1) is the
    // window's, not a key to bind.
    const bool windowsOnly = role == FrameKey::Shortcut && viewState().designMode;
    if (!windowsOnly)
        handleKey(message, role != FrameKey::None || isModifierKey(event->key()));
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
    if (isModifierKey(event->key()) && !event->isAutoRepeat()) {
        const int pending = m_pendingModifier;
        m_pendingModifier = -1;
        if (pending >= 0 && !viewState().designMode) {
            KeyMessage alone;
            alone.scanCode = pending;
            alone.valid = true;
            handleKey(alone);
        }
        event->accept();
        return;
    }
    KeyMessage m = keyMessageFromEvent(*event);
    if (m.valid)
        handleKey(m);
    event->accept();
}

bool CMorvaView::event(QEvent *event)
{
    // Every key is a key of the keyboard here: Tab, Alt and F10 included.
    // Only the combinations of frameKeyOf() go on to the window's shortcuts
    // and menus, after their press has selected its cap.
    if (event->type() == QEvent::ShortcutOverride) {
        if (frameKeyOf(*static_cast<QKeyEvent *>(event)) != FrameKey::Shortcut) {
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
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace morva
