// Opening a keyboard file: the main section, the layout file it names, key
// names, labels from morva.ini, compose sequences, macro bindings and the
// key bindings.
#include "document/keyboard_reader.h"

#include "document/morva_doc.h"

#include "compose/compose_records.h"
#include "document/main_section.h"
#include "platform/paths.h"
#include "platform/confined_file.h"
#include "platform/file_transaction.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>

namespace morva {

namespace {
constexpr size_t kBuffer = kProfileBuffer;
constexpr qint64 kMaxKeyboardFileBytes = 16 * 1024 * 1024;
// Real layouts are a few kilobytes; this is far above any of them.
constexpr size_t kMaxLayoutFileBytes = 16 * 1024 * 1024;
// How much of the layout table (layouts.ini) is read: its entry names, and
// the morva.ini section each names.
constexpr size_t kLayoutTableBuffer = 1024, kLayoutSectionBuffer = 80;

// The document settings a refused open puts back (with the file names).
struct OpenSnapshot {
    std::string name, description;
    int localNumLock, unlatchedNumLock, unlatchedScrollLock, unlatchedCapsLock, maxColumns, selected;
    Rect bounds;
};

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
    for (const auto &outline : layout.outlines) {
        const Rect &g = outline->m_grid;
        if (!fits(g.left, layout.gx) || !fits(g.right, layout.gx) || !fits(g.top, layout.gy) || !fits(g.bottom, layout.gy))
            return outline.get();
    }
    return nullptr;
}

std::string extensionOf(const std::string &path)
{
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : toLowerAscii(path.substr(dot + 1));
}
} // namespace

KeyboardReader::KeyboardReader(CMorvaDoc &document)
    : KeyboardFileAccess(document), m_conversionFailed(document.m_conversionFailed),
      m_readOnlyOpen(document.m_readOnlyOpen)
{
}

bool KeyboardReader::readMainSection(const std::string &path)
{
    if (m_profile.keyNames(path, main_section::kSection, kBuffer).empty())
        return false;
    // Whole: a name or description cut here would be saved cut.
    m_name = m_profile.getString(path, main_section::kSection, main_section::kName, " ", SIZE_MAX);
    m_description = m_profile.getString(path, main_section::kSection, main_section::kDescription, " ", SIZE_MAX);
    m_localNumLock = m_profile.getInt(path, main_section::kSection, main_section::kLocalNumLock, 0);
    m_unlatchedNumLock = m_profile.getInt(path, main_section::kSection, main_section::kUnlatchedNumLock, 0);
    m_unlatchedScrollLock = m_profile.getInt(path, main_section::kSection, main_section::kUnlatchedScrollLock, 0);
    m_unlatchedCapsLock = m_profile.getInt(path, main_section::kSection, main_section::kUnlatchedCapsLock, 0);
    m_maxColumns = m_profile.getInt(path, main_section::kSection, main_section::kMaxColumns, 0);
    std::string layout = m_profile.getString(path, main_section::kSection, main_section::kKeyboardLayout, "", kBuffer);
    if (layout.empty())
        return false;
    m_layoutName = layout;
    m_layoutPath = joinPath(m_env.keyboardDirectory(), layout);
    return true;
}

void KeyboardReader::failOpenAfterEmptying()
{
    m_profile.discardBatch();
    m_doc.newEmptyKeyboard();
}

bool KeyboardReader::readLayoutBytes(const std::string &name, std::string &bytes)
{
    switch (readConfinedFile(m_env.keyboardDirectory(), name, kMaxLayoutFileBytes, bytes)) {
    case ConfinedRead::Read:
        return true;
    case ConfinedRead::Missing:
        m_doc.reportFileFailure(sid::FileNotFound, m_layoutPath);
        break;
    case ConfinedRead::Outside:
        m_services.messages->show(
            messageById(sid::LayoutNameOutside, MessageIcon::Warning, {m_keyboardPath, name}));
        break;
    case ConfinedRead::NotRegular:
        m_doc.reportFileFailure(sid::LayoutNotRegular, m_layoutPath);
        break;
    case ConfinedRead::TooLarge:
        m_doc.reportFileFailure(sid::LayoutTooLarge, m_layoutPath);
        break;
    case ConfinedRead::Unreadable:
        m_doc.reportFileFailure(sid::FailedToOpen, m_layoutPath);
        break;
    }
    return false;
}

