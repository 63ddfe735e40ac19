/*
 * Gives assistive technology the words of texts such as "保存(&S)" without the bracketed letter, by
 * two routes. A factory hands out an accessible interface for actions, which works out the name
 * from the action's current text at each query. An event filter on the application writes the
 * accessibleName property of buttons, labels, group boxes and label buddies as they are shown or
 * their actions change. Both routes take their words from plainWords(), and one call, made once
 * the application object exists, sets up both.
 */
#include "plain_accessible_names.h"

#include "view/widgets/mnemonic_text.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

namespace morva {

namespace {

// Whether the text marks its mnemonic after the words: its plain words
// differ from the text without its ampersands.
bool marksMnemonicAfterWords(const QString &text)
{
    // Both sides lose their ampersands, so they differ only where a bracket group went: "Save(&S)"
    // gives "Save" against "Save(S)", while "&Save" gives "Save" on both sides.
    return text.contains(u'&') && withoutMnemonic(text) != QString(text).remove(u'&');
}

// The words of a control's text: without a mnemonic marked after them,
// else as Qt reads it (the first lone "&" goes, "&&" is one "&").
QString plainWords(const QString &text)
{
    if (marksMnemonicAfterWords(text))
        return withoutMnemonic(text).trimmed();
    // In "A&&B &C" the pair is stepped over, the "&" before C is removed and the pair then shrinks
    // to one, giving "A&B C". A single "&" at the very end marks nothing and stays.
    QString words = text;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != u'&')
            continue;
        if (words[i + 1] != u'&') {
            words.remove(i, 1);
            break;
        }
        // Skips the pair's second "&", which would otherwise be taken for the mnemonic of the
        // character after it.
        ++i;
    }
    // Pairs shrink only after the search, or the "&" left over from one would pass for a mnemonic.
    return words.replace(QLatin1String("&&"), QLatin1String("&"));
}

// A menu entry or a menu of the menu bar, as Qt's own interface for it,
// named by its plain words.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuEntryAccessible(QAction *action) : m_action(action) {}

    // An action that is gone, or that stands in no menu or menu bar, has no place in the
    // accessible tree.
    bool isValid() const override { return m_action && owner(); }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        QWidget *own = owner();
        return own && own->window() ? own->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu()) : nullptr;
    }
    int childCount() const override { return m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Index 0 matches child(), which offers the entry's submenu as its one child.
        return child && child->role() == QAccessible::PopupMenu && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return plainWords(m_action->text());
        if (t == QAccessible::Accelerator) {
            const QKeySequence key = m_action->shortcut();
            return key.isEmpty() ? QString() : key.toString();
        }
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        QWidget *own = owner();
        QRect area;
        if (auto *bar = qobject_cast<QMenuBar *>(own))
            area = bar->actionGeometry(m_action);
        else if (auto *menu = qobject_cast<QMenu *>(own))
            area = menu->actionGeometry(m_action);
        // actionGeometry() answers in the coordinates of the bar or menu; accessibility wants the
        // screen's.
        return own ? area.translated(own->mapToGlobal(QPoint(0, 0))) : area;
    }
    QAccessible::Role role() const override
    {
        return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        QWidget *own = owner();
        if (own && (!own->testAttribute(Qt::WA_WState_Visible) || !m_action->isVisible()))
            s.invisible = true;
        if (auto *menu = qobject_cast<QMenu *>(own))
            s.focused = menu->activeAction() == m_action;
        else if (auto *bar = qobject_cast<QMenuBar *>(own))
            s.focused = bar->activeAction() == m_action;
        if (own && own->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, own))
            s.hotTracked = true;
        s.disabled = m_action->isSeparator() || !m_action->isEnabled();
        s.checked = m_action->isChecked();
        s.checkable = m_action->isCheckable();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Assistive technology reaches actionNames() and doAction() through this cast; without it
        // the entry would offer no actions.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_action || m_action->isSeparator())
            return {};
        // An entry with a submenu offers to show it, one without to be pressed; doAction() tells
        // the two apart by these names.
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override
    {
        if (!m_action->isEnabled())
            return;
        if (name == pressAction()) {
            m_action->trigger();
            return;
        }
        if (name != showMenuAction())
            return;
        // Asking again while the submenu is open closes it. Otherwise the entry becomes the active
        // one of the bar or menu that holds it.
        if (m_action->menu() && m_action->menu()->isVisible())
            m_action->menu()->hide();
        else if (auto *bar = qobject_cast<QMenuBar *>(owner()))
            bar->setActiveAction(m_action);
        else if (auto *menu = qobject_cast<QMenu *>(owner()))
            menu->setActiveAction(m_action);
    }

