/*
 * Carries the open keyboard through new, open, save and settings, and hands the reading and
 * writing of its files to KeyboardReader and KeyboardWriter. The save commands meet in DoSave,
 * which settles the layout name and the file name before anything is written and puts the old
 * names back on failure. Edits the user can undo run between beginEdit and endEdit; the add, place
 * and store helpers record no step, so their callers do. Outlines and keys are owned by the
 * document's lists, and the look-ups lend out plain pointers into them.
 */
#include "morva_doc.h"

#include "document/keyboard_reader.h"
#include "document/keyboard_writer.h"

#include "platform/paths.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <QDir>
#include <QFileInfo>

namespace morva {

// An existing file is compared by its canonical path, so a link and its target are the same. For a
// missing file only the directory is resolved and the name appended, which lets a save target be
// compared before it exists. If the directory is missing too, the cleaned absolute path has to do.
bool samePath(const std::string &a, const std::string &b)
{
    auto canonical = [](const std::string &p) {
        QFileInfo info(QString::fromLocal8Bit(p));
        if (info.exists())
            return info.canonicalFilePath();
        QString dir = info.absoluteDir().canonicalPath();
        return dir.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : dir + "/" + info.fileName();
    };
    return canonical(a) == canonical(b);
}

namespace {
// Shared by every keyboard of the keyboard directory.
constexpr const char *kLabelFile = "morva.ini";
constexpr const char *kMacroStoreFile = "macros.ini";

// Save writes to a file only when it can read and write it; otherwise it
// asks for a name.
bool readableAndWritable(const std::string &path)
{
    // A file that has been removed since it was opened fails isFile, so saving to it asks for a
    // name as well.
    QFileInfo info(QString::fromLocal8Bit(path));
    return !path.empty() && info.isFile() && info.isReadable() && info.isWritable();
}
} // namespace

CMorvaDoc::CMorvaDoc(DocumentEnvironment &env, Services &services) : m_env(env), m_services(services)
{
    // A keyboard file may come from anywhere (a double click), and a shared
    // folder may be written by others: these files are never read or
    // written through a link that leads out of the keyboard directory.
    m_profile.keepInsideTheirFolder({kLabelFile, kMacroStoreFile});
}

CMorvaDoc::~CMorvaDoc()
{
    DocumentViews *views = m_views;
    m_views = nullptr; // the windows are going away with us
    DeleteContents();
    m_views = views;
}

void CMorvaDoc::SetPathName(const std::string &path)
{
    m_pathName = path;
    // The extension stays in the title, which DoSave later offers as the default file name.
    m_title = QFileInfo(QString::fromLocal8Bit(path)).fileName().toLocal8Bit().toStdString();
}

void CMorvaDoc::resetForNewKeyboard()
{
    if (m_outlines.size() > m_indexInUse.size())
        m_indexInUse.resize(m_outlines.size(), 0);
    for (const auto &outline : m_outlines) {
        // An index that is negative or beyond the table is left unmarked rather than growing the
        // table to reach it.
        if (outline->m_keyIndex >= 0 && static_cast<size_t>(outline->m_keyIndex) < m_indexInUse.size())
            m_indexInUse[static_cast<size_t>(outline->m_keyIndex)] = 1;
    }
    if (m_views)
        m_views->setSelectedItem(-1);
    m_bounds = Rect();
    m_localNumLock = 1;
    m_name = " ";
    m_description = " ";
    m_layoutModified = 0;
    m_unlatchedNumLock = m_unlatchedScrollLock = m_unlatchedCapsLock = 0;
}

bool CMorvaDoc::OnNewDocument()
{
    // The two calls divide the work: the reset covers settings, bounds and the selection,
    // DeleteContents the lists and the history. The selection is cleared first, while the key
    // items still exist.
    resetForNewKeyboard();
    DeleteContents();
    SetModifiedFlag(false);
    m_pathName.clear();
    return true;
}

// Empties the lists and the history but leaves names, settings, bounds and file paths to the
// caller. The key items are destroyed before m_keys is cleared, so no item outlives the key it
// shows. In design mode the views are neither updated nor asked to destroy key items.
void CMorvaDoc::DeleteContents()
{
    bool design = m_views && m_views->showsDesignMode();
    if (!design && m_views)
        m_views->updateAllViews();
    std::fill(m_indexInUse.begin(), m_indexInUse.end(), 0);
    if (!design && m_views && m_views->hasKeyItems())
        m_views->destroyKeyItems();
    m_outlines.clear();
    m_keys.clear();
    m_labels.clear();
    m_labelsAsRead.clear();
    m_labelsAsOpened.clear();
    if (m_views)
        m_views->destroyKeysymDialog();
    m_compose.clear();
    m_macroBindings.clear();
    // Another keyboard, or none: a history of its own.
    m_history.clear();
}

bool CMorvaDoc::OnOpenDocument(const std::string &path) { return KeyboardReader(*this).open(path); }

bool CMorvaDoc::OnSaveDocument(const std::string &path) { return KeyboardWriter(*this).save(path); }

void CMorvaDoc::reportFileFailure(int defaultId, const std::string &path)
{
    m_services.messages->show(messageById(defaultId, MessageIcon::Error, {path}));
}

void CMorvaDoc::newEmptyKeyboard()
{
    SetTitle(m_env.text(sid::Untitled));
    OnNewDocument();
    m_keyboardPath.clear();
    m_layoutPath.clear();
    m_layoutName.clear();
    // Has to follow OnNewDocument, which sets the description to a single space.
    m_description.clear();
    m_layoutBaseline = {};
    m_layoutAsRead = {};
}

bool CMorvaDoc::newFromLayoutTemplate(const std::string &name)
{
    // OnNewDocument leaves the layout path and name alone, so they can be set ahead of it. The old
    // contents are gone before the template is read, and a failed load does not bring them back.
    m_layoutPath = joinPath(m_env.keyboardDirectory(), name + ".kbt");
    m_layoutName = name;
    m_description.clear();
    SetTitle(m_env.text(sid::Untitled));
    OnNewDocument();
    m_keyboardPath.clear();
    return KeyboardReader(*this).loadLayoutTemplate(name + ".kbt");
}

// True means the caller may go on: nothing had changed, the user declined to save, or the save
// succeeded. Cancel and a failed save both return false, so the changes are not dropped.
bool CMorvaDoc::SaveModified()
{
    if (!IsModified())
        return true;
    std::string name = !m_pathName.empty() ? m_pathName : !m_title.empty() ? m_title : m_env.text(sid::Untitled);
    MessageRequest r = messageById(sid::SaveChanges, MessageIcon::Warning, {name}, MessageButtons::YesNoCancel);
    r.caption = "Morva";
    r.ownedByMainWindow = false;
    switch (m_services.messages->show(r)) {
    case MessageAnswer::Cancel:
        return false;
    case MessageAnswer::No:
        return true;
    default:
        break;
    }
    return DoSave(readableAndWritable(m_pathName) ? m_pathName : std::string(), true);
}

bool CMorvaDoc::OnFileSave()
{
    return DoSave(readableAndWritable(m_keyboardPath) ? m_keyboardPath : std::string(), true);
}

void CMorvaDoc::restoreFileNames(const FileNames &names)
{
    m_keyboardPath = names.keyboardPath;
    m_layoutPath = names.layoutPath;
    m_layoutName = names.layoutName;
    m_layoutModified = names.layoutModified;
}

bool CMorvaDoc::OnFileSaveAs() { return DoSave(std::string(), true); }

bool CMorvaDoc::DoSave(const std::string &path, bool replace)
{
    // A save that fails leaves the document naming the files it named
    // before: the next Save goes where the last one went.
    const FileNames names = fileNames();
    const std::string title = m_title, pathName = m_pathName;
    // The names were copied before the layout question, which can already change them. The batch
    // is discarded only if still open, so this serves failures both before and after the save has
    // ended it.
    auto failed = [&] {
        restoreFileNames(names);
        m_title = title;
        m_pathName = pathName;
        if (m_profile.inBatch())
            m_profile.discardBatch();
        return false;
    };
    std::string newName = path;
    // Everything the save writes, the sections carried over from the old
    // file included, lands together or not at all.
    m_profile.beginBatch();
    if (newName.empty()) {
        if (replace) {
            newName = m_title;
            // A title "office" is offered as "office.kbf"; "office.kbf" stays as it is, and so
            // does any other title with a dot in it.
            if (newName.find('.') == std::string::npos)
                newName += ".kbf";
        }
        if (m_layoutModified || m_layoutName.empty()) {
            if (!askAboutLayoutName())
                return failed();
        }
        if (!m_env.promptFileName(newName, replace ? sid::SaveAsTitle : sid::SaveCopyAsTitle, PromptHideReadOnly | PromptPathMustExist, false))
            return failed();
        KeyboardWriter(*this).carryOverSections(newName);
        m_keyboardPath = newName;
        // Keeps the check below from asking about the layout a second time.
        m_layoutModified = 0;
    }
    // Reached with the flag set only when the caller gave a path. Answering No leaves the flag at
    // 1 and the save goes on under the present layout name.
    if (m_layoutModified == 1 && !askAboutLayoutName())
        return failed();
    WaitCursorScope wait(m_services.waitCursor);
    if (!OnSaveDocument(newName))
        return failed(); // nothing was written, so there is nothing to delete
    if (replace) {
        SetPathName(newName);
        m_layoutModified = 0;
    }
    return true;
}

bool CMorvaDoc::askAboutLayoutName()
{
    std::string name = m_layoutPath;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    // Only the last extension is cut: "layouts/us.intl.kbt" is shown as "us.intl".
    size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    if (name.empty())
        return chooseNewLayoutName();
    MessageRequest r = messageById(sid::LayoutChangedAskNewName, MessageIcon::Question, {name}, MessageButtons::YesNoCancel);
    switch (m_services.messages->show(r)) {
    case MessageAnswer::Cancel:
        return false;
    case MessageAnswer::No:
        return true;
    default:
        return chooseNewLayoutName();
    }
}

bool CMorvaDoc::chooseNewLayoutName()
{
    std::string name;
    // Without a name chooser this counts as a cancelled choice, and DoSave then fails without
    // writing.
    if (!m_services.layoutNames || !m_services.layoutNames->chooseLayoutName(m_env.keyboardDirectory(), name))
        return false;
    m_layoutName = name + ".kbt";
    // The bare file name, without the keyboard directory that newFromLayoutTemplate puts in front.
    m_layoutPath = m_layoutName;
    m_layoutModified = 0;
    return true;
}

bool CMorvaDoc::applySettings(const std::string &name, const std::string &description, bool localNumLock,
                              bool unlatchedNumLock, bool unlatchedScrollLock, bool unlatchedCapsLock)
{
    // The locks are stored as int, so the dialog's bools are compared as 0 or 1. Values that are
    // all equal return before beginEdit and add no undo step.
    bool changed = name != m_name || description != m_description || int(localNumLock) != m_localNumLock
                   || int(unlatchedNumLock) != m_unlatchedNumLock || int(unlatchedScrollLock) != m_unlatchedScrollLock
                   || int(unlatchedCapsLock) != m_unlatchedCapsLock;
    if (!changed)
        return false;
    beginEdit(sid::StepSettings);
    m_name = name;
    m_description = description;
    m_localNumLock = localNumLock;
    m_unlatchedNumLock = unlatchedNumLock;
    m_unlatchedScrollLock = unlatchedScrollLock;
    m_unlatchedCapsLock = unlatchedCapsLock;
    endEdit(ChangedSettings);
    return true;
}

void CMorvaDoc::applyGridStep(int gx, int gy)
{
    if (gx == m_gx && gy == m_gy)
        return;
    beginEdit(sid::StepGridStep);
    // Outlines keep their grid units, so the layout file changes.
    storeAllOutlinesInGrid();
    // The new step may be set only after the grid units were taken from the pixels with the old
    // one; placeAllOutlines then needs the new one to turn them back into pixels.
    m_gx = gx;
    m_gy = gy;
    placeAllOutlines();
    endEdit(ChangedOutlines);
}

CRectTr *CMorvaDoc::addOutline(const Rect &pixels)
{
    // The list holds pointers, so the returned outline stays where it is when the list grows; it
    // is valid until the outline is removed. Key index and bounds are left to the caller.
    m_outlines.push_back(std::make_unique<CRectTr>(pixels, CRectTr::DottedLine));
    return m_outlines.back().get();
}

CRectTr *CMorvaDoc::addDefaultOutline()
{
    m_outlines.push_back(std::make_unique<CRectTr>());
    return m_outlines.back().get();
}

void CMorvaDoc::placeAllOutlines()
{
    // Starting from an empty rectangle lets the bounds shrink, which includeInBounds cannot do.
    m_bounds = Rect();
    for (const auto &outline : m_outlines) {
        outline->pixelsFromGrid(m_gx, m_gy);
        m_bounds = m_bounds.united(outline->m_rect);
    }
}

void CMorvaDoc::storeAllOutlinesInGrid()
{
    for (const auto &outline : m_outlines)
        outline->gridFromPixels(m_gx, m_gy);
}

CKeyW *CMorvaDoc::addKey(int keyIndex, int scanCode, const std::string &keyName)
{
    m_keys.push_back(std::make_unique<CKeyW>(keyIndex, scanCode, keyName));
    return m_keys.back().get();
}

const CKeyW *CMorvaDoc::keyOfScanCode(int scanCode) const
{
    // Where several keys share a scan code, the first in the list is the one found and edited.
    for (const auto &key : m_keys) {
        if (key->m_scanCode == scanCode)
            return key.get();
    }
    return nullptr;
}

// Casting const away is allowed here because the keys are created non-const and this method is
// itself non-const.
CKeyW *CMorvaDoc::editableKeyOfScanCode(int scanCode) { return const_cast<CKeyW *>(keyOfScanCode(scanCode)); }

std::string CMorvaDoc::keyNameOfScanCode(int scanCode) const
{
    const CKeyW *key = keyOfScanCode(scanCode);
    return key ? key->m_keyName : std::string();
}

const CKeyW *CMorvaDoc::keyWithKeyIndex(int keyIndex) const
{
    for (const auto &key : m_keys) {
        if (key->m_keyIndex == keyIndex)
            return key.get();
    }
    return nullptr;
}

CKeyW *CMorvaDoc::editableKeyWithKeyIndex(int keyIndex) { return const_cast<CKeyW *>(keyWithKeyIndex(keyIndex)); }

const CRectTr *CMorvaDoc::outlineWithKeyIndex(int keyIndex) const
{
    for (const auto &outline : m_outlines) {
        if (outline->m_keyIndex == keyIndex)
            return outline.get();
    }
    return nullptr;
}

CRectTr *CMorvaDoc::editableOutlineWithKeyIndex(int keyIndex)
{
    return const_cast<CRectTr *>(outlineWithKeyIndex(keyIndex));
}

std::unordered_map<int, const CRectTr *> CMorvaDoc::outlinesByKeyIndex() const
{
    std::unordered_map<int, const CRectTr *> byIndex;
    byIndex.reserve(m_outlines.size());
    // emplace keeps the entry already present, so for a repeated key index the map agrees with
    // outlineWithKeyIndex: the first outline wins.
    for (const auto &outline : m_outlines)
        byIndex.emplace(outline->m_keyIndex, outline.get());
    return byIndex;
}

std::unordered_map<int, CRectTr *> CMorvaDoc::editableOutlinesByKeyIndex()
{
    std::unordered_map<int, CRectTr *> byIndex;
    byIndex.reserve(m_outlines.size());
    for (const auto &outline : m_outlines)
        byIndex.emplace(outline->m_keyIndex, outline.get());
    return byIndex;
}

void CMorvaDoc::refreshKeyNames()
{
    // The name service is dereferenced without a test, so it must be set before this runs. Outline
    // captions keep their text.
    KeyNamer namer(*m_services.keyNames, m_services.messages);
    for (const auto &key : m_keys)
        key->m_keyName = namer.nameOf(key->m_scanCode);
}

std::string CMorvaDoc::morvaIniPath() const { return joinPath(m_env.keyboardDirectory(), kLabelFile); }

std::string CMorvaDoc::macroStorePath() const { return joinPath(m_env.keyboardDirectory(), kMacroStoreFile); }

std::string CMorvaDoc::failureReason(const FileTransaction::Failure &failure) const
{
    // A refusal has its own text; a file that was usable but still failed falls through to the
    // reason recorded with the failure.
    switch (failure.refusal) {
    case SharedFileUse::Outside:
        return m_env.text(sid::SharedFileOutside);
    case SharedFileUse::NotRegular:
        return m_env.text(sid::SharedFileNotRegular);
    case SharedFileUse::Usable:
        break;
    }
    return failure.reason;
}

} // namespace morva