bool KeyboardReader::readLayoutIntoEmptiedDocument(const std::string &bytes, WaitCursorScope &wait)
{
    m_doc.DeleteContents();
    m_doc.SetModifiedFlag();
    auto refuse = [&](const MessageRequest &why) {
        m_doc.DeleteContents();
        wait.release();
        m_services.messages->show(why);
        return false;
    };
    LayoutContents layout;
    if (!readLayout(bytes, layout, m_services.screen ? m_services.screen->fullScreenClientWidth() : 0))
        return refuse(messageById(sid::FileDamaged, MessageIcon::Error, {m_layoutPath}));
    if (layout.gx <= 0 || layout.gy <= 0) {
        // Every outline would be placed and saved as nothing.
        return refuse(messageById(sid::GridStepTooSmall, MessageIcon::Error,
                                  {m_layoutPath, std::to_string(layout.gx), std::to_string(layout.gy)}));
    }
    if (const CRectTr *far = outlineOutOfReach(layout)) {
        const size_t number = static_cast<size_t>(
            std::find_if(layout.outlines.begin(), layout.outlines.end(), [far](const auto &o) { return o.get() == far; })
            - layout.outlines.begin()) + 1;
        const Rect &g = far->m_grid;
        return refuse(messageById(
            sid::OutlineOutOfReach, MessageIcon::Error,
            {m_layoutPath, std::to_string(number), far->m_caption,
             std::to_string(g.left) + ", " + std::to_string(g.top) + ", " + std::to_string(g.right) + ", "
                 + std::to_string(g.bottom)}));
    }
    m_gx = layout.gx;
    m_gy = layout.gy;
    m_outlines = std::move(layout.outlines);
    m_keys = std::move(layout.keys);
    m_bounds = m_bounds.united(layout.bounds);
    // New outlines of design mode take the indices no outline has.
    m_doc.claimOutlineKeyIndices();
    return true;
}

bool KeyboardReader::open(const std::string &path)
{
    MessageRequest refused = messageById(sid::NotAKeyboardFile, MessageIcon::Warning, {path}, MessageButtons::Ok, sid::NotAKeyboardFile);
    const CMorvaDoc::FileNames names = m_doc.fileNames();
    OpenSnapshot before{m_name, m_description, m_localNumLock, m_unlatchedNumLock, m_unlatchedScrollLock,
                        m_unlatchedCapsLock, m_maxColumns, m_doc.m_views ? m_doc.m_views->selectedItem() : -1, m_bounds};
    auto restore = [&] {
        m_doc.restoreFileNames(names);
        m_name = before.name;
        m_description = before.description;
        m_localNumLock = before.localNumLock;
        m_unlatchedNumLock = before.unlatchedNumLock;
        m_unlatchedScrollLock = before.unlatchedScrollLock;
        m_unlatchedCapsLock = before.unlatchedCapsLock;
        m_maxColumns = before.maxColumns;
        if (m_doc.m_views)
            m_doc.m_views->setSelectedItem(before.selected);
        m_bounds = before.bounds;
    };

    m_keyboardPath = path;
    if (extensionOf(path) != "kbf") {
        m_services.messages->show(refused);
        restore();
        return false;
    }
    // A missing file is said to be missing, not explained as a format.
    if (!QFileInfo::exists(QString::fromLocal8Bit(path))) {
        m_doc.reportFileFailure(sid::FileNotFound, path);
        restore();
        return false;
    }
    // Real keyboard files are well under 1 MB; a larger one is refused
    // before anything reads it.
    if (QFileInfo(QString::fromLocal8Bit(path)).size() > kMaxKeyboardFileBytes) {
        m_services.messages->show(messageById(sid::KeyboardFileTooLarge, MessageIcon::Warning, {path}));
        restore();
        return false;
    }
    m_doc.resetForNewKeyboard();
    m_conversionFailed = false;
    // All reads of the open come from one reading of each file.
    m_profile.beginBatch();
    if (!readMainSection(path)) {
        m_profile.discardBatch();
        m_services.messages->show(refused);
        restore();
        return false;
    }
    std::string layoutBytes;
    if (!readLayoutBytes(m_layoutName, layoutBytes)) {
        m_profile.discardBatch();
        restore();
        return false;
    }
    WaitCursorScope wait(m_services.waitCursor);
    if (!readLayoutIntoEmptiedDocument(layoutBytes, wait)) {
        failOpenAfterEmptying();
        return false;
    }
    findLayoutSectionName();
    m_doc.placeAllOutlines();
    m_doc.refreshKeyNames();
    readKeyLabels();
    applyKeyLabels();
    m_doc.noteLayoutBaseline(layoutBytes);

    // Every binding is read before anything can be written back to the file
    // (the macro conversion below does), so a damaged entry refuses the
    // whole open and leaves the file untouched. The keys take their bindings
    // as they are read: a refused open empties the document anyway.
    for (const auto &key : m_keys) {
        std::string entry = scanCodeText(key->m_scanCode);
        // Whole: a value cut here would be saved as something else.
        std::string text = m_profile.getString(path, "keys", entry, "", SIZE_MAX);
        if (text.empty())
            continue;
        try {
            key->m_binding = CXsym(text);
        } catch (const BindingTextError &) {
            wait.release();
            m_services.messages->show(messageById(sid::TooManyBindingItems, MessageIcon::Warning, {path, entry}));
            failOpenAfterEmptying();
            return false;
        }
    }

    readComposeSection();
    std::vector<std::string> oldStrings;
    bool converted = loadMacroBindings(true, &oldStrings);
    if (m_readOnlyOpen) {
        m_profile.discardBatch();
    } else {
        FileTransaction conversion;
        m_profile.endBatch(conversion);
        // macros.ini first: a kill between the two renames then leaves the
        // keyboard unconverted beside macros it will find again, never
        // converted beside macros that are not there.
        conversion.renameFirst(macroStorePath());
        wait.release();
        // The open goes on whether the conversion could be written or not.
        finishOldStringsConversion(conversion, converted, oldStrings);
    }

    wait.release();
    m_doc.SetModifiedFlag(false);
    return true;
}

