#include "compose_export.h"

#include "binding/xsym.h"
#include "document/morva_doc.h"
#include "app/keysym_table.h"
#include "keymap/keysym_names.h"
#include "keymap/locale_compose.h"
#include "keymap/x_keymap.h"
#include "platform/printable_text.h"

#include <QString>

#include <cstdlib>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace morva {

namespace {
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

// The character as an XCompose string: a control character (a line feed,
// DEL, C1) written as it stands would end the line or be refused, so each
// of its bytes is written as \xNN, which the parsers read.
std::string quotedCharacter(char32_t character)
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
bool isDeadKeysym(uint32_t keysym)
{
    const auto dead = deadKeys();
    return std::any_of(dead.begin(), dead.end(), [keysym](const DeadKey &d) { return d.keysym == keysym; });
}
} // namespace

ComposeExport xcomposeSequences(const CMorvaDoc &doc, const std::string &locale, bool copiesLocale)
{
    ComposeExport out;
    const LocaleCompose localeSequences(copiesLocale ? std::string() : locale);
    // The keysyms of each sequence written, and the sequence they are.
    std::vector<std::pair<std::vector<uint32_t>, std::string>> used;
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
        std::vector<uint32_t> startKeysyms{kMultiKey};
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
            startKeysyms = {keysym};
            // A first key that is no dead key would type nothing until the
            // next key: each q held back for <q> <a>. The compose key
            // starts the sequence instead.
            if (!isDeadKeysym(keysym)) {
                start = "<Multi_key> " + start;
                startKeysyms.insert(startKeysyms.begin(), kMultiKey);
            }
        }
        const size_t linesBefore = out.keysyms.size();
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
            std::vector<uint32_t> keysyms = startKeysyms;
            keysyms.push_back(secondKeysym);
            if (localeSequences.beginsLonger(keysyms)) {
                out.notExpressed.push_back(key + " " + where + "the locale's compose sequences begin with the same keys");
                ++out.shadowed;
                continue;
            }
            const std::string events = start + " <" + keysymWord(secondKeysym) + ">";
            // A sequence that another begins, or that begins another, is
            // never typed: the input method takes the longer.
            const auto taken = std::find_if(used.begin(), used.end(), [&](const auto &other) {
                const size_t n = std::min(other.first.size(), keysyms.size());
                return std::equal(keysyms.begin(), keysyms.begin() + static_cast<std::ptrdiff_t>(n), other.first.begin());
            });
            if (taken != used.end()) {
                out.notExpressed.push_back(key + " " + where
                                           + (taken->first.size() == keysyms.size() ? "the same keys as "
                                                                                    : "its keys and those of ")
                                           + taken->second + (taken->first.size() == keysyms.size() ? "" : " begin alike"));
                continue;
            }
            const char32_t character = keysymCharacter(produced);
            const std::string name = resultKeysymName(produced);
            if (!character && name.empty()) {
                out.notExpressed.push_back(key + " " + where + "its result " + hex(produced)
                                           + " is neither a character nor a keysym XCompose can name");
                continue;
            }
            used.emplace_back(keysyms, key + (column ? " column " + std::to_string(column + 1) : std::string()));
            out.keysyms.push_back(std::move(keysyms));
            out.lines += events + " : " + (character ? quotedCharacter(character) : std::string())
                         + (character && !name.empty() ? " " : "") + name + "\t# "
                         + printableText(key + " " + record.m_displayText.substr(0, record.m_displayText.find(" = ")))
                         + "\n";
        }
        if (startKeysyms.size() > 1 && out.keysyms.size() > linesBefore)
            out.composeKeyAdded.push_back(key + ": " + start + " and the second key; as " + start.substr(12)
                                          + " alone, that key would type nothing until the next");
    }
    return out;
}

namespace {
constexpr const char *kPartHeading = "# The compose sequences of ";
constexpr const char *kLeftOutHeading = "# Not expressible in XCompose, left out: ";
constexpr const char *kComposeKeyHeading = "# Written to begin with the compose key: ";

std::string part(const ComposeExport &sequences, const std::string &keyboardName, bool include, const LocaleCopy *copy)
{
    std::string text = std::string(kComposeBeginMark) + "\n" + kPartHeading + printableText(keyboardName) + ".\n";
    if (include && !copy)
        text += "include \"%L\"\n";
    text += sequences.lines;
    for (const std::string &line : sequences.notExpressed)
        text += kLeftOutHeading + printableText(line) + "\n";
    for (const std::string &line : sequences.composeKeyAdded)
        text += kComposeKeyHeading + printableText(line) + "\n";
    if (copy)
        text += kPartHeading + std::string("the locale ") + copy->locale + " (" + printableText(copy->file)
                + "), without the " + std::to_string(copy->replaced) + " that this keyboard's replace.\n" + copy->lines;
    return text + kComposeEndMark + "\n";
}
} // namespace

std::string xcomposeFile(const ComposeExport &sequences, const std::string &keyboardName, const LocaleCopy *copy)
{
    return part(sequences, keyboardName, true, copy);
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
    return line.rfind(kPartHeading, 0) == 0 || line.rfind(kLeftOutHeading, 0) == 0
           || line.rfind(kComposeKeyHeading, 0) == 0 || line == "include \"%L\""
           || (line.rfind("<", 0) == 0 && line.find(" : ") != std::string::npos && line.find("\t# ") != std::string::npos);
}
} // namespace