private:
    // The menu or menu bar that shows the entry: an entry may stand in the
    // menus of both modes, of which the menu bar holds one set at a time.
    QWidget *owner() const
    {
        if (!m_action)
            return nullptr;
        // A menu bar wins as soon as it is met. A menu wins when its own entry stands in a menu
        // bar or in another menu, that is, when it is attached at present. The first menu found
        // serves only when neither turns up, as for a context menu.
        QWidget *first = nullptr;
        for (QObject *o : m_action->associatedObjects()) {
            auto *bar = qobject_cast<QMenuBar *>(o);
            auto *menu = qobject_cast<QMenu *>(o);
            if (!bar && !menu)
                continue;
            if (bar)
                return bar;
            if (!first)
                first = menu;
            for (QObject *holder : menu->menuAction()->associatedObjects()) {
                if (qobject_cast<QMenuBar *>(holder) || (qobject_cast<QMenu *>(holder) && holder != menu))
                    return menu;
            }
        }
        return first;
    }

    // Turns null when the action is destroyed, so an interface that outlives its action reports
    // itself invalid.
    QPointer<QAction> m_action;
};

QAccessibleInterface *menuEntryFactory(const QString &className, QObject *object)
{
    // Qt offers the class names from the object's own up through its bases, so subclasses of
    // QAction arrive here too. The null answer for other names leaves them to other factories.
    if (className == QLatin1String("QAction") && object)
        return new MenuEntryAccessible(static_cast<QAction *>(object));
    return nullptr;
}

// Names the control by the plain words of its text where the text marks its
// mnemonic after them; a name given on purpose stays.
class PlainNames : public QObject {
public:
    using QObject::QObject;

    // Naming at Show catches texts set before the widget appears; ActionChanged catches an action
    // whose text changes later. Returning false lets the event go on to the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::ActionChanged) && watched->isWidgetType())
            name(static_cast<QWidget *>(watched));
        return false;
    }

private:
    // The dynamic property that marks a name as set here, so that it may be replaced or cleared
    // later.
    static constexpr const char *kOurs = "morvaPlainAccessibleName";

    static void name(QWidget *w)
    {
        QString text;
        // A tool button is an abstract button as well, so it is tested first: with a default
        // action it is named by the action's text, less the dots of "Open...".
        auto *tool = qobject_cast<QToolButton *>(w);
        auto *label = qobject_cast<QLabel *>(w);
        if (tool && tool->defaultAction())
            text = tool->defaultAction()->text().remove(QLatin1String("..."));
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else if (label)
            text = label->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            text = group->title();
        else
            return;
        // The label itself and its buddy go through the same check, so a buddy that already has a
        // name, as buddyLabel() gives one, keeps it.
        setName(w, text);
        // A field is named by the label it is the buddy of.
        if (label && label->buddy())
            setName(label->buddy(), text);
    }

    static void setName(QWidget *w, const QString &text)
    {
        // Only a name marked as ours is overwritten. When the text no longer marks its mnemonic
        // after the words, that name is emptied and the mark taken off, which hands the naming
        // back to Qt.
        const bool ours = w->property(kOurs).toBool();
        if (!ours && !w->accessibleName().isEmpty())
            return;
        if (marksMnemonicAfterWords(text)) {
            w->setAccessibleName(plainWords(text));
            w->setProperty(kOurs, true);
        } else if (ours) {
            w->setAccessibleName(QString());
            w->setProperty(kOurs, false);
        }
    }
};

} // namespace

void useMnemonicFreeAccessibleNames()
{
    static bool installed = false;
    // A call before the application object exists leaves the flag unset, so a later call can still
    // install.
    if (installed || !qApp)
        return;
    installed = true;
    QAccessible::installFactory(menuEntryFactory);
    // The application owns the filter and deletes it with itself.
    qApp->installEventFilter(new PlainNames(qApp));
}

} // namespace morva
