// morva-kbf's commands that write the keyboard in the desktop's formats:
// export-xmodmap, export-xkb, export-compose, install-xkb, uninstall-xkb.
#include "tool/kbf_commands.h"

#include "keymap/compose_export.h"
#include "keymap/xkb_export.h"
#include "keymap/xkb_install.h"
#include "keymap/xmodmap_export.h"
#include "platform/file_lock.h"
#include "platform/file_transaction.h"
#include "platform/paths.h"
#include "platform/printable_text.h"
#include "platform/string_ids.h"
#include "tool/kbf_tool.h"

#include <QFileInfo>

#include <cstdlib>
#include <iostream>

namespace morva {

namespace {

// Drops the folder, "/tmp/my.kbf" giving "my.kbf", so that the exported text names the keyboard
// without telling where it lies.
std::string fileName(const std::string &path)
{
    return QFileInfo(QString::fromLocal8Bit(path)).fileName().toLocal8Bit().toStdString();
}

int exportKeymap(const KbfInvocation &run, bool xkb)
{
    KbfTool tool(run);
    const std::string &path = run.arguments[0];
    if (!tool.open(path, true))
        return 1;
    // Both formats are written from this one keymap, and the report of unmapped keys is taken from
    // it too, so the report matches what was exported.
    const XKeymap map = xKeymapOf(tool.doc());
    const std::string name = fileName(path);
    const int written = writeOutput(xkb ? xkbKeymap(map, name) : xmodmapExpressions(map, name));
    // Reported whether or not the write succeeded; the exit code remains the write's.
    reportUnmapped(map.unmapped);
    return written;
}

} // namespace

int exportXmodmapCommand(const KbfInvocation &run) { return exportKeymap(run, false); }

int exportXkbCommand(const KbfInvocation &run) { return exportKeymap(run, true); }

// Opens the keyboard, prepares its compose sequences in two forms, chooses one after looking at
// the user's file, and then writes a whole file to standard output or merges into the one named by
// --into. What was left out or altered is told on stderr afterwards.
int exportComposeCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    const std::string &path = run.arguments[0];
    if (!tool.open(path, true))
        return 1;
    // To standard output, or into a compose file of the user's between
    // marked lines (--into), keeping the rest of it.
    const std::string composeInto = run.value("into");
    const std::string locale = composeLocale();
    // Prepares both forms, with the locale's sequences copied in and with them included. Which one
    // is used depends on the user's file, which has not been read yet.
    const ComposeForms forms = composeForms(tool.doc(), locale);
    const std::string name = fileName(path);
    // Exports at the same time read, merge and write the file one at a time.
    const ExclusiveFileLock lock(composeInto.empty() ? std::string() : folderOf(composeInto));
    // Stays empty for standard output and for a file that does not exist yet, so the merge then
    // starts from nothing.
    std::string existing;
    // A missing file is fine, but one that exists and cannot be read stops the export. Going on
    // with an empty text would replace the user's own lines with ours alone.
    if (!composeInto.empty() && QFileInfo::exists(QString::fromLocal8Bit(composeInto))
        && !readWholeFile(composeInto, existing)) {
        std::cerr << "morva-kbf: cannot read " << printableText(composeInto) << '\n';
        return 1;
    }
    // The locale's sequences copied where they would keep some of ours out,
    // unless --include-locale asks for the include "%L" form or the user's
    // file includes them itself.
    const std::string ownInclude = ownIncludeLine(existing);
    // Null stands for the include form. All three conditions must hold for a copy: the locale's
    // file was found, --include-locale was not given, and the user's file has no include of its
    // own, which would bring the same sequences in a second time.
    const LocaleCopy *copy = forms.copy.found() && !run.has("include-locale") && ownInclude.empty() ? &forms.copy : nullptr;
    // Must follow the same choice as copy, as both are handed to the writer together and the
    // reports below describe the chosen form.
    const ComposeExport &sequences = copy ? forms.copied : forms.included;
    int written = 0;
    if (composeInto.empty()) {
        written = writeOutput(xcomposeFile(sequences, name, copy));
    } else {
        bool endMarkMissing = false;
        FileTransaction write;
        write.add(composeInto, mergeIntoXcompose(existing, sequences, name, &endMarkMissing, copy));
        // HOME counts only as an absolute path; when it is unset, empty or relative, the folder of
        // the compose file takes its place.
        const char *home = std::getenv("HOME");
        write.keepUsersFile(composeInto, home && *home == '/' ? home : folderOf(composeInto));
        if (!write.commit()) {
            std::cerr << "morva-kbf: cannot write " << printableText(composeInto) << ": "
                      << printableText(write.failure().reason) << '\n';
            return 1;
        }
        // Told after the commit, since the warning is about a file that has now been written.
        if (endMarkMissing)
            tool.messages().show(messageById(sid::ComposeEndMarkMissing, MessageIcon::Warning, {composeInto}));
    }
    // With a copy, the user learns what was replaced and what the other form would leave out.
    // Without one, the warning appears when the user's own include line decided it; someone who
    // asked for --include-locale and has no such line is told nothing here.
    if (copy)
        std::cerr << "morva-kbf: the compose sequences of the locale " << printableText(locale) << " ("
                  << printableText(forms.copy.file) << ") are copied in without the " << forms.copy.replaced
                  << " that this keyboard's replace; --include-locale writes include \"%L\" instead, leaving out the "
                  << forms.included.shadowed << " of this keyboard's that begin like the locale's\n";
    else if (forms.copy.found() && !ownInclude.empty())
        tool.messages().show(messageById(sid::ComposeExportOwnInclude, MessageIcon::Warning,
                                         {composeInto, ownInclude, std::to_string(forms.included.shadowed)}));
    // Both lists belong to the form that was written, so a sequence dropped only in the other form
    // is not mentioned.
    for (const std::string &line : sequences.notExpressed)
        std::cerr << "morva-kbf: not expressible in XCompose, left out: " << printableText(line) << '\n';
    for (const std::string &line : sequences.composeKeyAdded)
        std::cerr << "morva-kbf: written to begin with the compose key: " << printableText(line) << '\n';
    return written;
}

