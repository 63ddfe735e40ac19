// morva-kbf's commands that exchange keyboards with other tools: the
// Windows layout creator's sources (import-klc, export-klc) and the
// keyboard-layout editor's physical layouts (import-kle, export-kle).
#include "tool/kbf_commands.h"

#include "document/layout_file.h"
#include "keymap/compose_export.h"
#include "keymap/klc_export.h"
#include "keymap/klc_import.h"
#include "keymap/kle_export.h"
#include "keymap/kle_import.h"
#include "platform/key_names.h"
#include "platform/printable_text.h"
#include "tool/kbf_tool.h"

#include <QFileInfo>

#include <iostream>

namespace morva {

namespace {

// Prints one line per item on stderr, leaving standard output to a command's results; an empty
// list prints nothing.
void list(const char *what, const std::vector<std::string> &items)
{
    for (const std::string &item : items)
        std::cerr << "morva-kbf: " << what << ": " << printableText(item) << '\n';
}

} // namespace

int importKlcCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    const std::string &source = run.arguments[0];
    KlcLayout klc;
    std::string error;
    // The source is read whole before a keyboard is begun, so an unreadable one ends here and the
    // keyboard's name and description can be taken from klc below.
    if (!readKlcFile(source, klc, error)) {
        std::cerr << "morva-kbf: " << printableText(source) << " cannot be read as a Windows layout source: " << error
                  << '\n';
        return 1;
    }
    // The new keyboard is made by writeNewKeyboard, and the lambda fills in its keys. The lambda
    // captures klc and error by reference, which works because both outlive the call.
    return writeNewKeyboard(run, tool, run.arguments[1], run.value("layout"), klcKeyboardName(klc), klcKeyboardDescription(klc),
                            [&](CMorvaDoc &doc) {
                                KlcImport imported;
                                // On failure the reason is printed here and false goes back to
                                // writeNewKeyboard; the reports of what was lost are skipped, as
                                // there is no finished import to describe.
                                if (!bindKeysFromKlc(doc, klc, composeLocale(), imported, error)) {
                                    std::cerr << "morva-kbf: " << error << '\n';
                                    return false;
                                }
                                // Three kinds of loss are told apart: keys without a counterpart,
                                // parts of the source that were not carried over, and dead-key
                                // results that the desktop already makes. The last is a count, and
                                // zero prints nothing.
                                reportUnmapped(imported.unmapped);
                                list("not carried", imported.notCarried);
                                if (imported.leftToDesktop)
                                    std::cerr << "morva-kbf: " << imported.leftToDesktop
                                              << " dead-key results are the desktop's own compose sequences and are "
                                                 "left to them\n";
                                return true;
                            });
}

int exportKlcCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    const std::string &path = run.arguments[0], &out = run.arguments[1];
    // Asked with has(), not by an empty value, so a --name given as "" goes to the check below
    // instead of quietly falling back to the output file's name.
    const QString name = run.has("name") ? QString::fromLocal8Bit(run.value("name")) : klcNameOfPath(out);
    // Checked before the keyboard is opened, so a name Windows would not take costs no work and
    // writes nothing.
    if (!isKlcName(name)) {
        std::cerr << "morva-kbf: a Windows layout's name is 1 to " << kKlcNameLength
                  << " letters and digits, not " << printableText(run.value("name")) << '\n';
        return 1;
    }
    if (!tool.open(path, true))
        return 1;
    // The locale's compose table goes into the conversion along with the keyboard.
    const KlcExport exported = klcOfKeyboard(tool.doc(), name, composeLocale());
    const int written = writeExport(path, out, writeKlc(exported.layout));
    // What was lost is listed for a file that was really written; after a failed write the list
    // would describe a file that is not there.
    if (written == 0)
        list("not carried to Windows", exported.lost);
    return written;
}

int importKleCommand(const KbfInvocation &run)
{
    const std::string &source = run.arguments[0], &out = run.arguments[1];
    // Refused before the source is read, and without an option to override it, so an existing
    // layout file is not replaced by an import.
    if (QFileInfo::exists(QString::fromLocal8Bit(out))) {
        std::cerr << "morva-kbf: " << printableText(out) << " exists; import-kle writes a new layout file only\n";
        return 1;
    }
    KleKeyboard kle;
    KleImport imported;
    std::string error;
    // The second step runs only when the first has succeeded, and both put their reason into the
    // same string, so one message serves either failure.
    if (!readKleFile(source, kle, error) || !layoutOfKle(kle, PcKeyNames(), imported, error)) {
        std::cerr << "morva-kbf: " << printableText(source) << " cannot be read as a keyboard-layout editor file: "
                  << error << '\n';
        return 1;
    }
    const LayoutContents &layout = imported.layout;
    // A nonzero answer from the write is itself the exit code; the report and the counts below are
    // for a written file.
    if (const int written = writeExport(source, out, writeLayout(layout.gx, layout.gy, layout.outlines, layout.keys)))
        return written;
    list("not carried", imported.notCarried);
    // The summary goes to standard output, the list of what was not carried to stderr, so the two
    // can be redirected apart.
    std::cout << layout.outlines.size() << " outlines, " << layout.keys.size() << " of them bound to scan codes\n";
    return 0;
}

int exportKleCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    const std::string &path = run.arguments[0];
    // Opened for reading, as for a dump: old strings are converted for this run and not stored
    // back into the file.
    if (!tool.open(path, true))
        return 1;
    return writeExport(path, run.arguments[1], writeKle(kleOfKeyboard(tool.doc())));
}

} // namespace morva
