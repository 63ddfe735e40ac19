/*
 * Sets up the editor's application and document for one command run, and holds the steps that
 * several commands share. The KbfTool constructor wires the console services, makes the
 * application on them and asks it for a document; open or writeNewKeyboard then loads a file into
 * that document. The writers check their target first, go through a FileTransaction and turn the
 * result into an exit code, with the reason for a failure on stderr. The helpers for the X session
 * stand apart and need no KbfTool.
 */
#include "kbf_tool.h"

#include "platform/confined_file.h"
#include "platform/file_transaction.h"
#include "platform/printable_text.h"
#include "platform/string_ids.h"
#include "platform/system_language.h"
#ifdef MORVA_HAVE_XCB_KEYBOARD
#include "platform/xcb/xcb_keyboard.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace morva {

namespace {
// Paths are kept as std::string in the local 8-bit encoding; fromLocal8Bit is the way back
// wherever Qt needs one.
std::string localPath(const QString &path) { return path.toLocal8Bit().toStdString(); }
} // namespace

// Needs a living QCoreApplication, which knows the program's directory. The members are
// initialised in the order the class declares them: m_defaults reads m_settings and m_appDir, and
// m_directories refers to m_defaults, so moving a declaration can break this. A relative
// --keyboard-dir is taken from the working directory: "kb" run in /work becomes /work/kb. An empty
// string means no override.
KbfTool::KbfTool(const KbfInvocation &invocation)
    : m_appDir(localPath(QCoreApplication::applicationDirPath())),
      m_defaults(m_settings, defaultProductDirectories(m_appDir), bundledKeyboardDirectory(m_appDir)),
      m_directories(m_defaults, invocation.has(kKeyboardDirOption)
                                    ? localPath(QDir(QString::fromLocal8Bit(invocation.value(kKeyboardDirOption))).absolutePath())
                                    : std::string()),
      m_messages(std::cerr, m_services)
{
    // The services must be wired before the application is made, since it is constructed on them.
    wireServices(m_services, {m_messages, m_prompt, m_keyNames, m_directories, m_settings, m_screen, m_noLayout});
    CMorvaApp &app = m_app.emplace(m_services);
    const std::string install = m_directories.directory(InstallDirectory);
    // The language the editor speaks, by the same settings and locale, so
    // that a picture's words and the messages are the editor's own.
    if (app.m_resources.load("MORVA.NLS", {m_appDir, install}, m_settings, systemUiLanguage()))
        m_services.strings = &app.m_resources.strings();
    app.m_installDir = install;
    app.m_keyboardDir = m_directories.directory(KeyboardDirectory);
    app.m_auxiliaryDir = m_directories.directory(AuxiliaryDirectory);
    m_doc = &app.createDocument();
}

// Looks for the file first, so that a missing one gets its own message instead of reaching
// OnOpenDocument.
bool KbfTool::open(const std::string &path, bool readOnly)
{
    if (!QFileInfo::exists(QString::fromLocal8Bit(path))) {
        m_messages.show(messageById(sid::FileNotFound, MessageIcon::Warning, {path}));
        return false;
    }
    // Set before the open, which is when the document has to know that nothing may be stored.
    m_doc->setReadOnlyOpen(readOnly);
    if (!m_doc->OnOpenDocument(path))
        return false;
    // Old strings that could not be converted: said on stderr, nothing written.
    if (m_doc->conversionFailed())
        return false;
    // The document takes the path only once the open has fully succeeded.
    m_doc->SetPathName(path);
    return true;
}

