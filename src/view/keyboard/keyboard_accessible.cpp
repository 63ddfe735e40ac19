/*
 * Presents the keyboard view to assistive technology as a group of buttons, one per cap or per
 * outline depending on viewState().designMode. The factory answers Qt's question about a view with
 * a KeyboardViewAccessible, whose child() registers KeyPartAccessible objects as they are asked
 * for. A part keeps a view pointer and an index and looks its cap or outline up at each question,
 * so one interface can stand for different things before and after a mode switch. Announcements
 * run the other way: the view calls announceSelectedPart() or announcePartsChanged(), and
 * deliver() passes the event to the sink, or to Qt where none is set.
 */
#include "keyboard_accessible.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/widgets/keysym_words.h"
#include "view/widgets/modifier_words.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"
#include "view/widgets/local_text.h"

#include <QAccessibleActionInterface>
#include <QWidget>

#include <cstdio>

namespace morva {

namespace {

bool designMode() { return viewState().designMode; }

// While this is set, listening() is true even with no assistive technology running, and Qt gets
// none of the events sent through deliver().
AccessibilityEventSink g_sink = nullptr;

// Whether anybody hears announcements; the parts' interfaces are not made
// for nobody.
bool listening() { return g_sink || QAccessible::isActive(); }

void deliver(QAccessibleEvent *event)
{
    if (g_sink)
        g_sink(event);
    else
        QAccessible::updateAccessibility(event);
}

int partCount(const CMorvaView &view)
{
    // The count must follow the mode, not whichever list is filled: the document's outlines exist
    // in both modes, the items only in mapping mode.
    return static_cast<int>(designMode() ? view.document().outlines().size() : view.items().size());
}

// One key cap (mapping mode) or outline (design mode), by its index.
class KeyPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    KeyPartAccessible(CMorvaView *view, int index) : m_view(view), m_index(index) {}

    // Only the upper bound needs a test, since child() numbers the parts from 0. With 100 parts,
    // index 99 is valid and index 100 becomes so only when the list grows.
    bool isValid() const override { return m_view && m_index < partCount(*m_view); }
    // A part has no QObject behind it, so Qt knows it by the id it was registered under.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_view && m_view->window() ? m_view->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::Button; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        // Name and Description are the two texts a part has; another kind, such as Value, gives an
        // empty string.
        if (t == QAccessible::Name)
            return designMode() ? outlineName() : m_view->capNameOf(item());
        if (t == QAccessible::Description)
            return designMode() ? outlineDescription() : bindingReadOut();
        return QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // Both rectangles are in the view's coordinates already: caps are placed at the view's
        // scale, and design mode draws outlines unscaled. Only the corner needs mapping to the
        // screen.
        const QRect local = designMode() ? trueRect(*outline()) : item()->m_rect;
        return QRect(m_view->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        // An invalid part must leave here, before item() or outline() is called: both index their
        // list without a check.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        // Outlines are compared by address, which relies on selectedOutline() pointing into the
        // same list that outline() indexes.
        const bool selected = designMode() ? m_view->selectedOutline() == outline() : m_view->isSelected(item());
        s.selected = selected;
        s.focused = selected && m_view->hasFocus();
        s.pressed = !designMode() && item()->m_pressed;
        s.invisible = !m_view->isVisible();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the result is a void pointer: the action interface is the
        // second base, so its address is not that of the object itself.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override
    {
        if (name != pressAction() || !isValid())
            return;
        // What a click on the part does: the keyboard takes the focus, and
        // the part is selected.
        m_view->setFocus(Qt::OtherFocusReason);
        // Going by the centre of the cap takes the path of a plain click, so other keys selected
        // with Ctrl are released as well.
        if (designMode())
            m_view->pressOutline(outline());
        else
            m_view->selectItemAt(item()->m_rect.center());
    }

private:
    // The index is not checked here; the public methods that lead here test isValid() first.
    CItemW *item() const { return m_view->items()[static_cast<size_t>(m_index)].get(); }
    const CRectTr *outline() const { return &m_view->document().outlines()[static_cast<size_t>(m_index)]; }
    CMorvaApp &app() const { return m_view->app(); }

    QString bindingReadOut() const
    {
        const CKeyW *key = m_view->keyOfItem(item());
        if (!key)
            return QString();
        // Collected in reading order: the desktop's name while the caps show what they type, the
        // four columns, then the modifiers. The column captions are ReadoutColumn1 plus 0 to 3, so
        // those four string ids must stay consecutive.
        QStringList parts;
        // What the desktop calls the key, now that the cap shows what it types.
        if (!m_view->labelsOnCaps())
            parts << bundleText(app().services().strings, sid::CapDesktopLabel, {desktopKeyLabel(*key, m_view->capWords())});
        // What each column types, as the cap shows it.
        for (size_t c = 0; c < 4; ++c)
            parts << local(app().text(sid::ReadoutColumn1 + static_cast<int>(c))) + ": "
                         + spokenKeysym(app(), key->m_binding.m_valueText[c], key->m_binding.m_keysymName[c]);
        // As the read-out lists them, without marking the key as it does.
        parts << local(app().text(sid::ReadoutModifiers)) + ": " + modifierWords(app(), key->m_binding);
        return parts.join("; ");
    }

    QString outlineName() const
    {
        const CRectTr &o = *outline();
        // The caption comes first, then the name of the key bound to the outline, then a fixed
        // text for an outline with neither.
        if (!o.m_caption.empty())
            return local(o.m_caption);
        if (const CKeyW *key = m_view->document().keyWithKeyIndex(o.m_keyIndex))
            return local(key->m_keyName);
        return local(app().text(sid::OutlineWithoutKey));
    }

    QString outlineDescription() const
    {
        const CRectTr &o = *outline();
        const CMorvaDoc &doc = m_view->document();
        const CKeyW *key = doc.keyWithKeyIndex(o.m_keyIndex);
        // Stays a dash for an outline without a key. Otherwise scan code 30 reads 0x1e; the
        // longest value, 0xffffffff, takes 11 of the 16 bytes with its terminator.
        char scan[16] = "-";
        if (key)
            std::snprintf(scan, sizeof scan, "%#x", static_cast<unsigned>(key->m_scanCode));
        const Rect r = o.m_rect.normalized();
        // Whole grid steps by integer division: with a step of 10, a left edge at 35 is column 3.
        // A step of 0 cannot divide, so the position is then given as it is.
        const int column = doc.gridStepX() > 0 ? r.left / doc.gridStepX() : r.left;
        const int row = doc.gridStepY() > 0 ? r.top / doc.gridStepY() : r.top;
        const StringTable *strings = app().services().strings;
        const std::vector<std::string> args = {scan, std::to_string(column), std::to_string(row)};
        return strings ? local(strings->format(sid::OutlineDescription, args)) : QString();
    }

    CMorvaView *m_view;
    int m_index;
};

QAccessibleInterface *keyboardFactory(const QString &className, QObject *object)
{
    // The name is compared with its namespace, as the meta-object has it, so renaming the class or
    // the namespace means changing this string too. Null leaves other classes to Qt's other
    // factories.
    if (className == QLatin1String("morva::CMorvaView") && object && object->isWidgetType())
        return new KeyboardViewAccessible(static_cast<CMorvaView *>(object));
    return nullptr;
}

} // namespace

KeyboardViewAccessible::KeyboardViewAccessible(CMorvaView *view) : QAccessibleWidget(view, QAccessible::Grouping) {}

KeyboardViewAccessible::~KeyboardViewAccessible()
{
    // The parts are registered with Qt under ids of their own and would outlive this interface,
    // with a pointer to a view that is going.
    for (QAccessible::Id id : m_parts)
        QAccessible::deleteAccessibleInterface(id);
}

CMorvaView *KeyboardViewAccessible::view() const { return static_cast<CMorvaView *>(widget()); }

int KeyboardViewAccessible::childCount() const { return partCount(*view()); }

QAccessibleInterface *KeyboardViewAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Parts are registered in order and without gaps, so the position in m_parts is the part's
    // index: asking an empty list for 5 registers 0 to 5. The list never shrinks; parts beyond the
    // count turn invalid.
    while (m_parts.size() <= static_cast<size_t>(index))
        m_parts.push_back(QAccessible::registerAccessibleInterface(
            new KeyPartAccessible(view(), static_cast<int>(m_parts.size()))));
    return QAccessible::accessibleInterface(m_parts[static_cast<size_t>(index)]);
}

int KeyboardViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Searches only parts registered so far, and only up to the present count, so an interface
    // left over from a longer list gives -1.
    for (size_t i = 0; i < m_parts.size() && static_cast<int>(i) < childCount(); ++i) {
        if (QAccessible::accessibleInterface(m_parts[i]) == child)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface *KeyboardViewAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface *part = child(i);
        // Both the point and rect() are in screen coordinates. Where parts overlap, the lower
        // index wins.
        if (part && part->rect().contains(x, y))
            return part;
    }
    return nullptr;
}

void setAccessibilityEventSink(AccessibilityEventSink sink) { g_sink = sink; }

void installKeyboardAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(keyboardFactory);
        installed = true;
    }
}

void announceSelectedPart(CMorvaView *view)
{
    if (!listening())
        return;
    int index = -1;
    if (designMode()) {
        const auto &outlines = view->document().outlines();
        for (size_t i = 0; i < outlines.size(); ++i)
            if (&outlines[i] == view->selectedOutline())
                index = static_cast<int>(i);
    } else if (const CItemW *item = view->selectedItem()) {
        for (size_t i = 0; i < view->items().size(); ++i)
            if (view->items()[i].get() == item)
                index = static_cast<int>(i);
    }
    // This makes the view's interface through keyboardFactory() if there is none yet, and child()
    // registers the part. With nothing selected the index is still -1 and no event is sent.
    QAccessibleInterface *viewInterface = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface *part = viewInterface && index >= 0 ? viewInterface->child(index) : nullptr;
    if (!part)
        return;
    // The events live on the stack and are delivered at once, so a sink must not keep the pointer
    // after it returns.
    QAccessibleEvent selection(part, QAccessible::Selection);
    deliver(&selection);
    if (view->hasFocus()) {
        QAccessibleEvent focus(part, QAccessible::Focus);
        deliver(&focus);
    }
}

void announcePartsChanged(CMorvaView *view)
{
    if (!listening())
        return;
    // Sent for the view, not for a part, since it is the view's list of children that is out of
    // date.
    QAccessibleEvent reorder(view, QAccessible::ObjectReorder);
    deliver(&reorder);
}

} // namespace morva
