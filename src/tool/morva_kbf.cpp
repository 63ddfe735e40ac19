// morva-kbf: keyboard files from the command line, on the editor's own code.
// A command is a row of the table below and a handler (kbf_commands.h); the
// usage, --help and the checks of the command line come from the table, and
// tests/package/test_man_pages.py holds the manual page to it.
#include "platform/printable_text.h"
#include "tool/kbf_command_line.h"
#include "tool/kbf_commands.h"
#include "tool/kbf_tool.h"

#include <QCoreApplication>

#include <csignal>
#include <iostream>
#include <memory>

using namespace morva;

namespace {

// An option a command cannot do without; a command whose synopsis leaves
// --keyboard-dir out (it reads no keyboard directory).
constexpr bool kNeeded = true;
// Stands in a row's place after the handler, where a bare false would not tell what it turns off.
constexpr bool kNoKeyboardDir = false;
// The fields of a command row go by position, so a row that sets the last one, kPaints, has to
// spell out the keyboard directory field before it as well. That is why the picture row names
// both.
constexpr bool kUsesKeyboardDir = true, kPaints = true;

// The first list describes each option once; the second holds the commands, which refer to those
// options by name. A command row gives its name, its arguments, its options, its help, its handler
// and then the two flags. In {{"layout", kNeeded}, {"name"}} the layout must be given and the name
// may be left out. Handlers read their arguments by position, as pictureCommand takes arguments[0]
// for the keyboard and arguments[1] for the output, so changing the order in a row means changing
// its handler too.
const KbfTable kTable = {
    {
        {.name = kKeyboardDirOption, .valueName = "DIR", .help = "the keyboard directory instead of the user's own",
         .everyCommand = true},
        {.name = "layout", .valueName = "LAYOUT.kbt",
         .help = "the new keyboard's layout, in the keyboard directory; import-xkb: the one the layout needs if not given"},
        {.name = "name", .valueName = "NAME",
         .help = "the new keyboard's name; install-xkb: the layout's; export-klc: its KBD name"},
        {.name = "description", .valueName = "TEXT", .help = "the new keyboard's description"},
        {.name = "xkb-layout", .valueName = "XKBLAYOUT", .help = "the desktop layout to import, such as de",
         .emptyRefused = true},
        {.name = "xkb-variant", .valueName = "VARIANT", .help = "its variant, such as nodeadkeys"},
        {.name = "xkb-options", .valueName = "OPTIONS", .help = "XKB options, comma-separated"},
        {.name = "into", .valueName = "COMPOSEFILE", .help = "a compose file to write into, keeping the rest",
         .emptyRefused = true},
        {.name = "include-locale", .help = "export-compose: include \"%L\", never a copy of the locale's sequences"},
        {.name = "force", .help = "apply-x: apply though refused; resave: replace NEW.kbf"},
        {.name = "dpi", .valueName = "N", .help = "picture: the PNG's dots per inch (96 draws the caps as the editor at 100 %)"},
        {.name = "page", .valueName = "a4|letter", .help = "picture: the PDF's page size (landscape)"},
        {.name = "no-cheat-sheet", .help = "picture: the keyboard alone, without its compose sequences, macros and dead keys"},
    },
    {
        {"dump", {"FILE.kbf"}, {}, "print everything the keyboard holds, one item a line", dumpCommand},
        {"resave", {"FILE.kbf", "[NEW.kbf]"}, {{"force"}}, "save the keyboard again, as the editor does", resaveCommand},
        {"export-xmodmap", {"FILE.kbf"}, {}, "print the keyboard as xmodmap expressions", exportXmodmapCommand},
        {"export-xkb", {"FILE.kbf"}, {}, "print the keyboard as an XKB keymap", exportXkbCommand},
        {"apply-x", {"FILE.kbf"}, {{"force"}}, "make the keyboard the X session's keymap", applyXCommand},
        {"restore-x", {}, {}, "put back the X session's keymap from before the first apply-x", restoreXCommand,
         kNoKeyboardDir},
        {"import-x", {"NEW.kbf"}, {{"layout", kNeeded}, {"name"}, {"description"}},
         "write a new keyboard from the X session's keymap", importXCommand},
        {"import-xkb", {"NEW.kbf"},
         {{"layout"}, {"xkb-layout", kNeeded}, {"xkb-variant"}, {"xkb-options"}, {"name"}, {"description"}},
         "write a new keyboard from a desktop layout", importXkbCommand},
        {"export-compose", {"FILE.kbf"}, {{"into"}, {"include-locale"}}, "print the compose sequences as an XCompose file",
         exportComposeCommand},
        {"install-xkb", {"FILE.kbf"}, {{"name"}}, "install the keyboard as a desktop layout", installXkbCommand},
        {"uninstall-xkb", {"NAME"}, {}, "remove a layout that install-xkb installed", uninstallXkbCommand, kNoKeyboardDir},
        {"layout", {"FILE.kbt"}, {}, "print a layout file's grid, outlines and keys", layoutCommand, kNoKeyboardDir},
        {"find", {"FILE.kbf", "CHARACTER"}, {}, "list the keys, compose sequences and dead keys that type a character", findCommand},
        {"import-klc", {"LAYOUT.klc", "NEW.kbf"}, {{"layout", kNeeded}, {"name"}, {"description"}},
         "write a new keyboard from a Windows layout source", importKlcCommand},
        {"export-klc", {"FILE.kbf", "OUT.klc"}, {{"name"}}, "write the keyboard as a Windows layout source",
         exportKlcCommand},
        {"import-kle", {"LAYOUT.json", "NEW.kbt"}, {}, "write a layout file from a keyboard-layout editor file",
         importKleCommand, kNoKeyboardDir},
        {"export-kle", {"FILE.kbf", "OUT.json"}, {}, "write the keyboard's outlines as a keyboard-layout editor file",
         exportKleCommand},
        {"picture", {"FILE.kbf", "OUT.pdf|OUT.svg|OUT.png"}, {{"dpi"}, {"page"}, {"no-cheat-sheet"}},
         "draw the keyboard with every column, and a cheat sheet, as a PDF, SVG or PNG", pictureCommand,
         kUsesKeyboardDir, kPaints},
    },
};

} // namespace

