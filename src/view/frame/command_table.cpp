/*
 * Keeps each command's action, rules and tips in one map keyed by id. A triggered action only
 * queues its id; trigger() then looks the command up and asks its enabling rule again before
 * calling the handler. update() asks the same rules to set enabled state, marks and tips, so an
 * action's look can lag behind until the next update().
 */
#include "command_table.h"

#include <QActionGroup>

namespace morva {

QAction *CommandTable::add(int id, const QString &text, std::function<void()> run, std::function<bool()> enabled,
                           Mark mark, std::function<bool()> marked)
{
    auto *action = new QAction(text, this);
    action->setData(id);
    action->setCheckable(mark != Mark::None);
    // The command runs from the event loop, not inside whatever triggered
    // the action: assistive technology's call that pressed a menu entry or
    // a toolbar button is answered at once, though the command then runs a
    // modal dialog.
    connect(action, &QAction::triggered, this, [this, id] { trigger(id); }, Qt::QueuedConnection);
    // The last three fields start empty and are filled by setTip() and explain(), which ignore an
    // unknown id and so must come after add().
    m_commands[id] = {action, std::move(run), std::move(enabled), std::move(marked), {}, {}, {}};
    return action;
}

QAction *CommandTable::action(int id) const
{
    auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second.action;
}

void CommandTable::setTip(int id, const QString &tip)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return;
    it->second.tip = tip;
    // A reason on display stays; update() puts the new tip in place once the reason goes.
    it->second.action->setToolTip(it->second.shownReason.isEmpty() ? tip : it->second.shownReason);
}

void CommandTable::explain(int id, std::function<QString()> whyOff)
{
    auto it = m_commands.find(id);
    if (it != m_commands.end())
        it->second.whyOff = std::move(whyOff);
}

QString CommandTable::whyOff(int id) const
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return {};
    const Command &c = it->second;
    // A command without a rule counts as on, and the reason is asked for only while the rule says
    // off.
    if (!c.enabled || c.enabled() || !c.whyOff)
        return {};
    return c.whyOff();
}

int CommandTable::commandOfShortcut(const QKeySequence &sequence) const
{
    // The map runs in ascending id order, so the lowest id wins a shared shortcut.
    for (const auto &[id, c] : m_commands) {
        if (c.action->shortcuts().contains(sequence))
            return id;
    }
    return 0;
}

void CommandTable::update()
{
    for (auto &[id, c] : m_commands) {
        const bool on = !c.enabled || c.enabled();
        c.action->setEnabled(on);
        if (c.marked)
            c.action->setChecked(c.marked());
        const QString reason = on || !c.whyOff ? QString() : c.whyOff();
        if (reason != c.shownReason) {
            c.shownReason = reason;
            c.action->setToolTip(reason.isEmpty() ? c.tip : reason);
            c.action->setStatusTip(reason);
        }
    }
}

bool CommandTable::trigger(int id)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    Command &c = it->second;
    // The state may have changed while the call was queued; a refused command refreshes the
    // actions to show it.
    if (c.enabled && !c.enabled()) {
        update();
        return false;
    }
    if (c.run)
        c.run();
    update();
    return true;
}

} // namespace morva
