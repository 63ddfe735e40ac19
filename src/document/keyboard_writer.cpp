// Saving a keyboard: the main section, the layout file, the key labels in
// morva.ini, the key bindings, compose sequences and macro bindings. All of
// it is staged and then written together, so a failure leaves every file as
// it was.
#include "document/keyboard_writer.h"

#include "document/morva_doc.h"

#include "document/main_section.h"
#include "platform/paths.h"
#include "platform/confined_file.h"
#include "platform/file_lock.h"
#include "platform/file_transaction.h"
#include "platform/ini_document.h"
#include "platform/line_pieces.h"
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

KeyboardWriter::KeyboardWriter(CMorvaDoc &document) : KeyboardFileAccess(document) {}

bool KeyboardWriter::writeMainSection(const std::string &path)
{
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
    for (const auto &key : m_keys)
        consider(key->m_binding);
    for (const ComposeList::Entry &entry : m_compose) {
        try {
            consider(CXsym(entry.valueText));
        } catch (const BindingTextError &) {
            // A value that cannot be read uses no column.
        }
    }
    m_maxColumns = maxColumns;

    int total = static_cast<int>(m_keys.size() + m_compose.size()) + (m_localNumLock ? kLocalNumLockEntries : 0);
    if (total >= kMaxEntries) {
        m_services.messages->show(messageById(sid::TooManyEntries, MessageIcon::Error, {std::to_string(total)}));
        m_services.messages->show(messageById(sid::KeyboardNotSaved, MessageIcon::Error, {path}));
        return false;
    }
    // The layout name is written as the file gave it, a sub-folder
    // included, and the layout file is written where it was read from,
    // never outside the keyboard directory.
    m_layoutPath = joinPath(m_env.keyboardDirectory(), m_layoutName);
    if (!isConfinedName(m_layoutName) || !liesInside(m_env.keyboardDirectory(), m_layoutPath)) {
        m_services.messages->show(messageById(sid::LayoutNameOutside, MessageIcon::Error, {path, m_layoutName}));
        return false;
    }
    m_profile.writeString(path, main_section::kSection, main_section::kKeyboardLayout, m_layoutName);
    m_profile.writeString(path, main_section::kSection, main_section::kName, m_name);
    m_profile.writeString(path, main_section::kSection, main_section::kDescription, m_description);
    m_profile.writeString(path, main_section::kSection, main_section::kMaxColumns, std::to_string(m_maxColumns));
    m_profile.writeString(path, main_section::kSection, main_section::kLocalNumLock, std::to_string(m_localNumLock));
    m_profile.writeString(path, main_section::kSection, main_section::kUnlatchedNumLock, std::to_string(m_unlatchedNumLock));
    m_profile.writeString(path, main_section::kSection, main_section::kUnlatchedScrollLock, std::to_string(m_unlatchedScrollLock));
    m_profile.writeString(path, main_section::kSection, main_section::kUnlatchedCapsLock, std::to_string(m_unlatchedCapsLock));
    if (m_profile.keyNames(path, main_section::kSection, kProfileBuffer).empty()) {
        m_services.messages->show(messageById(sid::KeyboardNotSaved, MessageIcon::Error, {path}));
        return false;
    }
    return true;
}

void KeyboardWriter::mergeKeyLabels(std::set<std::string> &cleared)
{
    // A label the user cleared is dropped from the map (and from morva.ini)
    // unless another key of the same name still carries one.
    std::set<std::string> labelled;
    for (const auto &key : m_keys) {
        if (!key->m_keyLabel.empty()) {
            m_labels[key->m_keyName] = key->m_keyLabel;
            labelled.insert(key->m_keyName);
        }
    }
    std::set<std::string> names;
    for (const auto &key : m_keys) {
        names.insert(key->m_keyName);
        if (key->m_keyLabel.empty() && !labelled.count(key->m_keyName) && m_labels.erase(key->m_keyName))
            cleared.insert(key->m_keyName);
    }
    for (auto it = m_labels.begin(); it != m_labels.end();) {
        if (!names.count(it->first) && !m_labelsAsOpened.count(it->first)) {
            cleared.insert(it->first);
            it = m_labels.erase(it);
        } else {
            ++it;
        }
    }
}

