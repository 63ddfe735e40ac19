#include "compose_export.h"

#include "binding/xsym.h"
#include "document/morva_doc.h"
#include "app/keysym_table.h"
#include "keymap/keysym_names.h"
#include "platform/printable_text.h"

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

// The character as an XCompose string: a control character (a line feed,
// DEL, C1) written as it stands would end the line or be refused, so each
// of its bytes is written as \xNN, which the parsers read.
std::string quoted(char32_t character)
{
    const QString text = QString::fromUcs4(&character, 1);
    std::string bytes = text.toStdString();
    const bool control = character < 0x20 || (character >= 0x7f && character <= 0x9f);
    std::string out = "\"";
    for (char c : bytes) {
        if (control) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
            out += escape;
            continue;
        }
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// The keysym's name where it has one; libxkbcommon names the others by
// their value, which no XCompose result may be.
std::string resultKeysymName(uint32_t keysym)
{
    const std::string name = xkbKeysymName(keysym);
    return name.rfind("0x", 0) == 0 ? std::string() : name;
}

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
        if (locale.empty() || !m_context)
            return;
        xkb_context_set_log_level(m_context.get(), XKB_LOG_LEVEL_CRITICAL);
        m_table.reset(xkb_compose_table_new_from_locale(m_context.get(), locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS));
    }
    // Whether the locale has longer sequences that begin with these keysyms.
    bool beginsLonger(const std::vector<uint32_t> &keysyms) const
    {
        if (!m_table)
            return false;
        std::unique_ptr<xkb_compose_state, decltype(&xkb_compose_state_unref)> state(
            xkb_compose_state_new(m_table.get(), XKB_COMPOSE_STATE_NO_FLAGS), &xkb_compose_state_unref);
        for (uint32_t keysym : keysyms)
            xkb_compose_state_feed(state.get(), keysym);
        return xkb_compose_state_get_status(state.get()) == XKB_COMPOSE_COMPOSING;
    }

private:
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> m_context{xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                          &xkb_context_unref};
    std::unique_ptr<xkb_compose_table, decltype(&xkb_compose_table_unref)> m_table{nullptr, &xkb_compose_table_unref};
};
} // namespace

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
        const char letter = key.empty() ? ' ' : key[0];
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
            if (column < 0 || keysym == 0 || isModifierKeysym(keysym)) {
                refuse("its modifier held with the first key gives no keysym XCompose can use");
                continue;
            }
            start = "<" + keysymWord(keysym) + ">";
            startKeysym = keysym;
        }
        for (size_t column = 0; column < 4; ++column) {
            const uint32_t produced = columnKeysym(result, column);
            if (produced == 0)
                continue;
            const std::string where = "column " + std::to_string(column + 1) + ": ";
            const uint32_t secondKeysym = columnKeysym(second->m_binding, column);
            if (secondKeysym == 0 || isModifierKeysym(secondKeysym)) {
                out.notExpressed.push_back(key + " " + where + "the second key types no keysym in that column");
                continue;
            }
            if (localeSequences.beginsLonger({startKeysym, secondKeysym})) {
                out.notExpressed.push_back(key + " " + where + "the locale's compose sequences begin with the same keys");
                continue;
            }
            const std::string events = start + " <" + keysymWord(secondKeysym) + ">";
            if (auto it = used.find(events); it != used.end()) {
                out.notExpressed.push_back(key + " " + where + "the same keys as " + it->second);
                continue;
            }
            const char32_t character = keysymCharacter(produced);
            const std::string name = resultKeysymName(produced);
            if (!character && name.empty()) {
                out.notExpressed.push_back(key + " " + where + "its result " + hex(produced)
                                           + " is neither a character nor a keysym XCompose can name");
                continue;
            }
            used[events] = key + (column ? " column " + std::to_string(column + 1) : std::string());
            out.lines += events + " : " + (character ? quoted(character) : std::string())
                         + (character && !name.empty() ? " " : "") + name + "\t# "
                         + printableText(key + " " + record.m_displayText.substr(0, record.m_displayText.find(" = ")))
                         + "\n";
        }
    }
    return out;
}

namespace {
constexpr const char *kPartHeading = "# The compose sequences of ";
constexpr const char *kLeftOutHeading = "# Not expressible in XCompose, left out: ";

std::string part(const ComposeExport &sequences, const std::string &keyboardName, bool include)
{
    std::string text = std::string(kComposeBeginMark) + "\n" + kPartHeading + printableText(keyboardName) + ".\n";
    if (include)
        text += "include \"%L\"\n";
    text += sequences.lines;
    for (const std::string &line : sequences.notExpressed)
        text += kLeftOutHeading + printableText(line) + "\n";
    return text + kComposeEndMark + "\n";
}
} // namespace

