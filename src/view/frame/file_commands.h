#pragma once
// The File menu's commands over the keyboard file: New (empty or on a
// layout template), Open, a recent file, and what follows a save.
#include <string>

namespace morva {

class CMainFrame;
class CMorvaApp;
class RecentFiles;

class FileCommands {
public:
    FileCommands(CMainFrame &frame, CMorvaApp &app, RecentFiles &recent);

    void fileNew();
    void fileOpen();
    bool openKeyboard(const std::string &path);
    // After a save: the recent files and the status bar.
    void saved();
    // The layout template the user picks; empty when none was. A template
    // named first is selected, with a note above the list that says why.
    std::string chooseLayoutTemplate(const std::string &preselected = std::string(),
                                     const std::string &note = std::string());

private:
    CMainFrame &m_frame;
    CMorvaApp &m_app;
    RecentFiles &m_recent;
};

} // namespace morva
