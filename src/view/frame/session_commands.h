#pragma once
// The commands over the X session's keymap and the desktop's layouts:
// Apply to Session, Restore Session Keymap, New from Session Keymap and New
// from Desktop Layout. They own the session's keymap the editor applied.
#include "keymap/session_keymap.h"

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace morva {

class CMorvaApp;
class CommandTable;

class SessionCommands {
public:
    // What the commands need of the window they run in.
    struct Host {
        QWidget *window = nullptr;
        // The layout template the user picks, the one named first selected
        // with the note; empty when none was.
        std::function<std::string(const std::string &preselected, const std::string &note)> chooseLayoutTemplate;
        std::function<int(QDialog &)> execDialog;
        // A new keyboard replaced the document's: the window shows it.
        std::function<void()> keyboardMade;
        // What was done, in the status bar.
        std::function<void(int id, const std::vector<std::string> &inserts)> say;
    };

    SessionCommands(CMorvaApp &app, Host host);

    // mapping enables the commands that need mapping mode; newKeyboard those
    // that replace the keyboard.
    void addCommands(CommandTable &commands, std::function<bool()> mapping, std::function<bool()> newKeyboard);
    // Where the session's keymap cannot be used, the commands over it say
    // why in their tool tips, in place of what they do.
    void explainUnavailable(CommandTable &commands);
    // At exit: false when the user stays (see SessionKeymap::leave).
    bool leave() { return m_session.leave(); }

    void newFromSessionKeymap();
    // A new keyboard on a chosen layout template (the one the layout needs
    // offered first), bound from a desktop layout chosen from
    // libxkbregistry's list and compiled by libxkbcommon.
    void newFromDesktopLayout();

private:
    CMorvaApp &m_app;
    Host m_host;
    SessionKeymap m_session;
};

} // namespace morva
