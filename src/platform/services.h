#pragma once
// Every outside effect of the program, in one place. The editor fills it
// with the real services, the command-line tool with quiet ones, tests with
// doubles that script the answers and record what was asked.
#include "file_prompt.h"
#include "help_viewer.h"
#include "interface_fonts.h"
#include "key_names.h"
#include "keyboard_layout_source.h"
#include "message_service.h"
#include "product_directories.h"
#include "screen_info.h"
#include "settings_store.h"
#include "string_table.h"
#include "wait_cursor.h"
#include "x_keyboard.h"

namespace morva {

// The dialog of the save flow that asks for a new layout name.
class LayoutNameChooser {
public:
    virtual ~LayoutNameChooser() = default;
    // True with the typed name (without extension) when the user pressed OK.
    virtual bool chooseLayoutName(const std::string &keyboardDirectory, std::string &name) = 0;
};

struct Services {
    MessageService *messages = nullptr;
    FilePrompt *filePrompt = nullptr;
    HelpViewer *help = nullptr;
    const KeyNameService *keyNames = nullptr;
    const ProductDirectories *directories = nullptr;
    SettingsStore *settings = nullptr;
    WaitCursor *waitCursor = nullptr;
    const ScreenInfo *screen = nullptr;
    const KeyboardLayoutSource *keyboardLayout = nullptr;
    LayoutNameChooser *layoutNames = nullptr;
    // The texts of the loaded resource bundle; set once it is loaded.
    const StringTable *strings = nullptr;
    // The X server of the session, whose keymap the editor can set and read.
    XKeyboardServer *xServer = nullptr;
    // The fonts of the interface; without it every bundle is taken to show.
    InterfaceFonts *fonts = nullptr;
};

// The seams every program of ours fills: the editor, the command-line tool,
// tests and fuzz targets each pass their own, and none can be left out. Help,
// the wait cursor, the layout-name dialog and the X server only the editor
// and tests have.
struct RequiredServices {
    MessageService &messages;
    FilePrompt &filePrompt;
    const KeyNameService &keyNames;
    const ProductDirectories &directories;
    SettingsStore &settings;
    const ScreenInfo &screen;
    const KeyboardLayoutSource &keyboardLayout;
};
inline void wireServices(Services &services, const RequiredServices &required)
{
    services.messages = &required.messages;
    services.filePrompt = &required.filePrompt;
    services.keyNames = &required.keyNames;
    services.directories = &required.directories;
    services.settings = &required.settings;
    services.screen = &required.screen;
    services.keyboardLayout = &required.keyboardLayout;
}

} // namespace morva
