#pragma once
// The keyboards opened last, newest first, kept in the settings, and their
// entries in the menus that list them.
#include "platform/services.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace morva {

class CommandTable;

class RecentFiles {
public:
    static constexpr int kCount = 4;
    // A menu that lists the files, and the entry they stand before (none:
    // at the end).
    using Place = std::pair<QMenu *, QAction *>;

    RecentFiles(Services &services, CommandTable &commands);

    // The commands that open the files (FileMru1 on), enabled by the rule
    // given; open gets the file's path.
    void addCommands(std::function<void(const std::string &)> open, std::function<bool()> enabled);
    std::vector<std::string> files() const;
    // The file goes first, as an absolute path; the oldest beyond the
    // count is forgotten.
    void add(const std::string &path);
    void setPlaces(std::vector<Place> places);
    // Only the files there are are in the menus, so assistive technology
    // meets no empty entries.
    void rebuildMenus();

private:
    Services &m_services;
    CommandTable &m_commands;
    std::vector<Place> m_places;
};

} // namespace morva