int writeNewKeyboard(const KbfInvocation &run, KbfTool &tool, const std::string &path, const std::string &layoutName,
                     const std::string &defaultName, const std::string &description,
                     const std::function<bool(CMorvaDoc &)> &bind)
{
    const std::string &command = run.command->name;
    // The failure paths below delete the file at path. This check is what keeps them from deleting
    // a keyboard that was there before.
    if (QFileInfo::exists(QString::fromLocal8Bit(path))) {
        std::cerr << "morva-kbf: " << printableText(path) << " exists; " << command << " writes a new keyboard file only\n";
        return 1;
    }
    // The layout is named relative to the keyboard directory; a path to a
    // file inside it is taken as that name.
    CMorvaApp &app = tool.app();
    std::string layout = layoutName;
    if (QFileInfo(QString::fromLocal8Bit(layout)).isAbsolute() && liesInside(app.m_keyboardDir, layout)) {
        // Both the root and the file's folder are made canonical, so a symbolic link in either
        // cannot spoil the relative name. With the keyboard directory /kb, the layout
        // /kb/iso/de.kbt becomes iso/de.kbt.
        const QDir root(QFileInfo(QString::fromLocal8Bit(app.m_keyboardDir)).canonicalFilePath());
        const QFileInfo file(QString::fromLocal8Bit(layout));
        const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
        layout = root.relativeFilePath(folder + "/" + file.fileName()).toLocal8Bit().toStdString();
    }
    const std::string name = run.has("name")           ? run.value("name")
                             : !defaultName.empty() ? defaultName
                                                    : localPath(QFileInfo(QString::fromLocal8Bit(path)).completeBaseName());
    const std::string desc = run.has("description") ? run.value("description") : description;
    // They go into the new file's [main] section as they are.
    if ((name + layout + desc).find_first_of("\r\n") != std::string::npos) {
        // A line break would end the entry early, and the rest of the text would be read as a line
        // of its own.
        std::cerr << "morva-kbf: a name, layout or description with a line break cannot go into a keyboard file\n";
        return 1;
    }
    CMorvaDoc &doc = tool.doc();
    FileTransaction create;
    create.add(path, "[main]\nKeyboardLayout=" + layout + "\nname=" + name + "\ndesc=" + desc
                         + "\nmaxcolumns=4\nlocalnumlock=0\n"
                           "UnlatchedNumLock=0\nUnlatchedScrollLock=0\nUnlatchedCapsLock=0\n[keys]\n");
    if (!create.commit() || !doc.OnOpenDocument(path)) {
        QFile::remove(QString::fromLocal8Bit(path));
        return 1;
    }
    doc.SetPathName(path);
    // When bind answers false the save is skipped, and the file written above is removed.
    if (!bind(doc) || !doc.OnFileSave()) {
        QFile::remove(QString::fromLocal8Bit(path));
        return 1;
    }
    return 0;
}

// Output is buffered, so a full disk may show only at the flush; both the count written and the
// flush have to succeed.
int writeOutput(const std::string &text)
{
    errno = 0;
    const size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
    // Kept before fflush can change errno, so the first failure is the one reported.
    int reason = errno;
    const bool flushed = std::fflush(stdout) == 0;
    if (written == text.size() && flushed)
        return 0;
    if (!reason)
        reason = errno;
    std::cerr << "morva-kbf: the output could not be written"
              << (reason ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
    return 1;
}

int writeExport(const std::string &from, const std::string &path, const std::string &bytes)
{
    const QFileInfo out(QString::fromLocal8Bit(path));
    // Canonical paths match even when one name is a link or is written another way. A missing file
    // has an empty canonical path, hence the test for existence first.
    if (out.exists() && out.canonicalFilePath() == QFileInfo(QString::fromLocal8Bit(from)).canonicalFilePath()) {
        std::cerr << "morva-kbf: " << printableText(path) << " is the keyboard itself\n";
        return 1;
    }
    FileTransaction write;
    write.add(path, bytes);
    if (!write.commit()) {
        std::cerr << "morva-kbf: cannot write " << printableText(path) << ": " << write.failure().reason << '\n';
        return 1;
    }
    return 0;
}

// An empty unavailableReason means that the server can be used; callers must check for null.
std::unique_ptr<XKeyboardServer> sessionKeyboard()
{
#ifdef MORVA_HAVE_XCB_KEYBOARD
    auto server = std::make_unique<XcbKeyboardServer>();
    if (server->unavailableReason().empty())
        return server;
    std::cerr << "morva-kbf: " << printableText(server->unavailableReason()) << '\n';
#else
    std::cerr << "morva-kbf: built without xcb, so it cannot reach an X server\n";
#endif
    return nullptr;
}

// A notice only: the exit code stays the caller's, and an empty list prints nothing.
void reportUnmapped(const std::vector<std::string> &keys)
{
    for (const std::string &key : keys)
        std::cerr << "morva-kbf: the key " << printableText(key) << " has no X keycode and is left out\n";
}

} // namespace morva
