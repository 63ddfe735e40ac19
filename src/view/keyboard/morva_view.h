#pragma once
// The keyboard view: key caps in mapping mode, outlines on the grid in design
// mode; selection, key input and the layout editing of design mode.
#include "document/morva_doc.h"
#include "picture/key_cap_content.h"
#include "view/keyboard/key_item.h"
#include "view/keyboard/key_message.h"
#include "view/keyboard/resize_handles.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <set>
#include <memory>
#include <optional>
#include <vector>

namespace morva {

class CMorvaApp;

class CMorvaView : public QWidget {
    Q_OBJECT
public:
    explicit CMorvaView(CMorvaApp &app, QWidget *parent = nullptr);
    ~CMorvaView() override;

    CMorvaDoc &document() const;
    CMorvaApp &app() const { return m_app; }
    // The first paint after a document load: fit, then the current mode.
    void onInitialUpdate();
    // Repaint the given area, or what the mode needs.
    void onUpdate(const QRect *area = nullptr);

    // Modes.
    void toMappingMode();
    void toDesignMode();

    // Key items (mapping mode).
    void buildKeyItems();
    void destroyKeyItems();
    const std::vector<std::unique_ptr<CItemW>> &items() const { return m_items; }
    CItemW *itemOfId(int id) const;
    CItemW *selectedItem() const;
    // The cap at a point of the view; nullptr for none.
    CItemW *itemAt(const QPoint &point) const;
    const CKeyW *keyOfItem(const CItemW *item) const;
    // quiet: a key of no scan code pressed in design mode is not told in a
    // message box (a key that also serves the window).
    void handleKey(const KeyMessage &message, bool quiet = false);
    // The keysym dialog's Apply: the binding goes into the selected key.
    // False when no key is selected.
    bool storeBindingIntoSelectedKey(const CXsym &binding);
    void selectItemAt(const QPoint &point);
    // Selects a key without its press, as a click does (alone: the other
    // keys selected with it are let go). False when no cap has the scan code.
    bool selectKey(int scanCode);
    void selectItem(CItemW *item, bool alone = true);
    // Ctrl+click: a key joins the selection (or leaves it) beside the
    // selected one, for a paste onto several keys.
    void addToSelection(int scanCode, bool on);
    bool isSelected(const CItemW *item) const;
    // The selected key first, then the others with it in key order.
    std::vector<int> selectedScanCodes() const;
    // Edit > Next Key and Previous Key: the next cap in reading order,
    // rows top to bottom, each left to right; wraps around.
    void selectNextKey(bool forward);

    // Design mode.
    // The selected outline, looked up anew: the view keeps its key index,
    // never a pointer into the document across an edit.
    const CRectTr *selectedOutline() const;
    void selectOutline(const CRectTr *outline);
    // What a click on the outline does: select it and tell the other views.
    void pressOutline(const CRectTr *outline);
    void highlight(bool on);
    void newOutlineCommand();
    // An unbound copy of the selected outline beside it, then selected.
    void duplicateSelectedOutlineCommand();
    void deleteSelectedOutlineCommand();
    // The next (or previous) outline in reading order: rows top to bottom,
    // each left to right; wraps around.
    void selectNextOutline(bool forward);
    void toggleArrowMove();
    // Keysym legends on the caps of mapping mode.
    void setShowsLegends(bool show);
    bool showsLegends() const { return m_showsLegends; }
    // The desktop's key labels on the caps instead of what the keys type.
    void setLabelsOnCaps(bool labels);
    bool labelsOnCaps() const;
    // How large mapping mode draws the keyboard: a zoom in percent, or
    // kZoomToFit (the default), the keyboard filling the view as the
    // window grows, never smaller than its layout's size. Design mode
    // draws the layout at its size.
    static constexpr int kZoomToFit = 0;
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // The next step in or out from the scale shown now.
    int zoomStep(bool in) const;
    // Painter units per pixel of the layout, as drawn now.
    qreal scale() const { return m_scale; }
    // The keyboard's bounds as the view needs room for them: at the zoom,
    // at the layout's size when fitting or in design mode.
    Rect roomForKeyboard(const Rect &bounds) const;
    // The column the caps show large: the one View > Show Layer chose (1
    // plain to 4 Shift with AltGr), or, while the keyboard's own Shift or
    // Mode_switch (AltGr) keys are held, the one they select.
    void setShownLayer(int layer);
    int shownLayer() const { return m_shownLayer; }
    int layer() const;
    // What the caps show, and what a key is called.
    CapOptions capOptions() const;
    const CapWords &capWords() const { return m_capWords; }
    QString capNameOf(const CItemW *item) const;
    // Keys drawn marked (by scan code), as Find Character shows its finds;
    // an empty set marks none.
    void setMarkedKeys(const std::set<int> &scanCodes);
    const std::set<int> &markedKeys() const { return m_markedKeys; }
    bool outlineCommandsEnabled() const;
    // Design mode: the key pressed is bound to the selected free outline (or
    // the first free one, or a new one); a key bound already has its
    // outline selected, and the status bar says so.
    void captureKey(int scanCode);
    // One grid step by an arrow key; with allowOverlap it may cover
    // another outline. A refused step says why in the status bar.
    void moveSelectedOutline(int virtualKey, bool allowOverlap = false);
    // Right and Down widen and heighten by one grid step, Left and Up
    // narrow and lower; the top left corner stays.
    void resizeSelectedOutline(int virtualKey, bool allowOverlap = false);
    const CRectTr *newOutlineAt(const QPoint &point);
    const CRectTr *hitOutline(const QPoint &point) const;
    bool deleteOutline(const CRectTr *outline);
    // The document changed: key items and the selection follow it.
    void documentChanged(unsigned what);
    // The other views show the document and the selection anew: at once,
    // or, while the view handles an action of the user's that may edit the
    // document, once when the action is over.
    void viewsChanged();
    bool inAction() const { return m_actionDepth > 0; }

