#pragma once
// The modal dialogs the window's commands open: the keyboard's settings,
// the grid, the compose sequences, the macro bindings, Find Character, the
// desktop's install and uninstall, the keysym editor and About. Each runs through the window's execDialog, so
// tests answer it without a modal loop.
namespace morva {

class CMainFrame;
class CMorvaApp;

class FrameDialogs {
public:
    FrameDialogs(CMainFrame &frame, CMorvaApp &app);

    void keyboardSettings();
    void gridStep();
    void composeSequences();
    void macroBindings();
    void findCharacter();
    // File › Install for the Desktop: the layout's name and description
    // asked, then installed into the user's XKB folder and said so.
    void installForDesktop();
    // File › Uninstall from the Desktop: one of the layouts Morva installed
    // there, chosen from their list, removed and said so.
    void uninstallFromDesktop();
    void deadKeys();
    void goToKey();
    void about();
    // Our own editor of the keysym definition file where the window has
    // one (its keysymEditor), else the suite's editor library in the
    // install directory, or a message naming it.
    void runKeysymEditor();
    // The keysym editor of our own; after a save, every editor reloads the
    // table once.
    void editKeysymDefinitions();

private:
    CMainFrame &m_frame;
    CMorvaApp &m_app;
};

} // namespace morva
