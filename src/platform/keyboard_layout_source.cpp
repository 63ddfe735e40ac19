/*
 * Takes the layout from the environment or else from the output of setxkbmap, blocking the caller
 * while that runs; failures give an empty text.
 */
#include "keyboard_layout_source.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

namespace morva {

// "us,de" gives "us"; only trailing blanks are cut.
static std::string firstLayout(std::string list)
{
    size_t comma = list.find(',');
    if (comma != std::string::npos)
        list.resize(comma);
    while (!list.empty() && (list.back() == ' ' || list.back() == '\t'))
        list.pop_back();
    return list;
}

std::string XkbLayoutSource::currentLayout() const
{
    if (const char *env = std::getenv("XKB_DEFAULT_LAYOUT"); env && *env)
        return firstLayout(env);
    if (!std::getenv("DISPLAY") || QStandardPaths::findExecutable("setxkbmap").isEmpty())
        return std::string();
    QProcess query;
    query.start("setxkbmap", {"-query"});
    if (!query.waitForFinished(2000)) {
        query.kill();
        // kill() does not wait, so this gives the process time to end before query is destroyed.
        query.waitForFinished(500);
        return std::string();
    }
    const QList<QByteArray> lines = query.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        // The prefix is 7 characters long, hence mid(7).
        if (line.startsWith("layout:"))
            return firstLayout(line.mid(7).trimmed().toStdString());
    }
    return std::string();
}

} // namespace morva
