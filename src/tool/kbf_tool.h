#pragma once
// What morva-kbf's commands share: the editor's application and document
// on console services (messages on stderr, questions answered with their
// safe answer, the file prompt answered up front), the checked write of
// standard output, and the session's X server.
#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "platform/key_names.h"
#include "platform/keyboard_layout_source.h"
#include "platform/product_directories.h"
#include "platform/screen_info.h"
#include "platform/settings_store.h"
#include "platform/x_keyboard.h"
#include "tool/console_services.h"
#include "tool/kbf_command_line.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morva {

// The option every command takes: the keyboard directory to use instead of
// the one of the settings.
inline constexpr char kKeyboardDirOption[] = "keyboard-dir";

class KbfTool {
public:
    explicit KbfTool(const KbfInvocation &invocation);

    // Opens the keyboard file as the editor does; a read-only open stores
    // nothing (old strings are shown converted, not kept). False, the reason
    // said, for a file that is missing or refused, or whose old strings
    // could not be converted.
    bool open(const std::string &path, bool readOnly);

    CMorvaApp &app() { return *m_app; }
    CMorvaDoc &doc() { return *m_doc; }
    ConsoleMessages &messages() { return m_messages; }
    PresetPrompt &prompt() { return m_prompt; }

private:
    class OverriddenDirectories : public ProductDirectories {
    public:
        OverriddenDirectories(const ProductDirectories &base, std::string keyboardDir)
            : m_base(base), m_keyboardDir(std::move(keyboardDir)) {}
        std::string directory(int index) const override
        {
            return index == KeyboardDirectory && !m_keyboardDir.empty() ? m_keyboardDir : m_base.directory(index);
        }

    private:
        const ProductDirectories &m_base;
        std::string m_keyboardDir;
    };

    QtSettingsStore m_settings;
    std::string m_appDir;
    SettingsDirectories m_defaults;
    OverriddenDirectories m_directories;
    PcKeyNames m_keyNames;
    NoScreen m_screen;
    FixedLayoutSource m_noLayout;
    PresetPrompt m_prompt;
    Services m_services;
    ConsoleMessages m_messages;
    std::optional<CMorvaApp> m_app; // made once the services are wired
    CMorvaDoc *m_doc = nullptr;
};

// A new keyboard file at path on the layout template layoutName (a path
// inside the keyboard directory is taken as its name there), written first
// with default bindings, then opened, bound by `bind` and saved as the
// editor does. Its name is --name, else defaultName, else the file's name;
// its description --description, else `description`. The file must not
// exist; nothing is left of it when the keyboard cannot be made (bind
// answers false, having said why). Answers the exit code.
int writeNewKeyboard(const KbfInvocation &run, KbfTool &tool, const std::string &path, const std::string &layoutName,
                     const std::string &defaultName, const std::string &description,
                     const std::function<bool(CMorvaDoc &)> &bind);

// Writes text to standard output: 0 once all of it is written, otherwise 1
// with the reason, as a full disk or a file-size limit must not pass for a
// complete export.
int writeOutput(const std::string &text);

// An export's file at path, written whole or not at all (a temporary, then
// renamed); never the keyboard from which it is made. Answers the exit code.
int writeExport(const std::string &from, const std::string &path, const std::string &bytes);

// The X server of the session, or none with the reason said.
std::unique_ptr<XKeyboardServer> sessionKeyboard();

// Says on stderr which keys have no X keycode and are left out.
void reportUnmapped(const std::vector<std::string> &keys);

} // namespace morva
