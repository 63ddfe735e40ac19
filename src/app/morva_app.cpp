/*
 * Runs the program's start-up and shut-down and serves the document with texts, paths and file
 * prompts. InitInstance works in a fixed order: the bundle first, since later messages take their
 * texts from it, then the product directories, the keysym table, the document, and last the
 * command line with the keyboard file it names. A step that fails ends start-up with false.
 * ExitInstance takes the same pieces down, the document first and the bundle last.
 */
#include "morva_app.h"

#include "app/command_line.h"
#include "app/help_request.h"
#include "app/qt_translations.h"
#include "document/morva_doc.h"
#include "platform/string_ids.h"
#include "platform/system_language.h"

#include "platform/file_limits.h"

#include <QFileInfo>

namespace morva {

CMorvaApp::CMorvaApp(Services &services) : m_services(services) {}

// Defined here because the header only declares CMorvaDoc, and the unique_ptr needs the whole type
// to delete it.
CMorvaApp::~CMorvaApp() = default;

// Before start-up publishes a string table in the services, and after shut-down withdraws it, the
// text comes from the bundle object directly.
std::string CMorvaApp::text(int id) const
{
    return m_services.strings ? m_services.strings->text(id) : m_resources.strings().text(id);
}

std::string CMorvaApp::launchToken() const
{
    if (m_services.settings) {
        if (auto token = m_services.settings->value("LaunchToken"))
            return *token;
    }
    return kDefaultLaunchToken;
}

// Stops at the first directory that is empty or does not exist; the members after it keep their
// earlier values.
bool CMorvaApp::fetchProductDirectories()
{
    // Paths keep their case: the file system tells "Keyboards" from "keyboards".
    struct {
        int index;
        std::string *into;
    } wanted[] = {{InstallDirectory, &m_installDir}, {KeyboardDirectory, &m_keyboardDir}, {AuxiliaryDirectory, &m_auxiliaryDir}};
    for (auto &w : wanted) {
        *w.into = m_services.directories->directory(w.index);
        if (w.into->empty() || !QFileInfo::exists(QString::fromLocal8Bit(*w.into)))
            return false;
    }
    return true;
}

std::string CMorvaApp::keysymFilePath() const { return joinPath(m_keyboardDir, text(sid::KeysymFile)); }

bool CMorvaApp::keysymFileWithinLimit() const
{
    const std::string path = keysymFilePath();
    const std::optional<uint64_t> size = sizeOverLimit(path, FileKind::KeysymTable);
    if (size) {
        m_services.messages->show(messageById(sid::FileTooLarge, MessageIcon::Warning,
                                              {path, std::to_string(*size), std::to_string(sizeLimit(FileKind::KeysymTable))}));
    }
    return !size;
}

// A file over the limit empties the table instead of leaving the old definitions in place, and
// still counts as a reload.
void CMorvaApp::reloadKeysymTable()
{
    if (keysymFileWithinLimit())
        m_keysyms.reload(keysymFilePath());
    else
        m_keysyms.clear();
    ++m_keysymReloads;
}

bool CMorvaApp::InitInstance(const std::string &commandLine, const std::vector<std::string> &bundleDirs)
{
    MessageService &messages = *m_services.messages;
    const char *base = "MORVA.NLS";
    bool loaded = m_resources.load(base, bundleDirs, *m_services.settings, systemUiLanguage());
    // A translation no installed font can draw would show empty boxes; the
    // base bundle reads on every desktop.
    if (loaded && m_services.fonts && !m_resources.languageCode().empty()
        && !m_services.fonts->useFor(m_resources.strings().text(sid::BundleLocale)))
        loaded = m_resources.loadFile(base, bundleDirs);
    if (!loaded) {
        MessageRequest r;
        // No string table is loaded at this point, so the message has to carry its text itself.
        r.literalText = "Unable to load the resources file morva.nls !";
        r.icon = MessageIcon::Error;
        messages.show(r);
        return false;
    }
    m_services.strings = &m_resources.strings();
    // The old translator goes before the new one is installed, so the two are never installed
    // together.
    m_qtTranslations.reset();
    m_qtTranslations = installQtTranslations(m_resources.strings().contains(sid::BundleLocale) ? text(sid::BundleLocale) : "");
    if (!fetchProductDirectories())
        return false;
    // The size is checked now so that the user is told at start-up; the reading waits for the
    // first lookup. An oversized file leaves the table empty, and start-up goes on.
    if (keysymFileWithinLimit())
        m_keysyms.loadWhenRead(keysymFilePath());
    createDocument();

    LaunchCheck check = checkCommandLine(commandLine, launchToken());
    switch (check.verdict) {
    case LaunchVerdict::Empty:
    case LaunchVerdict::BadToken:
        messages.show(messageById(sid::StartedByConfigurationTool, MessageIcon::None));
        return false;
    case LaunchVerdict::NoSpace:
        return true; // no document and no window: the program ends at once
    case LaunchVerdict::PathAccepted:
        break;
    }
    if (!QFileInfo::exists(QString::fromLocal8Bit(check.keyboardPath))) {
        messages.show(messageById(sid::FileNotFound, MessageIcon::Warning, {check.keyboardPath}));
        return false;
    }
    if (!m_document->OnOpenDocument(check.keyboardPath))
        return false;
    m_document->SetPathName(check.keyboardPath);
    // Set only once the keyboard file is open, so hasMainWindow stays false on the other ways out,
    // including the one that returns true.
    m_mainWindowWanted = true;
    return true;
}

CMorvaDoc &CMorvaApp::createDocument()
{
    // The new document is built before a previous one is destroyed, and references to the previous
    // one end here.
    m_document = std::make_unique<CMorvaDoc>(*this, m_services);
    return *m_document;
}

int CMorvaApp::ExitInstance()
{
    // The document goes first because it was built on this object and the services. The services
    // live outside this object, so their string pointer is cleared before the bundle it points
    // into is unloaded.
    m_document.reset();
    m_keysyms.clear();
    m_services.strings = nullptr;
    m_qtTranslations.reset();
    m_resources.unload();
    return 0;
}

void CMorvaApp::WinHelp(uint32_t data, unsigned command)
{
    if (!m_services.help)
        return;
    std::string install = m_services.directories->directory(InstallDirectory);
    // Help in the interface's language where it is installed, else the
    // suite's own file.
    std::string path = helpFilePath(install);
    const std::string translated = translatedHelpPath(path, m_resources.languageCode());
    // The translated file is taken only when it can be read; otherwise path still names the
    // suite's own file.
    if (translated != path && QFileInfo(QString::fromLocal8Bit(translated)).isReadable())
        path = translated;
    m_services.help->showContext(path, helpContextFor(data, command));
}

bool CMorvaApp::DoPromptFileName(std::string &fileName, int titleId, unsigned flags, bool open)
{
    if (!m_services.filePrompt)
        return false;
    FilePromptRequest request;
    request.title = text(titleId);
    request.initialName = fileName.size() > kSuitePathLength ? fileName.substr(0, kSuitePathLength) : fileName;
    request.initialDirectory = m_keyboardDir;
    request.filterDescription = text(sid::KeyboardFileFilter);
    // The first two flags are added to whatever the caller passes, and PromptShowHelp is masked
    // out last, so a caller cannot switch it on.
    request.flags = (PromptHideReadOnly | PromptOverwrite | flags) & ~static_cast<unsigned>(PromptShowHelp);
    request.open = open;
    std::string chosen;
    if (!m_services.filePrompt->prompt(request, chosen))
        return false;
    // The caller's name changes only after a choice was made; a cancelled prompt leaves it as it
    // was.
    fileName = chosen;
    return true;
}

} // namespace morva
