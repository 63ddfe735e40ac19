// Opening a keyboard file: the main section, the layout file it names, key
// names, labels from morva.ini, compose sequences, macro bindings and the
// key bindings.
#include "document/keyboard_reader.h"

#include "compose/compose_records.h"
#include "document/document_environment.h"
#include "document/layout_file.h"
#include "document/main_section.h"
#include "platform/confined_file.h"
#include "platform/file_transaction.h"
#include "platform/paths.h"
#include "platform/printable_text.h"
#include "platform/profile.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace morva {

namespace {
constexpr size_t kBuffer = kProfileBuffer;
// How much of the layout table (layouts.ini) is read: its entry names, and
// the morva.ini section each names.
constexpr size_t kLayoutTableBuffer = 1024, kLayoutSectionBuffer = 80;

// The first outline whose place on the grid, in pixels, does not fit the
// numbers the program draws and saves with; such a layout would be drawn
// nowhere and saved as other numbers.
const CRectTr *outlineOutOfReach(const LayoutContents &layout)
{
    constexpr int64_t kReach = int64_t(1) << 30; // twice this still fits: widths and unions stay exact
    auto fits = [](int64_t grid, int step) {
        const int64_t pixels = grid * step;
        return pixels > -kReach && pixels < kReach;
    };
    for (const CRectTr &outline : layout.outlines) {
        const Rect &g = outline.m_grid;
        if (!fits(g.left, layout.gx) || !fits(g.right, layout.gx) || !fits(g.top, layout.gy) || !fits(g.bottom, layout.gy))
            return &outline;
    }
    return nullptr;
}

std::string extensionOf(const std::string &path)
{
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : toLowerAscii(path.substr(dot + 1));
}
} // namespace

bool KeyboardReader::readMainSection(const std::string &path, Opened &opened)
{
    Profile &profile = m_io.profile;
    if (profile.keyNames(path, main_section::kSection, kBuffer).empty())
        return false;
    KeyboardSettings &settings = opened.keyboard.settings;
    // Whole: a name or description cut here would be saved cut.
    settings.name = profile.getString(path, main_section::kSection, main_section::kName, " ", SIZE_MAX);
    settings.description = profile.getString(path, main_section::kSection, main_section::kDescription, " ", SIZE_MAX);
    settings.localNumLock = profile.getInt(path, main_section::kSection, main_section::kLocalNumLock, 0);
    settings.unlatchedNumLock = profile.getInt(path, main_section::kSection, main_section::kUnlatchedNumLock, 0);
    settings.unlatchedScrollLock = profile.getInt(path, main_section::kSection, main_section::kUnlatchedScrollLock, 0);
    settings.unlatchedCapsLock = profile.getInt(path, main_section::kSection, main_section::kUnlatchedCapsLock, 0);
    settings.maxColumns = profile.getInt(path, main_section::kSection, main_section::kMaxColumns, 0);
    std::string layout = profile.getString(path, main_section::kSection, main_section::kKeyboardLayout, "", kBuffer);
    if (layout.empty())
        return false;
    opened.files.layoutName = layout;
    opened.files.layoutPath = joinPath(m_io.keyboardDirectory(opened.files), layout);
    return true;
}

