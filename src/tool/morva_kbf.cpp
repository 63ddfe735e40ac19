// morva-kbf: keyboard files from the command line, on the editor's own code.
#include "app/morva_app.h"
#include "document/layout_file.h"
#include "document/morva_doc.h"
#include "keymap/keysym_names.h"
#include "keymap/typing_check.h"
#include "keymap/x_apply.h"
#include "keymap/xkb_import.h"
#include "keymap/compose_export.h"
#include "keymap/xkb_export.h"
#include "keymap/xkb_install.h"
#include "keymap/xmodmap_export.h"
#include "platform/confined_file.h"
#include "platform/file_transaction.h"
#include "platform/key_names.h"
#include "platform/printable_text.h"
#include "platform/product_directories.h"
#include "platform/settings_store.h"
#include "platform/string_ids.h"
#include "tool/character_search.h"
#include "tool/console_services.h"
#include "tool/keyboard_dump.h"
#ifdef MORVA_HAVE_XCB_KEYBOARD
#include "platform/xcb/xcb_keyboard.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

using namespace morva;

namespace {

const char usageText[] =
    "usage: morva-kbf [--keyboard-dir DIR] dump FILE.kbf\n"
    "       morva-kbf [--keyboard-dir DIR] resave FILE.kbf [NEW.kbf]\n"
    "       morva-kbf [--keyboard-dir DIR] export-xmodmap FILE.kbf\n"
    "       morva-kbf [--keyboard-dir DIR] export-xkb FILE.kbf\n"
    "       morva-kbf [--keyboard-dir DIR] apply-x FILE.kbf [--force]\n"
    "       morva-kbf [--keyboard-dir DIR] import-x NEW.kbf --layout LAYOUT.kbt [--name NAME]\n"
    "                 [--description TEXT]\n"
    "       morva-kbf [--keyboard-dir DIR] import-xkb NEW.kbf --layout LAYOUT.kbt --xkb-layout XKBLAYOUT\n"
    "                 [--xkb-variant VARIANT] [--xkb-options OPTIONS] [--name NAME] [--description TEXT]\n"
    "       morva-kbf [--keyboard-dir DIR] export-compose FILE.kbf [--into COMPOSEFILE]\n"
    "       morva-kbf [--keyboard-dir DIR] install-xkb FILE.kbf [--name NAME]\n"
    "       morva-kbf uninstall-xkb NAME\n"
    "       morva-kbf layout FILE.kbt\n"
    "       morva-kbf [--keyboard-dir DIR] find FILE.kbf CHARACTER\n"
    "       morva-kbf --help | --version\n";

// A command line the tool does not take: the usage on stderr, exit 2.
int usage()
{
    std::cerr << usageText;
    return 2;
}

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

// Writes text to standard output: 0 once all of it is written, otherwise 1
// with the reason, as a full disk or a file-size limit must not pass for a
// complete export.
int writeOutput(const std::string &text)
{
    errno = 0;
    const size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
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

int printLayout(const std::string &path)
{
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        std::cerr << "morva-kbf: cannot read " << printableText(path) << '\n';
        return 1;
    }
    LayoutContents layout;
    if (!readLayout(bytes, layout, 0)) {
        std::cerr << "morva-kbf: " << printableText(path) << " ends before its layout is complete\n";
        return 1;
    }
    std::ostringstream text;
    dumpLayout(layout, text);
    return writeOutput(text.str());
}

// The X server of the session, or why there is none to use.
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

void reportUnmapped(const std::vector<std::string> &keys)
{
    for (const std::string &key : keys)
        std::cerr << "morva-kbf: the key " << printableText(key) << " has no X keycode and is left out\n";
}

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGXFSZ, SIG_IGN); // a file-size limit is a write error, not the end
    QCoreApplication qapp(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string keyboardDir;
    if (args.size() >= 2 && args[0] == "--keyboard-dir") {
        keyboardDir = QDir(QString::fromLocal8Bit(args[1])).absolutePath().toLocal8Bit().toStdString();
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << usageText;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "morva-kbf " MORVA_VERSION "\n";
        return 0;
    }
    if (args.size() < 2)
        return usage();
    const std::string command = args[0];
    if (command == "layout")
        return args.size() == 2 ? printLayout(args[1]) : usage();
    // import-xkb reads a desktop layout through libxkbcommon where import-x
    // reads the session's keymap; both make a new keyboard the same way.
    const bool importsDesktopLayout = command == "import-xkb";
    const bool imports = command == "import-x" || importsDesktopLayout;
    // import-x's options, each with a value: --layout (needed), --name, --description;
    // import-xkb's also --xkb-layout (needed), --xkb-variant, --xkb-options.
    std::map<std::string, std::string> options;
    if (imports) {
        for (size_t i = 2; i < args.size(); i += 2) {
            const std::string &option = args[i];
            const bool desktopOption =
                option == "--xkb-layout" || option == "--xkb-variant" || option == "--xkb-options";
            if (i + 1 == args.size()
                || (option != "--layout" && option != "--name" && option != "--description"
                    && !(importsDesktopLayout && desktopOption))
                || options.count(option))
                return usage();
            options[option] = args[i + 1];
        }
        if (!options.count("--layout") || (importsDesktopLayout && options["--xkb-layout"].empty()))
            return usage();
    }
    // apply-x --force: a keyboard that would lock the user out is applied all the same.
    const bool force = command == "apply-x" && args.size() == 3 && args[2] == "--force";
    if (force)
        args.pop_back();
    // export-compose writes to standard output, or into a compose file of
    // the user's between marked lines (--into), keeping the rest of it.
    std::string composeInto;
    if (command == "export-compose" && args.size() == 4 && args[2] == "--into" && !args[3].empty()) {
        composeInto = args[3];
        args.resize(2);
    }
    // install-xkb FILE.kbf [--name NAME]: the layout name defaults to the file's.
    std::string xkbName;
    if (command == "install-xkb" && args.size() == 4 && args[2] == "--name") {
        xkbName = args[3];
        args.resize(2);
    }
    const bool finds = command == "find";
    const bool readsOnly = command == "export-compose" || command == "dump" || command == "export-xmodmap"
                           || command == "export-xkb" || command == "apply-x" || finds
                           || command == "install-xkb" || command == "uninstall-xkb";
    if ((!readsOnly || args.size() != (finds ? 3 : 2)) && (command != "resave" || args.size() > 3) && !imports)
        return usage();

    QtSettingsStore settings;
    std::string appDir = QCoreApplication::applicationDirPath().toLocal8Bit().toStdString();
    SettingsDirectories defaults(settings, defaultProductDirectories(appDir));
    OverriddenDirectories directories(defaults, keyboardDir);
    PcKeyNames keyNames;
    NoScreen screen;
    FixedLayoutSource noLayout;
    PresetPrompt prompt;
    Services services;
    ConsoleMessages messages(std::cerr, services);
    wireServices(services, {messages, prompt, keyNames, directories, settings, screen, noLayout});

    CMorvaApp app(services);
    std::string install = directories.directory(InstallDirectory);
    if (app.m_resources.load("MORVA.NLS", {appDir, install}, settings, 0x09))
        services.strings = &app.m_resources.strings();
    app.m_installDir = install;
    app.m_keyboardDir = directories.directory(KeyboardDirectory);
    app.m_auxiliaryDir = directories.directory(AuxiliaryDirectory);
    CMorvaDoc &doc = app.createDocument();

    const std::string &path = args[1];
    if (command == "uninstall-xkb") {
        const XkbInstallOutcome outcome = uninstallXkbLayout(userXkbFolder(), path);
        if (!outcome.ok()) {
            messages.show(messageById(outcome.messageId, MessageIcon::Error, outcome.inserts));
            return 1;
        }
        messages.show(messageById(sid::XkbUninstalled, MessageIcon::Information, {path, userXkbFolder()}));
        return 0;
    }
    std::unique_ptr<XKeyboardServer> session;
    XKeyboardState sessionState;
    if (importsDesktopLayout) {
        std::string error;
        if (!compileDesktopLayout({options["--xkb-layout"], options["--xkb-variant"], options["--xkb-options"]},
                                  sessionState, error)) {
            std::cerr << "morva-kbf: " << error << '\n';
            return 1;
        }
    } else if (imports || command == "apply-x") {
        session = sessionKeyboard();
        std::string error;
        if (!session)
            return 1;
        if (!session->read(sessionState, error)) {
            std::cerr << "morva-kbf: " << error << '\n';
            return 1;
        }
    }
    if (imports) {
        // A new keyboard on the layout, written first with default bindings,
        // then opened, bound from the session and saved as the editor does.
        if (QFileInfo::exists(QString::fromLocal8Bit(path))) {
            std::cerr << "morva-kbf: " << printableText(path) << " exists; " << command << " writes a new keyboard file only\n";
            return 1;
        }
        // The layout is named relative to the keyboard directory; a path to
        // a file inside it is taken as that name.
        std::string layout = options["--layout"];
        if (QFileInfo(QString::fromLocal8Bit(layout)).isAbsolute() && liesInside(app.m_keyboardDir, layout)) {
            const QDir root(QFileInfo(QString::fromLocal8Bit(app.m_keyboardDir)).canonicalFilePath());
            const QFileInfo file(QString::fromLocal8Bit(layout));
            const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
            layout = root.relativeFilePath(folder + "/" + file.fileName()).toLocal8Bit().toStdString();
        }
        const std::string name = options.count("--name")
                                     ? options["--name"]
                                     : QFileInfo(QString::fromLocal8Bit(path)).completeBaseName().toLocal8Bit().toStdString();
        const std::string description = options.count("--description") ? options["--description"]
                                         : importsDesktopLayout
                                             ? "The desktop layout " + options["--xkb-layout"]
                                                   + (options["--xkb-variant"].empty() ? "" : "(" + options["--xkb-variant"] + ")")
                                             : std::string("The keymap of an X session");
        // They go into the new file's [main] section as they are.
        if ((name + layout + description).find_first_of("\r\n") != std::string::npos) {
            std::cerr << "morva-kbf: a name, layout or description with a line break cannot go into a keyboard file\n";
            return 1;
        }
        FileTransaction create;
        create.add(path, "[main]\nKeyboardLayout=" + layout + "\nname=" + name + "\ndesc=" + description
                             + "\nmaxcolumns=4\nlocalnumlock=0\n"
                               "UnlatchedNumLock=0\nUnlatchedScrollLock=0\nUnlatchedCapsLock=0\n[keys]\n");
        if (!create.commit() || !doc.OnOpenDocument(path)) {
            QFile::remove(QString::fromLocal8Bit(path));
            return 1;
        }
        doc.SetPathName(path);
        reportUnmapped(bindKeysFromState(doc, sessionState, xkbKeysymName));
        // A warning: the keyboard is made all the same.
        const std::string notCarried = keysNotCarriedText(keysNotCarried(doc, sessionState), xkbKeysymName);
        if (!notCarried.empty())
            messages.show(messageById(sid::XSessionLevelsNotCarried, MessageIcon::Warning, {notCarried}));
        if (!doc.OnFileSave()) {
            QFile::remove(QString::fromLocal8Bit(path));
            return 1;
        }
        return 0;
    }
    if (!QFileInfo::exists(QString::fromLocal8Bit(path))) {
        messages.show(messageById(sid::FileNotFound, MessageIcon::Warning, {path}));
        return 1;
    }
    // A dump reads only: old strings are shown converted, not stored.
    doc.setReadOnlyOpen(readsOnly);
    if (!doc.OnOpenDocument(path))
        return 1;
    // Old strings that could not be converted: said on stderr, nothing written.
    if (doc.conversionFailed())
        return 1;
    doc.SetPathName(path);
    if (command == "dump") {
        std::ostringstream text;
        dumpKeyboard(doc, text);
        return writeOutput(text.str());
    }
    if (finds) {
        // Its list goes out through the same checked write as dump's.
        std::ostringstream text;
        const int found = printCharacterPlaces(doc, app.m_keysyms, args[2], text, std::cerr);
        const int written = writeOutput(text.str());
        return written ? written : found;
    }
    if (command == "apply-x") {
        const XKeymap map = xKeymapOf(doc);
        const XKeyboardState next = stateWithKeymap(sessionState, map);
        const TypingKeys typing = typingKeysOf(next);
        for (const auto &[missing, refusal] : {std::pair{!typing.letter, sid::XApplyRefusedNoLetter},
                                               std::pair{!typing.enter, sid::XApplyRefusedNoReturn}}) {
            if (missing && !force) {
                messages.show(messageById(refusal, MessageIcon::Error, {path}));
                return 1;
            }
        }
        std::string error;
        if (!session->write(next, error)) {
            std::cerr << "morva-kbf: " << error << '\n';
            return 1;
        }
        reportUnmapped(map.unmapped);
        return 0;
    }
    if (command == "install-xkb") {
        const std::string name = xkbName.empty() ? defaultXkbLayoutName(path) : xkbName;
        const std::string description = !doc.keyboardDescription().empty() ? doc.keyboardDescription()
                                        : !doc.keyboardName().empty()      ? doc.keyboardName()
                                                                   : name;
        const XkbInstallOutcome outcome = installXkbLayout(doc, userXkbFolder(), name, description);
        if (!outcome.ok()) {
            messages.show(messageById(outcome.messageId, MessageIcon::Error, outcome.inserts));
            return 1;
        }
        reportUnmapped(xKeymapOf(doc).unmapped);
        for (const std::string &key : outcome.leftOut)
            std::cerr << "morva-kbf: the key " << printableText(key) << " has no evdev key name and is left out\n";
        messages.show(messageById(sid::XkbInstalled, MessageIcon::Information, {name, userXkbFolder()}));
        return 0;
    }
    if (command == "export-compose") {
        const ComposeExport sequences = xcomposeSequences(doc, composeLocale());
        const std::string name = QFileInfo(QString::fromLocal8Bit(path)).fileName().toLocal8Bit().toStdString();
        if (composeInto.empty()) {
            std::cout << xcomposeFile(sequences, name);
        } else {
            std::string existing;
            if (QFileInfo::exists(QString::fromLocal8Bit(composeInto)) && !readWholeFile(composeInto, existing)) {
                std::cerr << "morva-kbf: cannot read " << composeInto << '\n';
                return 1;
            }
            FileTransaction write;
            write.add(composeInto, mergeIntoXcompose(existing, sequences, name));
            if (!write.commit()) {
                std::cerr << "morva-kbf: cannot write " << composeInto << '\n';
                return 1;
            }
        }
        for (const std::string &line : sequences.notExpressed)
            std::cerr << "morva-kbf: not expressible in XCompose, left out: " << line << '\n';
        return 0;
    }
    if (command == "export-xmodmap" || command == "export-xkb") {
        const XKeymap map = xKeymapOf(doc);
        const std::string name = QFileInfo(QString::fromLocal8Bit(path)).fileName().toLocal8Bit().toStdString();
        const int written = writeOutput(command == "export-xkb" ? xkbKeymap(map, name) : xmodmapExpressions(map, name));
        reportUnmapped(map.unmapped);
        return written;
    }
    const int messagesBefore = messages.shown();
    bool saved;
    if (args.size() == 3) {
        prompt.answer = args[2];
        saved = doc.OnFileSaveAs();
    } else if (!QFileInfo(QString::fromLocal8Bit(path)).isWritable()) {
        // The editor would ask for another name; here there is none to ask.
        messages.show(messageById(sid::FileNotWritten, MessageIcon::Error, {path, std::strerror(EACCES)}));
        return 1;
    } else {
        saved = doc.OnFileSave();
    }
    if (!saved && messages.shown() == messagesBefore)
        messages.show(messageById(sid::KeyboardNotSaved, MessageIcon::Error, {path}));
    return saved ? 0 : 1;
}
