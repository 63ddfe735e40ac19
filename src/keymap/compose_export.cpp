/*
 * Turns the document's compose sequences into XCompose lines and writes them to a file the user
 * picks. Each sequence becomes up to four lines, one per column of its result, and what XCompose
 * cannot say is collected with a reason instead. The generated part sits between a begin and an
 * end mark, so a later export can replace it and keep the user's own lines. exportComposeFile runs
 * the whole path: prompt, conversion, merge or new file, write, report.
 */
#include "compose_export.h"

#include "binding/xsym.h"
#include "document/morva_doc.h"
#include "app/keysym_table.h"
#include "keymap/keysym_names.h"

#include <QString>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace morva {

namespace {
constexpr uint32_t kMultiKey = 0xff20;

// Keysyms of keys that only modify others: an input method never sees them
// as part of a sequence.
bool isModifierKeysym(uint32_t keysym)
{
    return (keysym >= 0xffe1 && keysym <= 0xffee) // Shift_L .. Hyper_R
           || keysym == 0xff7e || keysym == 0xff7f // Mode_switch, Num_Lock
           || (keysym >= 0xfe01 && keysym <= 0xfe13); // ISO_Lock .. ISO_Level5_Lock
}

std::string hex(uint32_t value)
{
    // The longest result, "0x" with eight digits and the terminator, takes 11 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// The keysym as XCompose names it: its name, else U+ for a character, else its value.
std::string keysymWord(uint32_t keysym)
{
    const std::string name = xkbKeysymName(keysym);
    return name.empty() ? hex(keysym) : name;
}

std::string quoted(char32_t character)
{
    const QString text = QString::fromUcs4(&character, 1);
    std::string bytes = text.toStdString();
    std::string out = "\"";
    for (char c : bytes) {
        // Quotes and backslashes would end or alter the XCompose string, so they are escaped.
        // Working byte by byte is fine in UTF-8, where the bytes of a multi-byte character never
        // equal either of them.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Counts columns from 0 and reads only the value text, so a column that has just a keysym name
// yields whatever keysymValue makes of its value text.
uint32_t columnKeysym(const CXsym &binding, size_t column)
{
    return keysymValue(binding.m_valueText[column]);
}

// The column a compose modifier held with the first key selects; -1 for a
// modifier XCompose has no way to say.
int columnOfModifier(char letter)
{
    switch (letter) {
    case 'N': return 0;
    case 'S': return 1;
    default: return -1;
    }
}
} // namespace

std::string composeLocale()
{
    // This is the POSIX order of precedence for the character type locale. A variable set to an
    // empty string counts as unset.
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "C";
}

namespace {
// The locale's compose table, to find the sequences ours would collide with.
class LocaleSequences {
public:
    explicit LocaleSequences(const std::string &locale)
    {
        // Without a locale or a context the table stays null, and beginsLonger then reports no
        // collisions.
        if (locale.empty() || !m_context)
            return;
        // Keeps libxkbcommon from logging complaints about the locale's compose file below the
        // critical level.
        xkb_context_set_log_level(m_context.get(), XKB_LOG_LEVEL_CRITICAL);
        m_table.reset(xkb_compose_table_new_from_locale(m_context.get(), locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS));
    }
    // Whether the locale has longer sequences that begin with these keysyms.
    bool beginsLonger(const std::vector<uint32_t> &keysyms) const
    {
        if (!m_table)
            return false;
        // A fresh state for each question, so keysyms fed for an earlier one cannot affect the
        // answer.
        std::unique_ptr<xkb_compose_state, decltype(&xkb_compose_state_unref)> state(
            xkb_compose_state_new(m_table.get(), XKB_COMPOSE_STATE_NO_FLAGS), &xkb_compose_state_unref);
        for (uint32_t keysym : keysyms)
            xkb_compose_state_feed(state.get(), keysym);
        // COMPOSING means a sequence is still open after the last keysym. A sequence completed by
        // these keysyms reports COMPOSED and does not count.
        return xkb_compose_state_get_status(state.get()) == XKB_COMPOSE_COMPOSING;
    }

private:
    // Declared before m_table, so the table is released first and the context after it.
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> m_context{xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                          &xkb_context_unref};
    std::unique_ptr<xkb_compose_table, decltype(&xkb_compose_table_unref)> m_table{nullptr, &xkb_compose_table_unref};
};
} // namespace

// Handles each sequence in two stages. The first key, its modifier and the result text are checked
// once, and a failure there drops the whole sequence. The columns are then checked one by one, so
// a sequence can be exported in part, with its failing columns listed in notExpressed.
ComposeExport xcomposeSequences(const CMorvaDoc &doc, const std::string &locale)
{
    ComposeExport out;
    const LocaleSequences localeSequences(locale);
    std::map<std::string, std::string> used; // event text -> the sequence that took it
    for (const ComposeList::Entry &entry : doc.composeSequences()) {
        const CWcomp &record = entry.record;
        const std::string &key = entry.keyText;
        auto refuse = [&](const std::string &why) {
            out.notExpressed.push_back(key + ": " + why);
        };
        const CKeyW *first = doc.keyOfScanCode(record.m_firstScanCode);
        const CKeyW *second = doc.keyOfScanCode(record.m_secondScanCode);
        if (!first || !second) {
            refuse("a key of the sequence is not on this keyboard");
            continue;
        }
        CXsym result;
        try {
            result = CXsym(entry.valueText);
        } catch (const BindingTextError &) {
            refuse("its result is not binding text");
            continue;
        }
        // The key text begins with the modifier letter. An empty text becomes a space, which both
        // branches below refuse.
        const char letter = key.empty() ? ' ' : key[0];
        // The unmodified column decides whether the first key acts as the compose key, whatever
        // modifier the sequence asks for.
        const uint32_t firstPlain = columnKeysym(first->m_binding, 0);
        std::string start;
        uint32_t startKeysym = kMultiKey;
        if (firstPlain == kMultiKey || isModifierKeysym(firstPlain)) {
            // The keyboard's compose key: the desktop's is Multi_key, on
            // which no modifier can be told apart.
            if (letter != 'N') {
                refuse("the compose key held with a modifier has no XCompose form");
                continue;
            }
            start = "<Multi_key>";
        } else {
            const int column = columnOfModifier(letter);
            const uint32_t keysym = column < 0 ? 0 : columnKeysym(first->m_binding, static_cast<size_t>(column));
            // The column test must come first in both expressions: -1 cast to size_t would index
            // far outside the binding.
            if (column < 0 || keysym == 0 || isModifierKeysym(keysym)) {
                refuse("its modifier held with the first key gives no keysym XCompose can use");
                continue;
            }
            start = "<" + keysymWord(keysym) + ">";
            // The number is kept beside the text because the locale check needs keysyms, while the
            // output line needs names.
            startKeysym = keysym;
        }
        // Column n of the result goes with column n of the second key. For a compose key with 'N',
        // a second key giving e and a result giving eacute in the same column, the line begins
        // <Multi_key> <e> : "é" eacute.
        for (size_t column = 0; column < 4; ++column) {
            const uint32_t produced = columnKeysym(result, column);
            // An empty result column is normal and is not reported as left out.
            if (produced == 0)
                continue;
            const std::string where = "column " + std::to_string(column + 1) + ": ";
            const uint32_t secondKeysym = columnKeysym(second->m_binding, column);
            if (secondKeysym == 0 || isModifierKeysym(secondKeysym)) {
                out.notExpressed.push_back(key + " " + where + "the second key types no keysym in that column");
                continue;
            }
            // The shorter sequence and the locale's longer ones would compete for the same opening
            // keys, so ours is left out and reported.
            if (localeSequences.beginsLonger({startKeysym, secondKeysym})) {
                out.notExpressed.push_back(key + " " + where + "the locale's compose sequences begin with the same keys");
                continue;
            }
            const std::string events = start + " <" + keysymWord(secondKeysym) + ">";
            // The first sequence to use a pair of keys keeps it; later ones are reported with the
            // name of the one that took it.
            if (auto it = used.find(events); it != used.end()) {
                out.notExpressed.push_back(key + " " + where + "the same keys as " + it->second);
                continue;
            }
            used[events] = key + (column ? " column " + std::to_string(column + 1) : std::string());
            const char32_t character = keysymCharacter(produced);
            // A keysym without a character gets only its name after the colon. The trailing
            // comment takes the display text up to " = ", or the whole text when that is absent,
            // since substr accepts npos as a length.
            out.lines += events + " : " + (character ? quoted(character) + " " : std::string()) + keysymWord(produced)
                         + "\t# " + key + " " + record.m_displayText.substr(0, record.m_displayText.find(" = ")) + "\n";
        }
    }
    return out;
}

namespace {
// Each mark must stand alone on its line, because mergeIntoXcompose finds it by comparing whole
// lines.
std::string part(const ComposeExport &sequences, const std::string &keyboardName, bool include)
{
    std::string text = std::string(kComposeBeginMark) + "\n# The compose sequences of " + keyboardName + ".\n";
    // A personal XCompose file replaces the locale's table, and %L stands for the locale's file,
    // so without this line the standard sequences would be lost. It comes before our lines so that
    // they are read after it.
    if (include)
        text += "include \"%L\"\n";
    text += sequences.lines;
    for (const std::string &line : sequences.notExpressed)
        text += "# Not expressible in XCompose, left out: " + line + "\n";
    return text + kComposeEndMark + "\n";
}
} // namespace

std::string xcomposeFile(const ComposeExport &sequences, const std::string &keyboardName)
{
    return part(sequences, keyboardName, true);
}

// Splits the existing text into the lines before and after our earlier part and puts the new part
// between them. With lines u, BEGIN, x, END, v, the middle three are replaced and u and v stay.
// Without a complete pair of marks, everything is kept and the new part goes at the end.
std::string mergeIntoXcompose(const std::string &existing, const ComposeExport &sequences, const std::string &keyboardName)
{
    std::vector<std::string> lines;
    std::istringstream in(existing);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Our part: the first end mark and the last begin mark before it. A
    // stray mark alone is the user's line like any other.
    auto end = std::find(lines.begin(), lines.end(), kComposeEndMark);
    auto begin = end;
    // Stops with begin just after the begin mark, or at the first line if there is none; the step
    // back below then takes in the mark itself.
    while (begin != lines.begin() && *(begin - 1) != kComposeBeginMark)
        --begin;
    const bool replaces = end != lines.end() && begin != lines.begin();
    if (replaces)
        --begin;
    else
        begin = end = lines.end();
    std::string before, after;
    bool ownInclude = false;
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        // Skipping must come before the include test. Otherwise the include written by an earlier
        // export would pass for the user's own, and the new part would go without one.
        if (it >= begin && it <= end && replaces)
            continue;
        // Leading blanks are allowed, but a commented-out include does not count because its first
        // character is '#'. A line that begins with "include" counts whichever file it names.
        const size_t start = it->find_first_not_of(" \t");
        if (start != std::string::npos && it->compare(start, 7, "include") == 0)
            ownInclude = true;
        (it < begin ? before : after) += *it + "\n";
    }
    return before + part(sequences, keyboardName, !ownInclude) + after;
}

} // namespace morva

#include "platform/file_prompt.h"
#include "platform/file_transaction.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <QFileInfo>

namespace morva {

// Returns true only once the file is written; a cancelled prompt, a declined merge and a failed
// read or write all give false. services.messages must be set, while strings and filePrompt may be
// null.
bool exportComposeFile(const CMorvaDoc &doc, const Services &services, const std::string &homeDirectory)
{
    if (doc.composeSequences().empty()) {
        services.messages->show(messageById(sid::ComposeExportNone, MessageIcon::Information, {}));
        return false;
    }
    FilePromptRequest request;
    request.title = services.strings ? services.strings->text(sid::ComposeExportTitle) : std::string();
    request.filterDescription = services.strings ? services.strings->text(sid::ComposeExportFilter) : std::string();
    request.namePattern = "*";
    request.defaultExtension.clear();
    request.initialDirectory = homeDirectory;
    request.initialName = homeDirectory + "/.XCompose";
    request.flags = PromptPathMustExist | PromptHideReadOnly; // existing files are merged into, asked below
    request.open = false;
    std::string path;
    // Cancelling ends quietly, with no message.
    if (!services.filePrompt || !services.filePrompt->prompt(request, path) || path.empty())
        return false;
    const ComposeExport sequences = xcomposeSequences(doc, composeLocale());
    // The document's path supplies the name for the heading; when it has no file name, "this
    // keyboard" is used instead.
    const std::string name = QFileInfo(QString::fromLocal8Bit(doc.GetPathName())).fileName().toLocal8Bit().toStdString();
    std::string text;
    if (QFileInfo::exists(QString::fromLocal8Bit(path))) {
        if (services.messages->show(messageById(sid::ComposeExportMerge, MessageIcon::Question, {path},
                                                MessageButtons::YesNo))
            != MessageAnswer::Yes)
            return false;
        std::string existing;
        // Giving up here matters: going on with empty text would replace the user's file with our
        // part alone.
        if (!readWholeFile(path, existing)) {
            services.messages->show(messageById(sid::FileNotWritten, MessageIcon::Error, {path, "cannot be read"}));
            return false;
        }
        text = mergeIntoXcompose(existing, sequences, name.empty() ? "this keyboard" : name);
    } else {
        text = xcomposeFile(sequences, name.empty() ? "this keyboard" : name);
    }
    FileTransaction write;
    write.add(path, text);
    if (!write.commit()) {
        services.messages->show(messageById(sid::FileNotWritten, MessageIcon::Error, {path, write.failure().reason}));
        return false;
    }
    // Shown only after a successful write. The same lines are in the file as comments, so the user
    // can find them again later.
    if (!sequences.notExpressed.empty()) {
        std::string list;
        for (const std::string &line : sequences.notExpressed)
            list += "\n" + line;
        services.messages->show(messageById(sid::ComposeExportLeftOut, MessageIcon::Warning, {list}));
    }
    services.messages->show(messageById(sid::ComposeExportWritten, MessageIcon::Information, {path}));
    return true;
}

} // namespace morva