bool KeyboardWriter::keyLabelsChanged(const std::set<std::string> &cleared) const
{
    for (const std::string &name : cleared) {
        if (m_labelsAsRead.count(name))
            return true;
    }
    for (const auto &[name, label] : m_labels) {
        auto read = m_labelsAsRead.find(name);
        if (read == m_labelsAsRead.end() || read->second != label)
            return true;
    }
    return false;
}

void KeyboardWriter::writeKeyLabels(const std::set<std::string> &cleared)
{
    if (m_iniSection.empty())
        m_iniSection = "US";
    // Only what this document changed: labels another editor changed in
    // the meantime, for other keyboards or other keys, stay as they are.
    std::string ini = m_doc.morvaIniPath();
    for (const std::string &name : cleared) {
        if (m_labelsAsRead.count(name))
            m_profile.deleteKey(ini, m_iniSection, name);
    }
    for (const auto &[name, label] : m_labels) {
        auto read = m_labelsAsRead.find(name);
        if (read == m_labelsAsRead.end() || read->second != label)
            m_profile.writeString(ini, m_iniSection, name, label);
    }
}

void KeyboardWriter::writeKeyBindings(const std::string &path)
{
    std::vector<std::string> entryNames;
    for (const auto &key : m_keys)
        entryNames.push_back(scanCodeText(key->m_scanCode));
    std::stable_sort(entryNames.begin(), entryNames.end(),
                     [](const std::string &a, const std::string &b) {
                         return static_cast<int>(parseHex(a)) < static_cast<int>(parseHex(b));
                     });
    std::map<std::string, const CKeyW *> firstKeyOf;
    for (const auto &key : m_keys)
        firstKeyOf.emplace(scanCodeText(key->m_scanCode), key.get());
    // The first [keys] section is rewritten where it stands, each key in
    // the place of the entry it was read from and comments where they
    // stand; a later section, which opening never reads, is left as it is.
    std::unordered_map<std::string, size_t> readFrom;
    const std::vector<std::string> asRead = m_profile.keyNames(path, "keys", SIZE_MAX);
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
    m_profile.rewriteSectionEntries(path, "keys", lines, [](const std::string &line) { return IniDocument::entryName(line).has_value(); },
                                    false);
}