// Opens the keyboard for reading, settles the layout's name and description, installs into the
// user's xkb folder and reports. A failed install ends with its message; the notes on keys left
// out follow a successful one.
int installXkbCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    const std::string &path = run.arguments[0];
    if (!tool.open(path, true))
        return 1;
    // The layout's name defaults to the file's; one given empty is no name,
    // and refused as that.
    const CMorvaDoc &doc = tool.doc();
    const std::string name = run.has("name") ? run.value("name") : defaultXkbLayoutName(path);
    // The description falls back step by step: the keyboard's description, then its name, then the
    // layout's name. A keyboard with neither text, installed as "mine", is described as "mine".
    const std::string description = !doc.keyboardDescription().empty() ? doc.keyboardDescription()
                                    : !doc.keyboardName().empty()      ? doc.keyboardName()
                                                                       : name;
    const XkbInstallOutcome outcome = installXkbLayout(doc, userXkbFolder(), name, description);
    if (!outcome.ok()) {
        // The outcome carries the message's id and its inserts, so the reason is worded by the
        // string table and not here.
        tool.messages().show(messageById(outcome.messageId, MessageIcon::Error, outcome.inserts));
        return 1;
    }
    // The keymap is built again here for its list of unmapped keys, which is separate from the
    // keys without an evdev name listed next.
    reportUnmapped(xKeymapOf(doc).unmapped);
    for (const std::string &key : outcome.leftOut)
        std::cerr << "morva-kbf: the key " << printableText(key) << " has no evdev key name and is left out\n";
    if (outcome.secondGroup)
        tool.messages().show(messageById(sid::XkbSecondGroupInstalled, MessageIcon::Information, {}));
    tool.messages().show(messageById(sid::XkbInstalled, MessageIcon::Information, {name, userXkbFolder()}));
    return 0;
}

// Works from the layout's name alone and opens no keyboard, so a layout can be removed after its
// keyboard file is gone. The name is the one used at installation, not a path: nothing here
// derives it from a file name.
int uninstallXkbCommand(const KbfInvocation &run)
{
    KbfTool tool(run); // for the messages' texts
    const std::string &name = run.arguments[0];
    const XkbInstallOutcome outcome = uninstallXkbLayout(userXkbFolder(), name);
    if (!outcome.ok()) {
        tool.messages().show(messageById(outcome.messageId, MessageIcon::Error, outcome.inserts));
        return 1;
    }
    tool.messages().show(messageById(sid::XkbUninstalled, MessageIcon::Information, {name, userXkbFolder()}));
    return 0;
}

} // namespace morva