bool KeyboardReader::readLayoutBytes(const std::string &name, Opened &opened, std::string &bytes)
{
    const std::string &layoutPath = opened.files.layoutPath;
    ConfinedRead read = readConfinedFile(m_io.keyboardDirectory(opened.files), name, sizeLimit(FileKind::Layout), bytes);
    if (read == ConfinedRead::Missing && !opened.files.ownFolder.empty()
        && readConfinedFile(m_io.env.keyboardDirectory(), name, sizeLimit(FileKind::Layout), bytes) == ConfinedRead::Read) {
        opened.files.layoutPath = joinPath(m_io.env.keyboardDirectory(), name);
        read = ConfinedRead::Read;
    }
    switch (read) {
    case ConfinedRead::Read:
        return true;
    case ConfinedRead::Missing:
        m_io.reportFileFailure(sid::FileNotFound, layoutPath);
        break;
    case ConfinedRead::Outside:
        m_io.services.messages->show(
            messageById(sid::LayoutNameOutside, MessageIcon::Warning, {opened.files.keyboardPath, name}));
        break;
    case ConfinedRead::NotRegular:
        m_io.reportFileFailure(sid::LayoutNotRegular, layoutPath);
        break;
    case ConfinedRead::TooLarge:
        m_io.reportTooLarge(layoutPath, sizeOverLimit(layoutPath, FileKind::Layout).value_or(0), sizeLimit(FileKind::Layout));
        break;
    case ConfinedRead::Unreadable:
        m_io.reportFileFailure(sid::FailedToOpen, layoutPath);
        break;
    }
    return false;
}

bool KeyboardReader::readLayoutInto(const std::string &bytes, Opened &opened, WaitCursorScope &wait)
{
    const std::string &layoutPath = opened.files.layoutPath;
    auto refuse = [&](const MessageRequest &why) {
        wait.release();
        m_io.services.messages->show(why);
        return false;
    };
    const ScreenInfo *screen = m_io.services.screen;
    LayoutContents layout;
    if (!readLayout(bytes, layout, screen ? screen->fullScreenClientWidth() : 0))
        return refuse(messageById(sid::FileDamaged, MessageIcon::Error, {layoutPath}));
    if (layout.gx <= 0 || layout.gy <= 0) {
        // Every outline would be placed and saved as nothing.
        return refuse(messageById(sid::GridStepTooSmall, MessageIcon::Error,
                                  {layoutPath, std::to_string(layout.gx), std::to_string(layout.gy)}));
    }
    if (const CRectTr *far = outlineOutOfReach(layout)) {
        const size_t number = static_cast<size_t>(far - layout.outlines.data()) + 1;
        const Rect &g = far->m_grid;
        return refuse(messageById(
            sid::OutlineOutOfReach, MessageIcon::Error,
            {layoutPath, std::to_string(number), far->m_caption,
             std::to_string(g.left) + ", " + std::to_string(g.top) + ", " + std::to_string(g.right) + ", "
                 + std::to_string(g.bottom)}));
    }
    Keyboard &keyboard = opened.keyboard;
    keyboard.gx = layout.gx;
    keyboard.gy = layout.gy;
    keyboard.outlines = std::move(layout.outlines);
    keyboard.keys = std::move(layout.keys);
    keyboard.bounds = layout.bounds;
    // New outlines of design mode take the indices no outline has.
    keyboard.claimOutlineKeyIndices();
    return true;
}

void KeyboardReader::readLayoutSurroundings(const std::string &layoutBytes, Opened &opened)
{
    Keyboard &keyboard = opened.keyboard;
    findLayoutSectionName(opened);
    keyboard.placeAllOutlines();
    KeyNamer namer(*m_io.services.keyNames, m_io.services.messages);
    for (CKeyW &key : keyboard.keys)
        key.m_keyName = namer.nameOf(key.m_scanCode);
    readKeyLabels(opened);
    KeyboardFiles &files = opened.files;
    files.layoutAsRead = {files.layoutPath, writeLayout(keyboard.gx, keyboard.gy, keyboard.outlines, keyboard.keys),
                          layoutBytes};
    files.layoutBaseline = {files.layoutPath, layoutBytes};
}

