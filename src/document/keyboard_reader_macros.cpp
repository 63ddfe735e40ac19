// Reading a keyboard's macro bindings, and the conversion of old strings
// into macro bindings that an open makes.
#include "document/keyboard_reader.h"

#include "document/document_environment.h"
#include "macros/macro_store.h"
#include "macros/macros_io.h"
#include "platform/file_transaction.h"
#include "platform/ini_document.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace morva {

namespace {
bool isBinding(std::string_view name) { return name.empty() || name[0] != '@'; }
} // namespace

bool KeyboardReader::readMacroBindings(Opened &opened, bool convert, std::vector<std::string> *oldStrings)
{
    Profile &profile = m_io.profile;
    const std::string &file = opened.files.keyboardPath;
    // One pass over the section: each line is one binding, a name that
    // occurs twice (as a merge of two versions leaves it) included. A survey
    // first counts the bindings and finds any value that continues.
    size_t bindingCount = 0;
    bool anyContinued = false;
    auto survey = [&] {
        bindingCount = 0;
        anyContinued = false;
        profile.forEachEntry(file, kMacroBindings, [&](std::string_view name, std::string_view value) {
            bindingCount += isBinding(name) ? 1 : 0;
            anyContinued = anyContinued || (!value.empty() && value.back() == '*');
        });
    };
    survey();
    bool converted = false;
    if (convert && bindingCount == 0 && mayConvertOldStrings(opened)) {
        MacroStore store(profile, m_io.macroStorePath(opened.files));
        if (store.importOldMacros(file) != 0)
            converted = convertOldStrings(profile, file, oldStrings);
        survey();
    }
    MacroBindingList &bindings = opened.keyboard.macroBindings;
    bindings.clear();
    const std::unordered_map<int, std::string> keyNames = opened.keyboard.macroKeyNamesByScanCode();
    // Where a value continues, every entry by its name, for joining in one
    // pass.
    const EntriesByName byName = anyContinued ? entriesByName(profile, file, kMacroBindings) : EntriesByName();
    // Continuation entries are named after the key, so they continue the
    // first line of that key; a later line of the same key is read as it
    // stands (the "*"s at its end dropped, as for a missing continuation),
    // which also keeps a file of many such lines from joining one chain
    // many times.
    std::unordered_set<std::string> continued;
    bindings.reserve(bindingCount);
    static const std::string kNoKeyName;
    int origin = 0;
    profile.forEachEntry(file, kMacroBindings, [&](std::string_view name, std::string_view value) {
        const int entryIndex = origin++;
        if (!isBinding(name))
            return;
        std::string keyText(name);
        std::string macroName(value);
        if (anyContinued && continued.insert(toLowerAscii(keyText)).second)
            macroName = longValue(byName, keyText);
        else if (anyContinued)
            macroName.erase(macroName.find_last_not_of('*') + 1);
        auto keyName = keyNames.find(macroBindingScanCode(keyText));
        bindings.add(std::move(keyText), std::move(macroName), keyName == keyNames.end() ? kNoKeyName : keyName->second,
                     entryIndex);
    });
    return converted;
}

bool KeyboardReader::mayConvertOldStrings(Opened &opened)
{
    const std::string &file = opened.files.keyboardPath;
    size_t strings = 0;
    m_io.profile.forEachEntry(file, kOldStrings, [&](std::string_view name, std::string_view) {
        strings += isBinding(name) ? 1 : 0;
    });
    if (strings == 0)
        return false;
    MessageService &messages = *m_io.services.messages;
    const std::vector<std::string> args{file, std::to_string(strings), std::to_string(MacroStore::kMaxConverted)};
    if (strings > MacroStore::kMaxConverted) {
        messages.show(messageById(sid::OldStringsTooMany, MessageIcon::Warning, args));
        opened.conversionFailed = true;
        return false;
    }
    if (m_readOnly || !messages.asksTheUser())
        return true;
    return messages.show(messageById(sid::OldStringsAsk, MessageIcon::Question, args, MessageButtons::YesNo))
           == MessageAnswer::Yes;
}

bool convertOldStrings(Profile &profile, const std::string &file, std::vector<std::string> *oldStrings)
{
    CMacrosIO io(profile);
    std::vector<std::string> strings, macroList;
    size_t a = static_cast<size_t>(io.GetKeyNames(file, kOldStrings, "", strings));
    if (a == 0)
        return false;
    size_t b = static_cast<size_t>(io.GetKeyNames(file, kMacroList, "", macroList));
    if (b == 0 || b > a)
        return false;
    // Each [strings] name in step with a macro name, written as entry by
    // entry writes would leave them (a name given twice keeps its first
    // place and takes the later macro), all in one go.
    std::vector<std::pair<std::string, std::string>> bindings;
    std::unordered_map<std::string, size_t> placeOf;
    size_t s = 0;
    for (size_t i = 0; i < b; ++i) {
        while (s < strings.size() && !strings[s].empty() && strings[s][0] == '@')
            ++s;
        if (s == strings.size())
            break;
        const std::string &name = strings[s++];
        auto [place, fresh] = placeOf.try_emplace(toLowerAscii(name), bindings.size());
        if (fresh)
            bindings.emplace_back(name, macroList[i]);
        else
            bindings[place->second].second = macroList[i];
    }
    std::vector<std::string> lines;
    lines.reserve(bindings.size());
    for (const auto &[name, macro] : bindings)
        lines.push_back(IniDocument::entryLine(name, macro));
    io.DeleteSection(file, kMacroBindings);
    profile.replaceSectionBody(file, kMacroBindings, lines, true);
    if (oldStrings)
        *oldStrings = profile.document(file).rawSection(kOldStrings);
    io.DeleteSection(file, kOldStrings);
    return true;
}

void KeyboardReader::finishOldStringsConversion(FileTransaction &conversion, bool converted,
                                                const std::vector<std::string> &oldStrings, Opened &opened)
{
    const std::string &keyboardPath = opened.files.keyboardPath;
    MessageService &messages = *m_io.services.messages;
    // [strings] leaves the keyboard file only together with the macros
    // arriving in macros.ini: both files are one transaction.
    if (!conversion.commit()) {
        const FileTransaction::Failure &f = conversion.failure();
        messages.show(messageById(sid::OldStringsNotConverted, MessageIcon::Error,
                                  {keyboardPath, f.path, m_io.failureReason(f)}));
        opened.conversionFailed = true;
        // The bindings as the unchanged file has them.
        m_io.profile.beginBatch();
        readMacroBindings(opened, false, nullptr);
        m_io.profile.discardBatch();
        return;
    }
    if (const FileIdentity written = conversion.identityWritten(keyboardPath); written.exists)
        opened.files.keyboardFileAsRead = {keyboardPath, written};
    if (!converted)
        return;
    opened.convertedOnDisk = true;
    MessageRequest r = messageById(sid::OldStringsConverted, MessageIcon::Question, {}, MessageButtons::YesNo);
    r.caption = m_io.env.text(sid::OldStringsCaption);
    r.ownedByMainWindow = false;
    r.beep = true;
    if (messages.show(r) == MessageAnswer::Yes) {
        // The user keeps the old definitions in a file of their own.
        std::string backup;
        for (const std::string &line : oldStrings)
            backup += line + "\n";
        const std::string backupPath = keyboardPath + ".strings";
        FileTransaction::Failure failure;
        if (!writeFileAtomically(backupPath, backup, &failure))
            m_io.reportFileFailure(sid::CannotCreate, backupPath);
    }
}

} // namespace morva