std::string xcomposeFile(const ComposeExport &sequences, const std::string &keyboardName)
{
    return part(sequences, keyboardName, true);
}

namespace {
// A line as the marks are compared with it: a CRLF file's too.
std::string withoutCarriageReturn(const std::string &line)
{
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// Whether a line is one that Morva writes in its part: where the end mark
// is missing, the part is taken to end with the last of them.
bool writtenByMorva(const std::string &raw)
{
    const std::string line = withoutCarriageReturn(raw);
    return line.rfind(kPartHeading, 0) == 0 || line.rfind(kLeftOutHeading, 0) == 0 || line == "include \"%L\""
           || (line.rfind("<", 0) == 0 && line.find(" : ") != std::string::npos && line.find("\t# ") != std::string::npos);
}
} // namespace

std::string mergeIntoXcompose(const std::string &existing, const ComposeExport &sequences,
                              const std::string &keyboardName, bool *endMarkMissing)
{
    if (endMarkMissing)
        *endMarkMissing = false;
    std::vector<std::string> lines;
    std::istringstream in(existing);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    auto is = [](const char *mark) { return [mark](const std::string &line) { return withoutCarriageReturn(line) == mark; }; };
    // Our part: the first end mark and the last begin mark before it. A
    // stray end mark alone is the user's line like any other; a begin mark
    // without an end mark after it starts our part all the same.
    auto end = std::find_if(lines.begin(), lines.end(), is(kComposeEndMark));
    auto begin = end;
    while (begin != lines.begin() && withoutCarriageReturn(*(begin - 1)) != kComposeBeginMark)
        --begin;
    bool replaces = end != lines.end() && begin != lines.begin();
    if (replaces) {
        --begin;
    } else if (auto start = std::find_if(lines.begin(), lines.end(), is(kComposeBeginMark)); start != lines.end()) {
        begin = end = start;
        while (end + 1 != lines.end() && writtenByMorva(*(end + 1)))
            ++end;
        replaces = true;
        if (endMarkMissing)
            *endMarkMissing = true;
    } else {
        begin = end = lines.end();
    }
    std::string before, after;
    bool ownInclude = false;
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it >= begin && it <= end && replaces)
            continue;
        const size_t start = it->find_first_not_of(" \t");
        if (start != std::string::npos && it->compare(start, 7, "include") == 0)
            ownInclude = true;
        (it < begin ? before : after) += *it + "\n";
    }
    std::string ours = part(sequences, keyboardName, !ownInclude);
    // In the file's own line ends.
    if (!lines.empty() && !lines.front().empty() && lines.front().back() == '\r') {
        std::string crlf;
        for (char c : ours)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        ours = crlf;
    }
    return before + ours + after;
}

} // namespace morva

#include "platform/file_lock.h"
#include "platform/file_prompt.h"
#include "platform/file_transaction.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <QFileInfo>

namespace morva {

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
    if (!services.filePrompt || !services.filePrompt->prompt(request, path) || path.empty())
        return false;
    const ComposeExport sequences = xcomposeSequences(doc, composeLocale());
    const std::string name = QFileInfo(QString::fromLocal8Bit(doc.GetPathName())).fileName().toLocal8Bit().toStdString();
    // Exports at the same time read, merge and write the file one at a time.
    const ExclusiveFileLock lock(folderOf(path));
    std::string text;
    bool endMarkMissing = false;
    if (QFileInfo::exists(QString::fromLocal8Bit(path))) {
        if (services.messages->show(messageById(sid::ComposeExportMerge, MessageIcon::Question, {path},
                                                MessageButtons::YesNo))
            != MessageAnswer::Yes)
            return false;
        std::string existing;
        if (!readWholeFile(path, existing)) {
            services.messages->show(messageById(sid::FileNotWritten, MessageIcon::Error, {path, "cannot be read"}));
            return false;
        }
        text = mergeIntoXcompose(existing, sequences, name.empty() ? "this keyboard" : name, &endMarkMissing);
    } else {
        text = xcomposeFile(sequences, name.empty() ? "this keyboard" : name);
    }
    FileTransaction write;
    write.add(path, text);
    write.keepUsersFile(path, homeDirectory);
    if (!write.commit()) {
        services.messages->show(messageById(sid::FileNotWritten, MessageIcon::Error, {path, write.failure().reason}));
        return false;
    }
    if (endMarkMissing)
        services.messages->show(messageById(sid::ComposeEndMarkMissing, MessageIcon::Warning, {path}));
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
