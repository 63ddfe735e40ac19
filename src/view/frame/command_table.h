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
        std::function<QString()> whyOff; // why the command is off, shown while it is
        QString tip;                     // the tool tip while it is on
        QString shownReason;
    };

    explicit CommandTable(QObject *parent = nullptr) : QObject(parent) {}
    QAction *add(int id, const QString &text, std::function<void()> run, std::function<bool()> enabled,
                 Mark mark = Mark::None, std::function<bool()> marked = {});
    bool has(int id) const { return m_commands.count(id) > 0; }
    QAction *action(int id) const;
    // The tool tip of a command while it is on.
    void setTip(int id, const QString &tip);
    // While the command is off its tool tip and status tip say why.
    void explain(int id, std::function<QString()> whyOff);
    // Why the command is off; empty while it is on or no reason is known.
    QString whyOff(int id) const;
    // The command whose shortcut is this key sequence, 0 for none.
    int commandOfShortcut(const QKeySequence &sequence) const;
    void update();
    // Runs the handler only while the command is enabled.
    bool trigger(int id);

private:
    std::map<int, Command> m_commands;
};

} // namespace morva