bool KeyboardReader::loadLayoutTemplate(const std::string &fileName)
{
    std::string bytes;
    if (!readLayoutBytes(fileName, bytes))
        return false;
    WaitCursorScope wait(m_services.waitCursor);
    if (!readLayoutIntoEmptiedDocument(bytes, wait))
        return false;
    m_profile.beginBatch();
    findLayoutSectionName();
    m_doc.placeAllOutlines();
    m_doc.refreshKeyNames();
    readKeyLabels();
    applyKeyLabels();
    m_doc.noteLayoutBaseline(bytes);
    m_profile.discardBatch();
    return true;
}

void KeyboardReader::findLayoutSectionName()
{
    if (!m_services.keyboardLayout)
        return;
    std::string table = joinPath(m_env.keyboardDirectory(), m_env.text(sid::LayoutTableFile));
    std::string section = m_env.text(sid::LayoutTableSection);
    std::vector<std::string> entries = m_profile.keyNames(table, section, kLayoutTableBuffer);
    if (entries.empty())
        return;
    std::string current = m_services.keyboardLayout->currentLayout();
    if (current.empty())
        return;
    for (const std::string &entry : entries) {
        std::string value = m_profile.getString(table, section, entry, "", kLayoutSectionBuffer);
        if (entry == current) {
            m_iniSection = value;
            return;
        }
    }
}

void KeyboardReader::readKeyLabels()
{
    if (m_iniSection.empty())
        m_iniSection = "US";
    std::string ini = m_doc.morvaIniPath();
    for (const auto &key : m_keys) {
        std::string label = m_profile.getString(ini, m_iniSection, key->m_keyName, "", kBuffer);
        if (!label.empty())
            m_labels[key->m_keyName] = label;
    }
    m_labelsAsRead = m_labelsAsOpened = m_labels;
}

void KeyboardReader::applyKeyLabels()
{
    const auto outlines = m_doc.editableOutlinesByKeyIndex();
    for (const auto &key : m_keys) {
        auto it = m_labels.find(key->m_keyName);
        std::string found = it == m_labels.end() ? std::string() : it->second;
        if (it != m_labels.end())
            key->m_keyLabel = found;
        if (auto outline = outlines.find(key->m_keyIndex); outline != outlines.end())
            outline->second->m_caption = found.empty() ? key->m_keyName : found;
    }
}

void KeyboardReader::readComposeSection()
{
    std::vector<std::string> keys, values;
    readComposeEntries(m_profile.sectionBodies(m_keyboardPath, kComposeSection), keys, values);
    m_compose.clear();
    for (size_t i = 0; i < keys.size(); ++i)
        m_compose.add(keys[i], values[i], *m_services.keyNames, static_cast<int>(i));
}

} // namespace morva
