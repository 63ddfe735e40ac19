#pragma once
// The application object: owns the product directories, the paths of the
// open keyboard and layout, the help file path, the keysym definition table
// and the resource bundle; runs start-up and shut-down.
#include "app/keysym_table.h"
#include "app/resource_library.h"
#include "platform/services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;

class CMorvaApp {
public:
    explicit CMorvaApp(Services &services);
    ~CMorvaApp();

    // Start-up; true lets the program run its event loop. searchDirs are where
    // the resource bundles are looked for (the program's directory first).
    bool InitInstance(const std::string &commandLine, const std::vector<std::string> &bundleDirs);
    int ExitInstance();

    // 0, or -2 when a directory does not exist.
    int fetchProductDirectories();
    // The help entry point: a context number with the context command, or the
    // help index (data 0, command 3).
    void WinHelp(uint32_t data, unsigned command = kHelpContext);
    bool DoPromptFileName(std::string &fileName, int titleId, unsigned flags, bool open);
    void reloadKeysymTable();
    std::string keysymFilePath() const;
    std::string text(int id) const;
    std::string launchToken() const;

    CMorvaDoc *document() const { return m_document.get(); }
    // The document the program works on (made by start-up; tools make it
    // themselves).
    CMorvaDoc &createDocument();
    Services &services() { return m_services; }
    // Whether start-up left a document for the main window to show.
    bool hasMainWindow() const { return m_mainWindowWanted; }

    static constexpr unsigned kHelpContext = 1;
    static constexpr unsigned kHelpIndex = 3;

    std::string m_installDir;
    std::string m_keyboardDir;
    std::string m_auxiliaryDir;
    std::string m_layoutPath;
    std::string m_keyboardPath;
    std::string m_helpPath;
    KeysymTable m_keysyms;
    ResourceLibrary m_resources;

private:
    Services &m_services;
    std::unique_ptr<CMorvaDoc> m_document;
    bool m_mainWindowWanted = false;
};

// "dir" + "/" + "name", without doubling a separator the directory ends with.
std::string joinPath(const std::string &dir, const std::string &name);

} // namespace morva