bool KeyboardReader::readKeyBindings(Opened &opened, WaitCursorScope &wait)
{
    // One reading of the section, the first entry of each name taken as a
    // look-up of that name would find it.
    const std::string &path = opened.files.keyboardPath;
    std::unordered_map<std::string, std::string> texts;
    for (auto &[name, value] : m_io.profile.entries(path, "keys"))
        texts.try_emplace(toLowerAscii(name), std::move(value));
    // A tab is no separator of binding text: read as a part of it, it turns
    // the letters and values around it into something else (R<tab>61 is
    // Mod1), which is said with what was read.
    std::string tabbed;
    for (CKeyW &key : opened.keyboard.keys) {
        const std::string entry = scanCodeText(key.m_scanCode);
        auto text = texts.find(toLowerAscii(entry));
        if (text == texts.end() || text->second.empty())
            continue;
        try {
            key.m_binding = CXsym(text->second);
        } catch (const BindingTextError &) {
            wait.release();
            m_io.services.messages->show(messageById(sid::TooManyBindingItems, MessageIcon::Warning, {path, entry}));
            return false;
        }
        if (text->second.find('\t') != std::string::npos)
            tabbed += (tabbed.empty() ? "" : "; ")
                      + printableText(entry + "=" + text->second + " (read as " + key.m_binding.bindingText() + ")");
    }
    if (!tabbed.empty()) {
        wait.release();
        m_io.services.messages->show(messageById(sid::BindingTabRead, MessageIcon::Warning, {path, tabbed}));
    }
    return true;
}

KeyboardReader::Outcome KeyboardReader::open(const std::string &path, const KeyboardFiles &current, bool readOnly,
                                             Opened &opened)
{
    MessageRequest refused = messageById(sid::NotAKeyboardFile, MessageIcon::Warning, {path}, MessageButtons::Ok, sid::NotAKeyboardFile);
    MessageService &messages = *m_io.services.messages;
    Profile &profile = m_io.profile;
    opened = Opened();
    m_readOnly = readOnly;
    opened.files.keyboardPath = path;
    opened.files.labelSection = current.labelSection;
    // A keyboard from outside the keyboard directory keeps its layout,
    // labels and macros in its own folder.
    if (!liesInside(m_io.env.keyboardDirectory(), path))
        opened.files.ownFolder = QFileInfo(QString::fromLocal8Bit(path)).absolutePath().toLocal8Bit().toStdString();
    if (extensionOf(path) != "kbf") {
        messages.show(refused);
        return Outcome::Refused;
    }
    // A missing file is said to be missing, not explained as a format.
    if (!QFileInfo::exists(QString::fromLocal8Bit(path))) {
        m_io.reportFileFailure(sid::FileNotFound, path);
        return Outcome::Refused;
    }
    // A file larger than any keyboard is refused before anything reads it.
    if (const std::optional<uint64_t> size = sizeOverLimit(path, FileKind::Keyboard)) {
        m_io.reportTooLarge(path, *size, sizeLimit(FileKind::Keyboard));
        return Outcome::Refused;
    }
    // What the name stands for now: a save writes there only while it still does.
    opened.files.keyboardFileAsRead = {path, fileIdentity(path)};
    // All reads of the open come from one reading of each file; what it
    // refuses for its size is said once they are done.
    profile.takeSizeRefusals();
    profile.beginBatch();
    if (!readMainSection(path, opened)) {
        profile.discardBatch();
        messages.show(refused);
        return Outcome::Refused;
    }
    std::string layoutBytes;
    if (!readLayoutBytes(opened.files.layoutName, opened, layoutBytes)) {
        profile.discardBatch();
        return Outcome::Refused;
    }
    WaitCursorScope wait(m_io.services.waitCursor);
    auto fail = [&] {
        profile.discardBatch();
        return Outcome::Failed;
    };
    if (!readLayoutInto(layoutBytes, opened, wait))
        return fail();
    readLayoutSurroundings(layoutBytes, opened);

    // Every binding is read before anything can be written back to the file
    // (the macro conversion below does), so a damaged entry refuses the
    // whole open and leaves the file untouched.
    if (!readKeyBindings(opened, wait))
        return fail();

    readComposeSection(opened);
    std::vector<std::string> oldStrings;
    bool converted = readMacroBindings(opened, true, &oldStrings);
    if (readOnly) {
        profile.discardBatch();
    } else {
        FileTransaction conversion;
        profile.endBatch(conversion);
        conversion.keepIdentity(path, opened.files.keyboardFileAsRead.identity);
        // macros.ini first: a kill between the two renames then leaves the
        // keyboard unconverted beside macros it will find again, never
        // converted beside macros that are not there.
        conversion.renameFirst(m_io.macroStorePath(opened.files));
        wait.release();
        // The open goes on whether the conversion could be written or not.
        finishOldStringsConversion(conversion, converted, oldStrings, opened);
    }
    m_io.reportSizeRefusals();
    return Outcome::Opened;
}

