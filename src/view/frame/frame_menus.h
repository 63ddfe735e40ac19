#pragma once
// The menus of both view modes, read from the bundle's menus.json, and the
// toolbar of each mode; the window shows one mode's at a time.
#include "view/frame/recent_files.h"

#include <QPixmap>

#include <vector>

class QJsonArray;
class QMainWindow;
class QMenu;
class QToolBar;

namespace morva {

class CMorvaApp;
class CommandTable;

class FrameMenus {
public:
    FrameMenus(CMorvaApp &app, CommandTable &commands, QMainWindow &window, QToolBar &toolBar);

    // Makes the menus of both modes and gives the commands their menu texts
    // and tool tips; returns where the recent files go.
    std::vector<RecentFiles::Place> build();
    void showMenus(bool design);
    void showTools(bool design);
    // F10: the first menu opens, its entries reachable with the arrow keys.
    void openFirstMenu();
    // "Undo Move Outline": the Undo and Redo items name the step they take.
    void nameUndoSteps();

private:
    // The entries of one menu, submenus among them.
    void fillMenu(QMenu &menu, const QJsonArray &items, std::vector<RecentFiles::Place> &recentPlaces);
    CMorvaApp &m_app;
    CommandTable &m_commands;
    QMainWindow &m_window;
    QToolBar &m_toolBar;
    std::vector<QMenu *> m_mappingMenus, m_designMenus;
    QPixmap m_toolImages;
    QPixmap m_toolImages2x;
};

} // namespace morva