// The order matters: the signal is set before anything is written, and the command line is read
// before the application is made, because the command decides which kind of application that is.
// Reading first also means that the arguments are seen as typed, since Qt may take the ones it
// knows out of argv.
int main(int argc, char **argv)
{
    // The signal's default action would kill the process in the middle of a write. Ignored, it
    // lets the write fail with EFBIG, so writeOutput can give the reason and writeNewKeyboard can
    // remove its unfinished file.
    std::signal(SIGXFSZ, SIG_IGN); // a file-size limit is a write error, not the end
    // The program's own name is skipped: "morva-kbf dump a.kbf" hands over "dump" and "a.kbf".
    const KbfCommandLine line = readKbfCommandLine(kTable, std::vector<std::string>(argv + 1, argv + argc));
    // A command that draws has Qt's GUI application, on no display.
    const bool paints = line.asks == KbfCommandLine::Asks::Command && line.invocation.command->paints;
    // The command is looked at only when the line asks for one, as help, version and a refusal
    // have no command to run. The application lives until main returns, so it is there for the
    // whole of the handler, whose KbfTool asks it for the program's directory.
    const std::unique_ptr<QCoreApplication> qapp = paints ? kbfPaintingApplication(argc, argv)
                                                          : std::make_unique<QCoreApplication>(argc, argv);
    // Help and version are answers, so they go to standard output with exit code 0. A refused
    // command line exits with 2, which a script can tell from the 1 that commands such as picture
    // and apply-x return when they fail.
    switch (line.asks) {
    case KbfCommandLine::Asks::Help:
        std::cout << kbfHelp(kTable);
        return 0;
    case KbfCommandLine::Asks::Version:
        // The literals are joined by the compiler, so MORVA_VERSION has to be a string literal
        // itself.
        std::cout << "morva-kbf " MORVA_VERSION "\n";
        return 0;
    case KbfCommandLine::Asks::Refused:
        // The usage on stderr, then what was refused; exit 2.
        std::cerr << kbfUsage(kTable) << "morva-kbf: " << printableText(line.refusal) << '\n';
        return 2;
    // Leaves the switch for the handler call below; the other cases have returned by then.
    case KbfCommandLine::Asks::Command:
        break;
    }
    // The handler's result is the exit code of the process. A KbfTool made inside a handler is
    // gone when the handler returns, before the application it relies on is destroyed.
    return line.invocation.command->handler(line.invocation);
}