    // The system colours changed: take the new ones for what is drawn next.
    void readColours();
    KeyFaceColours keyFaceColours() const { return {m_face, m_pressedFace, false}; }

signals:
    // The document or the selection changed in a way the other views show;
    // once for each action of the user's.
    void documentUpdated();
    // Mapping mode: a key became selected, by a click or its key press.
    void keySelected();
    // Mapping mode: a key cap was double-clicked.
    void keyDoubleClicked();
    // F10 was pressed in the view: the menus open (in design mode after
    // the key was bound).
    void menuKeyPressed();
    // A text for the status bar.
    void statusText(const QString &text);

public:
    // Asked for a Ctrl or Alt combination no shortcut took: true when it
    // belongs to a command that is off (the frame says why).
    std::function<bool(const QKeyEvent &)> offShortcut;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintMapping(QPainter &painter, const QRect &area);
    // The caps' places for the scale the view's size and the zoom give.
    void placeKeyItems();
    // A key of the keyboard that selects a layer went down or up.
    void followLayerKey(int scanCode, bool down);
    void paintDesign(QPainter &painter, const QRect &area);
    void releasePreviousItem();
    void clearOtherSelection();
    // Design mode with arrow-move on: the keys that edit the layout (arrows,
    // Shift+arrows, Tab, Shift+Tab, Delete; Ctrl allows an overlap). False
    // for any other key.
    bool layoutKey(const QKeyEvent &event);
    void sayRefused(CMorvaDoc::OutlineEdit result);
    // A new outline: assistive technology hears of it, the window scrolls to it.
    void showNewOutline();
    void updateCursor(const QPoint &at);
    // The outline's rectangle with its handles, for repainting.
    QRect withHandles(const Rect &outline) const;
    void finishResize(bool allowOverlap);

    // One action of the user's (a key, a click, a command): the views hear
    // of its edits and its new selection once, as it ends.
    class Action {
    public:
        explicit Action(CMorvaView &view) : m_view(view) { ++m_view.m_actionDepth; }
        ~Action();
        Action(const Action &) = delete;
        Action &operator=(const Action &) = delete;

    private:
        CMorvaView &m_view;
    };
    int m_actionDepth = 0;
    bool m_viewsChanged = false;

    CMorvaApp &m_app;
    std::vector<std::unique_ptr<CItemW>> m_items;
    QColor m_background, m_face, m_pressedFace;
    // The key index of the selected outline (design mode).
    std::optional<int> m_selectedOutline;
    // Dragging an outline: where it is drawn until the drop moves it.
    bool m_dragging = false;
    Rect m_dragRect;
    QPoint m_dragStart;
    Rect m_dragOrigin;
    // Dragging a handle of the selected outline: the drop resizes it.
    std::optional<ResizeHandle> m_resizeHandle;
    bool m_showsLegends = true;
    int m_zoom = kZoomToFit;
    int m_shownLayer = 1;
    std::set<int> m_heldShifts, m_heldAltGrs; // by scan code
    qreal m_scale = 1.0;
    CapWords m_capWords;
    std::set<int> m_markedKeys;
    // Keys selected beside the selected one, by key index.
    std::set<int> m_otherSelected;
    // Mapping mode: the scan code of a modifier pressed alone, selected
    // on its release; -2 once another key came with it; -1 none.
    int m_pendingModifier = -1;
};

// A rectangle of the model as Qt's.
inline QRect toQRect(const Rect &r) { return QRect(r.left, r.top, r.width(), r.height()); }
// The keyboard bounds grown so that the right and bottom margins equal the
// left or top one, whichever is smaller; an all-zero rectangle stays: the
// room the keyboard takes at the layout's size.
Rect fitRectangle(const Rect &bounds);
// The outline's rectangle with its dotted border.
QRect trueRect(const CRectTr &outline);

} // namespace morva
