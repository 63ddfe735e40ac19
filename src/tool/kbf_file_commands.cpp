// morva-kbf's commands on keyboard and layout files: dump, resave, layout, find.
#include "tool/kbf_commands.h"

#include "document/layout_file.h"
#include "keymap/compose_export.h"
#include "platform/file_limits.h"
#include "platform/file_transaction.h"
#include "platform/printable_text.h"
#include "platform/string_ids.h"
#include "tool/character_search.h"
#include "tool/kbf_tool.h"
#include "tool/keyboard_dump.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>

namespace morva {

int dumpCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    // A dump reads only: old strings are shown converted, not stored.
    if (!tool.open(run.arguments[0], true))
        return 1;
    std::ostringstream text;
    dumpKeyboard(tool.doc(), text);
    return writeOutput(text.str());
}

int resaveCommand(const KbfInvocation &run)
{
    const std::string &path = run.arguments[0];
    const bool saveAs = run.arguments.size() == 2;
    // Checked before the open, which may already store old strings.
    if (saveAs && !run.has("force") && QFileInfo::exists(QString::fromLocal8Bit(run.arguments[1]))) {
        std::cerr << "morva-kbf: " << printableText(run.arguments[1]) << " exists; resave replaces it only with --force\n";
        return 1;
    }
    KbfTool tool(run);
    if (!tool.open(path, false))
        return 1;
    ConsoleMessages &messages = tool.messages();
    const int messagesBefore = messages.shown();
    bool saved;
    if (saveAs) {
        tool.prompt().answer = run.arguments[1];
        saved = tool.doc().OnFileSaveAs();
    } else if (!QFileInfo(QString::fromLocal8Bit(path)).isWritable()) {
        // The editor would ask for another name; here there is none to ask.
        messages.show(messageById(sid::FileNotWritten, MessageIcon::Error, {path, std::strerror(EACCES)}));
        return 1;
    } else {
        saved = tool.doc().OnFileSave();
    }
    if (!saved && messages.shown() == messagesBefore)
        messages.show(messageById(sid::KeyboardNotSaved, MessageIcon::Error, {path}));
    // What the open itself already stored stays stored: say so, since the
    // failed save's message says that nothing changed.
    if (!saved && tool.doc().convertedOldStrings())
        messages.show(messageById(sid::OldStringsConvertedNotSaved, MessageIcon::Information, {path}));
    return saved ? 0 : 1;
}

int layoutCommand(const KbfInvocation &run)
{
    const std::string &path = run.arguments[0];
    if (const std::optional<uint64_t> size = sizeOverLimit(path, FileKind::Layout)) {
        KbfTool tool(run);
        tool.messages().show(messageById(sid::FileTooLarge, MessageIcon::Error,
                                         {path, std::to_string(*size), std::to_string(sizeLimit(FileKind::Layout))}));
        return 1;
    }
    std::string bytes;
    if (readFile(path, bytes, sizeLimit(FileKind::Layout)) != ReadResult::Read) {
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

int findCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    if (!tool.open(run.arguments[0], true))
        return 1;
    // Its list goes out through the same checked write as dump's.
    std::ostringstream text;
    const int found =
        printCharacterPlaces(tool.doc(), tool.app().m_keysyms, run.arguments[1], composeLocale(), text, std::cerr);
    const int written = writeOutput(text.str());
    return written ? written : found;
}

} // namespace morva
