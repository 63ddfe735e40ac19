#include "command_table.h"

#include <QActionGroup>

namespace morva {

QAction *CommandTable::add(int id, const QString &text, std::function<void()> run, std::function<bool()> enabled,
                           Mark mark, std::function<bool()> marked)
{
    auto *action = new QAction(text, this);
    action->setData(id);
    action->setCheckable(mark != Mark::None);
    connect(action, &QAction::triggered, this, [this, id] { trigger(id); });
    m_commands[id] = {action, std::move(run), std::move(enabled), std::move(marked)};
    return action;
}

QAction *CommandTable::action(int id) const
{
    auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second.action;
}

void CommandTable::update()
{
    for (auto &[id, c] : m_commands) {
        c.action->setEnabled(!c.enabled || c.enabled());
        if (c.marked)
            c.action->setChecked(c.marked());
    }
}

bool CommandTable::trigger(int id)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    Command &c = it->second;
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
