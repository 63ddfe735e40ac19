#pragma once
// Commands as actions: each has its numeric id, its handler, the rule that
// enables it and, for some, a check or radio mark. update() brings every
// action up to date; the frame calls it whenever the event loop goes idle.
#include <QAction>
#include <QObject>

#include <functional>
#include <map>

namespace morva {

class CommandTable : public QObject {
    Q_OBJECT
public:
    enum class Mark { None, Check, Radio };
    struct Command {
        QAction *action;
        std::function<void()> run;
        std::function<bool()> enabled;
        std::function<bool()> marked;
    };

    explicit CommandTable(QObject *parent = nullptr) : QObject(parent) {}
    QAction *add(int id, const QString &text, std::function<void()> run, std::function<bool()> enabled,
                 Mark mark = Mark::None, std::function<bool()> marked = {});
    bool has(int id) const { return m_commands.count(id) > 0; }
    QAction *action(int id) const;
    void update();
    // Runs the handler only while the command is enabled.
    bool trigger(int id);

private:
    std::map<int, Command> m_commands;
};

} // namespace morva