KeyboardReader::Outcome KeyboardReader::readLayoutTemplate(const std::string &fileName, const KeyboardFiles &current,
                                                           Opened &opened)
{
    opened = Opened();
    opened.files.layoutName = fileName;
    opened.files.layoutPath = joinPath(m_io.env.keyboardDirectory(), fileName);
    opened.files.labelSection = current.labelSection;
    std::string bytes;
    if (!readLayoutBytes(fileName, opened, bytes))
        return Outcome::Refused;
    WaitCursorScope wait(m_io.services.waitCursor);
    if (!readLayoutInto(bytes, opened, wait))
        return Outcome::Failed;
    m_io.profile.takeSizeRefusals();
    m_io.profile.beginBatch();
    readLayoutSurroundings(bytes, opened);
    m_io.profile.discardBatch();
    m_io.reportSizeRefusals();
    return Outcome::Opened;
}

void KeyboardReader::findLayoutSectionName(Opened &opened)
{
    const KeyboardLayoutSource *desktop = m_io.services.keyboardLayout;
    if (!desktop)
        return;
    Profile &profile = m_io.profile;
    const std::string tableName = m_io.env.text(sid::LayoutTableFile);
    profile.limitSize(tableName, FileKind::LayoutTable);
    std::string table = joinPath(m_io.env.keyboardDirectory(), tableName);
    std::string section = m_io.env.text(sid::LayoutTableSection);
    std::vector<std::string> entries = profile.keyNames(table, section, kLayoutTableBuffer);
    if (entries.empty())
        return;
    std::string current = desktop->currentLayout();
    if (current.empty())
        return;
    for (const std::string &entry : entries) {
        std::string value = profile.getString(table, section, entry, "", kLayoutSectionBuffer);
        if (entry == current) {
            opened.files.labelSection = value;
            return;
        }
    }
}

void KeyboardReader::readKeyLabels(Opened &opened)
{
    KeyboardFiles &files = opened.files;
    Keyboard &keyboard = opened.keyboard;
    if (files.labelSection.empty())
        files.labelSection = "US";
    const std::string ini = m_io.labelFilePath(opened.files);
    for (const CKeyW &key : keyboard.keys) {
        std::string label = m_io.profile.getString(ini, files.labelSection, key.m_keyName, "", kBuffer);
        if (!label.empty())
            files.labels[key.m_keyName] = label;
    }
    files.labelsAsRead = files.labelsAsOpened = files.labels;
    // Each key shows its label, or its name where it has none.
    const auto outlines = keyboard.outlinesByKeyIndex();
    for (CKeyW &key : keyboard.keys) {
        auto it = files.labels.find(key.m_keyName);
        if (it != files.labels.end())
            key.m_keyLabel = it->second;
        if (auto outline = outlines.find(key.m_keyIndex); outline != outlines.end())
            outline->second->m_caption = it == files.labels.end() || it->second.empty() ? key.m_keyName : it->second;
    }
}

void KeyboardReader::readComposeSection(Opened &opened)
{
    std::vector<std::string> keys, values;
    readComposeEntries(m_io.profile.sectionBodies(opened.files.keyboardPath, kComposeSection), keys, values);
    ComposeList &compose = opened.keyboard.compose;
    compose.clear();
    for (size_t i = 0; i < keys.size(); ++i)
        compose.add(keys[i], values[i], *m_io.services.keyNames, static_cast<int>(i));
}

} // namespace morva
