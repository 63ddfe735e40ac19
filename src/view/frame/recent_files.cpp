/*
 * Keeps a newest-first list of file paths in the settings store and mirrors it in menus through a
 * fixed set of commands. The settings hold the list itself, which files() reads afresh each time;
 * add() rewrites the slots and then refreshes the menus. rebuildMenus() takes its actions from the
 * command table, so addCommands() comes first.
 */
#include "recent_files.h"

#include "platform/settings_store.h"
#include "view/frame/command_ids.h"
#include "view/frame/command_table.h"
#include "view/widgets/local_text.h"

#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace morva {

namespace {
std::string settingName(int i) { return "RecentFiles/" + std::to_string(i + 1); }
} // namespace

RecentFiles::RecentFiles(Services &services, CommandTable &commands) : m_services(services), m_commands(commands) {}

void RecentFiles::addCommands(std::function<void(const std::string &)> open, std::function<bool()> enabled)
{
    for (int i = 0; i < kCount; ++i) {
        // The list is read when the command runs, and this local copy keeps the path valid while
        // open runs, even if that reorders the stored list.
        m_commands.add(cmd::FileMru1 + i, QString(), [this, open, i] {
            auto list = files();
            if (i < static_cast<int>(list.size()))
                open(list[static_cast<size_t>(i)]);
        }, enabled);
    }
}

std::vector<std::string> RecentFiles::files() const
{
    std::vector<std::string> list;
    if (!m_services.settings)
        return list;
    for (int i = 0; i < kCount; ++i) {
        if (auto f = m_services.settings->value(settingName(i)); f && !f->empty())
            list.push_back(*f);
    }
    return list;
}

void RecentFiles::add(const std::string &path)
{
    if (path.empty() || !m_services.settings)
        return;
    std::string absolute = QFileInfo(local(path)).absoluteFilePath().toLocal8Bit().toStdString();
    std::vector<std::string> list = files();
    list.erase(std::remove(list.begin(), list.end(), absolute), list.end());
    list.insert(list.begin(), absolute);
    // Every slot is written: a fifth path falls off the end, and slots past a shorter list are
    // blanked, which files() skips.
    for (int i = 0; i < kCount; ++i)
        m_services.settings->setValue(settingName(i), i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : "");
    rebuildMenus();
}

void RecentFiles::setPlaces(std::vector<Place> places)
{
    m_places = std::move(places);
    rebuildMenus();
}

void RecentFiles::rebuildMenus()
{
    std::vector<std::string> list = files();
    for (const auto &[menu, before] : m_places) {
        // Each action is taken out before it is put back ahead of the same entry, so the files end
        // up in list order and surplus actions stay out.
        for (int i = 0; i < kCount; ++i) {
            QAction *a = m_commands.action(cmd::FileMru1 + i);
            menu->removeAction(a);
            if (i < static_cast<int>(list.size()))
                menu->insertAction(before, a);
        }
    }
    for (int i = 0; i < static_cast<int>(list.size()) && i < kCount; ++i) {
        m_commands.action(cmd::FileMru1 + i)
            ->setText(QString("&%1 %2").arg(i + 1).arg(QFileInfo(local(list[static_cast<size_t>(i)])).fileName()));
    }
}

} // namespace morva
