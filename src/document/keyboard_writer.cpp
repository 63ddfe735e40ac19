// Saving a keyboard: the main section, the layout file, the key labels in
// morva.ini, the key bindings, compose sequences and macro bindings. All of
// it is staged and then written together, so a failure leaves every file as
// it was.
#include "document/keyboard_writer.h"

#include "document/document_environment.h"
#include "document/layout_file.h"
#include "document/main_section.h"
#include "platform/paths.h"
#include "platform/confined_file.h"
#include "platform/file_lock.h"
#include "platform/file_transaction.h"
#include "platform/ini_document.h"
#include "platform/profile.h"
#include "macros/macros_io.h"
#include "compose/compose_records.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

namespace morva {

namespace {
// A keyboard file holds fewer entries than this: keys, compose sequences,
// and the entries local NumLock takes.
constexpr int kMaxEntries = 248;
constexpr int kLocalNumLockEntries = 11;
// How much of a carried-over [SpecialKeys] section is read.
constexpr size_t kSpecialKeyNamesBuffer = 8192, kSpecialKeyValueBuffer = 512;
}

bool KeyboardWriter::writeMainSection(const std::string &path, Keyboard &keyboard, KeyboardFiles &files)
{
    KeyboardSettings &settings = keyboard.settings;
    Profile &profile = m_io.profile;
    MessageService &messages = *m_io.services.messages;
    int maxColumns = 0;
    auto consider = [&maxColumns](const CXsym &b) {
        for (int col = kColumnCount; col > maxColumns; --col) {
            const std::string &v = b.m_valueText[static_cast<size_t>(col - 1)];
            if (v != "0" && !v.empty()) {
                maxColumns = col;
                break;
            }
        }
    };
    for (const CKeyW &key : keyboard.keys)
        consider(key.m_binding);
    for (const ComposeList::Entry &entry : keyboard.compose) {
        try {
            consider(CXsym(entry.valueText));
        } catch (const BindingTextError &) {
            // A value that cannot be read uses no column.
        }
    }
    settings.maxColumns = maxColumns;

    int total = static_cast<int>(keyboard.keys.size() + keyboard.compose.size())
                + (settings.localNumLock ? kLocalNumLockEntries : 0);
    if (total >= kMaxEntries) {
        messages.show(messageById(sid::TooManyEntries, MessageIcon::Error, {std::to_string(total)}));
        messages.show(messageById(sid::KeyboardNotSaved, MessageIcon::Error, {path}));
        return false;
    }
    // The layout name is written as the file gave it, a sub-folder
    // included, and the layout file is written where it was read from,
    // never outside the keyboard directory.
    const std::string &directory = m_io.keyboardDirectory(files);
    files.layoutPath = joinPath(directory, files.layoutName);
    if (!isConfinedName(files.layoutName) || !liesInside(directory, files.layoutPath)) {
        messages.show(messageById(sid::LayoutNameOutside, MessageIcon::Error, {path, files.layoutName}));
        return false;
    }
    auto write = [&](const char *key, const std::string &value) {
        profile.writeString(path, main_section::kSection, key, value);
    };
    write(main_section::kKeyboardLayout, files.layoutName);
    write(main_section::kName, settings.name);
    write(main_section::kDescription, settings.description);
    write(main_section::kMaxColumns, std::to_string(settings.maxColumns));
    write(main_section::kLocalNumLock, std::to_string(settings.localNumLock));
    write(main_section::kUnlatchedNumLock, std::to_string(settings.unlatchedNumLock));
    write(main_section::kUnlatchedScrollLock, std::to_string(settings.unlatchedScrollLock));
    write(main_section::kUnlatchedCapsLock, std::to_string(settings.unlatchedCapsLock));
    if (profile.keyNames(path, main_section::kSection, kProfileBuffer).empty()) {
        messages.show(messageById(sid::KeyboardNotSaved, MessageIcon::Error, {path}));
        return false;
    }
    return true;
}

void KeyboardWriter::mergeKeyLabels(const Keyboard &keyboard, KeyboardFiles &files, std::set<std::string> &cleared)
{
    std::map<std::string, std::string> &labels = files.labels;
    // A label the user cleared is dropped from the map (and from morva.ini)
    // unless another key of the same name still carries one.
    std::set<std::string> labelled;
    for (const CKeyW &key : keyboard.keys) {
        if (!key.m_keyLabel.empty()) {
            labels[key.m_keyName] = key.m_keyLabel;
            labelled.insert(key.m_keyName);
        }
    }
    std::set<std::string> names;
    for (const CKeyW &key : keyboard.keys) {
        names.insert(key.m_keyName);
        if (key.m_keyLabel.empty() && !labelled.count(key.m_keyName) && labels.erase(key.m_keyName))
            cleared.insert(key.m_keyName);
    }
    for (auto it = labels.begin(); it != labels.end();) {
        if (!names.count(it->first) && !files.labelsAsOpened.count(it->first)) {
            cleared.insert(it->first);
            it = labels.erase(it);
        } else {
            ++it;
        }
    }
}

bool KeyboardWriter::keyLabelsChanged(const KeyboardFiles &files, const std::set<std::string> &cleared)
{
    for (const std::string &name : cleared) {
        if (files.labelsAsRead.count(name))
            return true;
    }
    for (const auto &[name, label] : files.labels) {
        auto read = files.labelsAsRead.find(name);
        if (read == files.labelsAsRead.end() || read->second != label)
            return true;
    }
    return false;
}

void KeyboardWriter::writeKeyLabels(KeyboardFiles &files, const std::set<std::string> &cleared)
{
    if (files.labelSection.empty())
        files.labelSection = "US";
    // Only what this document changed: labels another editor changed in
    // the meantime, for other keyboards or other keys, stay as they are.
    const std::string ini = m_io.labelFilePath(files);
    for (const std::string &name : cleared) {
        if (files.labelsAsRead.count(name))
            m_io.profile.deleteKey(ini, files.labelSection, name);
    }
    for (const auto &[name, label] : files.labels) {
        auto read = files.labelsAsRead.find(name);
        if (read == files.labelsAsRead.end() || read->second != label)
            m_io.profile.writeString(ini, files.labelSection, name, label);
    }
}

void KeyboardWriter::writeKeyBindings(const std::string &path, const Keyboard &keyboard)
{
    Profile &profile = m_io.profile;
    std::vector<std::string> entryNames;
    for (const CKeyW &key : keyboard.keys)
        entryNames.push_back(scanCodeText(key.m_scanCode));
    std::stable_sort(entryNames.begin(), entryNames.end(),
                     [](const std::string &a, const std::string &b) {
                         return static_cast<int>(parseHex(a)) < static_cast<int>(parseHex(b));
                     });
    std::map<std::string, const CKeyW *> firstKeyOf;
    for (const CKeyW &key : keyboard.keys)
        firstKeyOf.emplace(scanCodeText(key.m_scanCode), &key);
    // The first [keys] section is rewritten where it stands, each key in
    // the place of the entry it was read from and comments where they
    // stand; a later section, which opening never reads, is left as it is.
    std::unordered_map<std::string, size_t> readFrom;
    const std::vector<std::string> asRead = profile.keyNames(path, "keys", SIZE_MAX);
    for (size_t i = 0; i < asRead.size(); ++i)
        readFrom.try_emplace(toLowerAscii(asRead[i]), i);
    std::vector<IniDocument::SectionLine> lines;
    lines.reserve(entryNames.size());
    for (const std::string &entry : entryNames) {
        std::optional<size_t> replaces;
        if (auto found = readFrom.find(toLowerAscii(entry)); found != readFrom.end())
            replaces = found->second;
        lines.push_back({IniDocument::entryLine(entry, firstKeyOf[entry]->m_binding.bindingText()), replaces});
    }
    profile.rewriteSectionEntries(path, "keys", lines, [](const std::string &line) { return IniDocument::entryName(line).has_value(); },
                                    false);
}

bool KeyboardWriter::save(const std::string &path, Keyboard &keyboard, KeyboardFiles &files)
{
    Profile &profile = m_io.profile;
    MessageService &messages = *m_io.services.messages;
    profile.beginBatch();
    if (!writeMainSection(path, keyboard, files)) {
        profile.discardBatch();
        return false; // the document keeps its changes
    }
    WaitCursorScope wait(m_io.services.waitCursor);
    std::string layout = writeLayout(keyboard.gx, keyboard.gy, keyboard.outlines, keyboard.keys);
    // A keyboard of its own folder whose layout was read from the keyboard
    // directory uses it from there until the layout changes.
    const std::string fromKeyboardDirectory = joinPath(m_io.env.keyboardDirectory(), files.layoutName);
    if (files.layoutAsRead.path == fromKeyboardDirectory && layout == files.layoutAsRead.serialized
        && !QFileInfo::exists(QString::fromLocal8Bit(files.layoutPath))
        && QFileInfo::exists(QString::fromLocal8Bit(fromKeyboardDirectory)))
        files.layoutPath = fromKeyboardDirectory;
    // Every change of the layout undone: the file as it was read (a file
    // gone since is written as this keyboard has it).
    const bool layoutExists = QFileInfo::exists(QString::fromLocal8Bit(files.layoutPath));
    if (layoutExists && files.layoutPath == files.layoutAsRead.path && layout == files.layoutAsRead.serialized)
        layout = files.layoutAsRead.fileBytes;
    std::set<std::string> cleared;
    mergeKeyLabels(keyboard, files, cleared);
    // morva.ini is shared by every keyboard of the directory: it is
    // rewritten only when a label changed, read anew and merged under a
    // lock, so that editors of other keyboards lose nothing.
    const std::string labelFile = m_io.labelFilePath(files);
    std::optional<ExclusiveFileLock> iniLock;
    if (keyLabelsChanged(files, cleared)) {
        // A morva.ini that is refused is not locked either: the commit below
        // fails on it and says why.
        if (sharedFileUse(m_io.keyboardDirectory(files), labelFile) == SharedFileUse::Usable)
            iniLock.emplace(labelFile);
        profile.reload(labelFile);
        writeKeyLabels(files, cleared);
    }
    writeKeyBindings(path, keyboard);
    writeComposeSection(path, keyboard);
    writeMacroBindings(path, keyboard);

    FileTransaction save;
    const bool layoutChanged = layout != files.layoutBaseline.bytes || files.layoutPath != files.layoutBaseline.path
                               || !layoutExists;
    if (layoutChanged)
        save.add(files.layoutPath, layout);
    // morva.ini is part of the save: a label edit that cannot be written
    // fails the save rather than vanish while the keyboard claims saved.
    profile.endBatch(save);
    if (path == files.keyboardFileAsRead.path)
        save.keepIdentity(path, files.keyboardFileAsRead.identity);
    if (!save.commit()) {
        wait.release();
        const FileTransaction::Failure &f = save.failure();
        if (f.refusal == SharedFileUse::Replaced || f.refusal == SharedFileUse::NowALink)
            messages.show(messageById(f.refusal == SharedFileUse::NowALink ? sid::KeyboardFileNowALink
                                                                          : sid::KeyboardFileReplaced,
                                      MessageIcon::Error, {f.path}));
        else if (f.path == path)
            messages.show(messageById(sid::KeyboardNotSaved, MessageIcon::Error, {f.path}));
        else if (f.path == labelFile)
            messages.show(messageById(sid::FileNotWritten, MessageIcon::Error, {f.path, m_io.failureReason(f)}));
        else
            m_io.reportFileFailure(f.stage == FileTransaction::Stage::Create ? sid::CannotCreate : sid::FailedToSave, f.path);
        return false;
    }
    files.labelsAsRead = files.labels;
    files.layoutBaseline = {files.layoutPath, layout};
    files.keyboardFileAsRead = {path, save.identityWritten(path)};
    return true;
}

void KeyboardWriter::carryOverSections(const std::string &oldPath, const std::string &newPath)
{
    Profile &profile = m_io.profile;
    if (oldPath.empty() || samePath(newPath, oldPath))
        return;
    std::string bytes;
    if (readWholeFile(oldPath, bytes)) {
        // Whole lines, however long: the old definitions are copied as written.
        std::vector<std::string> lines = IniDocument::parse(bytes).rawSection("strings");
        if (!lines.empty()) {
            // One proper [strings] section, replacing any the target had.
            IniDocument target = profile.document(newPath);
            target.removeSection("strings");
            target.appendRawLines(lines);
            profile.replaceDocument(newPath, target);
        }
    }
    for (const std::string &key : profile.keyNames(oldPath, "SpecialKeys", kSpecialKeyNamesBuffer)) {
        std::string value = profile.getString(oldPath, "SpecialKeys", key, "", kSpecialKeyValueBuffer);
        profile.writeString(newPath, "SpecialKeys", key, value);
    }
}

void KeyboardWriter::writeComposeSection(const std::string &path, const Keyboard &keyboard)
{
    // The sequences, raw as they were read or entered, in list order, each
    // in the place of the line it was read from; comments and lines that are
    // not sequences stay where they stand, so that a save removes nothing
    // the user did not remove. Every compose section of the file becomes
    // this one.
    std::vector<IniDocument::SectionLine> lines;
    for (const ComposeList::Entry &entry : keyboard.compose) {
        if (entry.keyText.empty())
            continue;
        std::optional<size_t> replaces;
        if (entry.origin >= 0)
            replaces = static_cast<size_t>(entry.origin);
        lines.push_back({entry.keyText + "=" + entry.valueText, replaces});
    }
    auto isSequence = [](const std::string &line) {
        std::string key, value;
        return splitComposeLine(line, key, value);
    };
    m_io.profile.rewriteSectionEntries(path, kComposeSection, lines, isSequence, true);
}

void KeyboardWriter::writeMacroBindings(const std::string &path, const Keyboard &keyboard)
{
    // The first section is rewritten where it stands, each binding on one
    // line (continuations joined) in the place of the entry it was read
    // from, comments where they stand; a later one, never read, is left
    // alone.
    std::vector<IniDocument::SectionLine> lines;
    for (const MacroBindingList::Entry &entry : keyboard.macroBindings) {
        if (entry.keyText.empty() || entry.macroName.empty())
            continue;
        std::optional<size_t> replaces;
        if (entry.origin >= 0)
            replaces = static_cast<size_t>(entry.origin);
        lines.push_back({IniDocument::entryLine(entry.keyText, entry.macroName), replaces});
    }
    auto isEntry = [](const std::string &line) { return IniDocument::entryName(line).has_value(); };
    m_io.profile.rewriteSectionEntries(path, kMacroBindings, lines, isEntry, false);
}

} // namespace morva