bool KeyboardWriter::save(const std::string &path)
{
    m_profile.beginBatch();
    if (!writeMainSection(path)) {
        m_profile.discardBatch();
        return false; // the document keeps its changes
    }
    WaitCursorScope wait(m_services.waitCursor);
    std::string layout = writeLayout(m_gx, m_gy, m_outlines, m_keys);
    // Every change of the layout undone: the file as it was read (a file
    // gone since is written as this keyboard has it).
    const bool layoutExists = QFileInfo::exists(QString::fromLocal8Bit(m_layoutPath));
    if (layoutExists && m_layoutPath == m_doc.m_layoutAsRead.path && layout == m_doc.m_layoutAsRead.serialized)
        layout = m_doc.m_layoutAsRead.fileBytes;
    std::set<std::string> cleared;
    mergeKeyLabels(cleared);
    // morva.ini is shared by every keyboard of the directory: it is
    // rewritten only when a label changed, read anew and merged under a
    // lock, so that editors of other keyboards lose nothing.
    std::optional<ExclusiveFileLock> iniLock;
    if (keyLabelsChanged(cleared)) {
        // A morva.ini that is refused is not locked either: the commit below
        // fails on it and says why.
        if (sharedFileUse(m_env.keyboardDirectory(), m_doc.morvaIniPath()) == SharedFileUse::Usable)
            iniLock.emplace(m_doc.morvaIniPath());
        m_profile.reload(m_doc.morvaIniPath());
        writeKeyLabels(cleared);
    }
    writeKeyBindings(path);
    writeComposeSection(path);
    saveMacroBindings(path);

    FileTransaction save;
    const bool layoutChanged = layout != m_doc.m_layoutBaseline.bytes || m_layoutPath != m_doc.m_layoutBaseline.path
                               || !layoutExists;
    if (layoutChanged)
        save.add(m_layoutPath, layout);
    // morva.ini is part of the save: a label edit that cannot be written
    // fails the save rather than vanish while the keyboard claims saved.
    m_profile.endBatch(save);
    if (!save.commit()) {
        wait.release();
        const FileTransaction::Failure &f = save.failure();
        if (f.path == path)
            m_services.messages->show(messageById(sid::KeyboardNotSaved, MessageIcon::Error, {f.path}));
        else if (f.path == m_doc.morvaIniPath())
            m_services.messages->show(messageById(sid::FileNotWritten, MessageIcon::Error, {f.path, m_doc.failureReason(f)}));
        else
            m_doc.reportFileFailure(f.stage == FileTransaction::Stage::Create ? sid::CannotCreate : sid::FailedToSave, f.path);
        return false;
    }
    m_labelsAsRead = m_labels;
    m_doc.m_layoutBaseline = {m_layoutPath, layout};
    wait.release();
    m_doc.SetModifiedFlag(false);
    return true;
}

void KeyboardWriter::carryOverSections(const std::string &newPath)
{
    const std::string &oldPath = m_keyboardPath;
    if (oldPath.empty() || samePath(newPath, oldPath))
        return;
    std::string bytes;
    if (readWholeFile(oldPath, bytes)) {
        // Whole lines, however long: the old definitions are copied as written.
        std::vector<std::string> lines = IniDocument::parse(bytes).rawSection("strings");
        if (!lines.empty()) {
            // One proper [strings] section, replacing any the target had.
            IniDocument target = m_profile.document(newPath);
            target.removeSection("strings");
            target.appendRawLines(lines);
            m_profile.replaceDocument(newPath, target);
        }
    }
    for (const std::string &key : m_profile.keyNames(oldPath, "SpecialKeys", kSpecialKeyNamesBuffer)) {
        std::string value = m_profile.getString(oldPath, "SpecialKeys", key, "", kSpecialKeyValueBuffer);
        m_profile.writeString(newPath, "SpecialKeys", key, value);
    }
}

void KeyboardWriter::writeComposeSection(const std::string &path)
{
    // The sequences, raw as they were read or entered, in list order, each
    // in the place of the line it was read from; comments and lines that are
    // not sequences stay where they stand, so that a save removes nothing
    // the user did not remove. Every compose section of the file becomes
    // this one.
    std::vector<IniDocument::SectionLine> lines;
    for (const ComposeList::Entry &entry : m_compose) {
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
    m_profile.rewriteSectionEntries(path, kComposeSection, lines, isSequence, true);
}

void KeyboardWriter::saveMacroBindings(const std::string &path)
{
    // The first section is rewritten where it stands, each binding on one
    // line (continuations joined) in the place of the entry it was read
    // from, comments where they stand; a later one, never read, is left
    // alone.
    std::vector<IniDocument::SectionLine> lines;
    for (const MacroBindingList::Entry &entry : m_macroBindings) {
        if (entry.keyText.empty() || entry.macroName.empty())
            continue;
        std::optional<size_t> replaces;
        if (entry.origin >= 0)
            replaces = static_cast<size_t>(entry.origin);
        lines.push_back({IniDocument::entryLine(entry.keyText, entry.macroName), replaces});
    }
    auto isEntry = [](const std::string &line) { return IniDocument::entryName(line).has_value(); };
    m_profile.rewriteSectionEntries(path, kMacroBindings, lines, isEntry, false);
}

} // namespace morva
