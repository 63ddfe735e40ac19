#pragma once
// CMorvaApp, the application object: owns the product directories, the
// keysym definition table, the resource bundle and the document; runs
// start-up and shut-down.
#include "app/help_request.h"
#include "app/keysym_table.h"
#include "app/resource_library.h"
#include "document/document_environment.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QTranslator>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;

class CMorvaApp : public DocumentEnvironment {
public:
    explicit CMorvaApp(Services &services);
    ~CMorvaApp() override;

    // Start-up; true lets the program run its event loop. bundleDirs are where
    // the resource bundles are looked for (the program's directory first).
    bool InitInstance(const std::string &commandLine, const std::vector<std::string> &bundleDirs);
    int ExitInstance();

    // False when a directory does not exist.
    bool fetchProductDirectories();
    // The help entry point: a context number with the context command, or the
    // help index (data 0, command 3).
    void WinHelp(uint32_t data, unsigned command = kHelpContext);
    bool DoPromptFileName(std::string &fileName, int titleId, unsigned flags, bool open);
    void reloadKeysymTable();
    // How often the table was reloaded: a reload reads the whole file.
    int keysymReloads() const { return m_keysymReloads; }
    std::string keysymFilePath() const;
    // False, and said, when keysyms.ini is larger than any keysym table.
    bool keysymFileWithinLimit() const;
    std::string text(int id) const override;
    const std::string &keyboardDirectory() const override { return m_keyboardDir; }
    bool promptFileName(std::string &fileName, int titleId, unsigned flags, bool open) override
    {
        return DoPromptFileName(fileName, titleId, flags, open);
    }
    std::string launchToken() const;

    CMorvaDoc *document() const { return m_document.get(); }
    // The document the program works on (made by start-up; tools make it
    // themselves).
    CMorvaDoc &createDocument();
    Services &services() { return m_services; }
    // Whether start-up left a document for the main window to show.
    bool hasMainWindow() const { return m_mainWindowWanted; }

    static constexpr unsigned kHelpContext = kHelpContextCommand;
    static constexpr unsigned kHelpIndex = kHelpIndexCommand;

    std::string m_installDir;
    std::string m_keyboardDir;
    std::string m_auxiliaryDir;
    KeysymTable m_keysyms;
    ResourceLibrary m_resources;

private:
    Services &m_services;
    std::unique_ptr<CMorvaDoc> m_document;
    std::unique_ptr<QTranslator> m_qtTranslations; // Qt's own texts in the bundle's language
    bool m_mainWindowWanted = false;

private:
    int m_keysymReloads = 0;
};

} // namespace morva