namespace {
// The user's compose file around Morva's part: the lines before and after
// it, the first include line of the user's own, and how the file is written.
struct AroundOurPart {
    std::string before, after, ownInclude;
    bool endMarkMissing = false;
    bool crlf = false;
};

AroundOurPart aroundOurPart(const std::string &existing)
{
    AroundOurPart around;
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
        around.endMarkMissing = true;
    } else {
        begin = end = lines.end();
    }
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it >= begin && it <= end && replaces)
            continue;
        const size_t start = it->find_first_not_of(" \t");
        if (start != std::string::npos && it->compare(start, 7, "include") == 0 && around.ownInclude.empty())
            around.ownInclude = withoutCarriageReturn(it->substr(start));
        (it < begin ? around.before : around.after) += *it + "\n";
    }
    around.crlf = !lines.empty() && !lines.front().empty() && lines.front().back() == '\r';
    return around;
}
} // namespace

std::string mergeIntoXcompose(const std::string &existing, const ComposeExport &sequences,
                              const std::string &keyboardName, bool *endMarkMissing, const LocaleCopy *copy)
{
    const AroundOurPart around = aroundOurPart(existing);
    if (endMarkMissing)
        *endMarkMissing = around.endMarkMissing;
    std::string ours = part(sequences, keyboardName, around.ownInclude.empty(), copy);
    // In the file's own line ends.
    if (around.crlf) {
        std::string crlf;
        for (char c : ours)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        ours = crlf;
    }
    return around.before + ours + around.after;
}

std::string ownIncludeLine(const std::string &existing) { return aroundOurPart(existing).ownInclude; }

ComposeForms composeForms(const CMorvaDoc &doc, const std::string &locale)
{
    ComposeForms forms;
    forms.included = xcomposeSequences(doc, locale);
    if (forms.included.shadowed == 0)
        return forms;
    forms.copied = xcomposeSequences(doc, locale, true);
    forms.copy = copyOfLocaleSequences(locale, forms.copied.keysyms);
    return forms;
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

namespace {
std::string lines(const std::vector<std::string> &items)
{
    std::string list;
    for (const std::string &line : items)
        list += "\n" + line;
    return list;
}
} // namespace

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
    const std::string locale = composeLocale();
    const ComposeForms forms = composeForms(doc, locale);
    const std::string name = QFileInfo(QString::fromLocal8Bit(doc.GetPathName())).fileName().toLocal8Bit().toStdString();
    const std::string keyboard = name.empty() ? "this keyboard" : name;
    // Exports at the same time read, merge and write the file one at a time.
    const ExclusiveFileLock lock(folderOf(path));
    const bool exists = QFileInfo::exists(QString::fromLocal8Bit(path));
    std::string existing;
    if (exists) {
        if (services.messages->show(messageById(sid::ComposeExportMerge, MessageIcon::Question, {path},
                                                MessageButtons::YesNo))
            != MessageAnswer::Yes)
            return false;
        if (!readWholeFile(path, existing)) {
            services.messages->show(messageById(sid::FileNotWritten, MessageIcon::Error, {path, "cannot be read"}));
            return false;
        }
    }
    // The locale's sequences copied where they would keep some of the
    // keyboard's out, offered first; not where the user's file includes
    // them itself, which would bring them back.
    const LocaleCopy *copy = nullptr;
    const std::string ownInclude = exists ? ownIncludeLine(existing) : std::string();
    if (forms.copy.found() && ownInclude.empty()) {
        const MessageAnswer answer = services.messages->show(messageById(
            sid::ComposeExportCopyLocale, MessageIcon::Question,
            {std::to_string(forms.included.shadowed), locale, std::to_string(forms.copy.replaced)},
            MessageButtons::YesNoCancel));
        if (answer == MessageAnswer::Cancel)
            return false;
        if (answer == MessageAnswer::Yes)
            copy = &forms.copy;
    }
    const ComposeExport &sequences = copy ? forms.copied : forms.included;
    bool endMarkMissing = false;
    const std::string text = exists ? mergeIntoXcompose(existing, sequences, keyboard, &endMarkMissing, copy)
                                    : xcomposeFile(sequences, keyboard, copy);
    FileTransaction write;
    write.add(path, text);
    write.keepUsersFile(path, homeDirectory);
    if (!write.commit()) {
        services.messages->show(messageById(sid::FileNotWritten, MessageIcon::Error, {path, write.failure().reason}));
        return false;
    }
    if (endMarkMissing)
        services.messages->show(messageById(sid::ComposeEndMarkMissing, MessageIcon::Warning, {path}));
    if (forms.copy.found() && !ownInclude.empty())
        services.messages->show(messageById(sid::ComposeExportOwnInclude, MessageIcon::Warning,
                                            {path, ownInclude, std::to_string(forms.included.shadowed)}));
    if (!sequences.notExpressed.empty())
        services.messages->show(messageById(sid::ComposeExportLeftOut, MessageIcon::Warning, {lines(sequences.notExpressed)}));
    if (!sequences.composeKeyAdded.empty())
        services.messages->show(messageById(sid::ComposeExportComposeKeyAdded, MessageIcon::Information,
                                            {lines(sequences.composeKeyAdded)}));
    services.messages->show(messageById(sid::ComposeExportWritten, MessageIcon::Information, {path}));
    return true;
}

} // namespace morva
