/*
 * Takes a keyboard through new, open, settings edits and save. An open reads into a separate
 * result, which adopt() puts in place of the old keyboard only after the reader succeeded. Save,
 * Save As and the question about unsaved changes meet in DoSave, which settles the file names, has
 * OnSaveDocument write, and puts the names back on failure. m_layoutModified runs through all of
 * this: while it is set, a save first asks which layout name to use.
 */
#include "morva_doc.h"

#include "document/keyboard_io.h"
#include "document/keyboard_reader.h"
#include "document/keyboard_writer.h"

#include "platform/paths.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <QFileInfo>

namespace morva {

namespace {
// Save writes to a file only when it can read and write it; otherwise it
// asks for a name.
bool readableAndWritable(const std::string &path)
{
    // A folder or a missing file fails isFile, so both lead to the name prompt.
    QFileInfo info(QString::fromLocal8Bit(path));
    return !path.empty() && info.isFile() && info.isReadable() && info.isWritable();
}
} // namespace

// The environment and the services are held by reference and must outlive the document.
CMorvaDoc::CMorvaDoc(DocumentEnvironment &env, Services &services) : m_env(env), m_services(services)
{
    // A keyboard file may come from anywhere (a double click), and a shared
    // folder may be written by others: these files are never read or
    // written through a link that leads out of the keyboard directory.
    m_profile.keepInsideTheirFolder({kLabelFile, kMacroStoreFile});
    m_profile.limitSize(kLabelFile, FileKind::LabelFile);
    m_profile.limitSize(kMacroStoreFile, FileKind::MacroStore);
}

// DeleteContents makes no view call while m_views is null, so the contents can be emptied without
// touching a window.
CMorvaDoc::~CMorvaDoc()
{
    DocumentViews *views = m_views;
    m_views = nullptr; // the windows are going away with us
    DeleteContents();
    m_views = views;
}

// The title is the file name with its extension: "/kb/us.kbf" gives "us.kbf".
void CMorvaDoc::SetPathName(const std::string &path)
{
    m_pathName = path;
    m_title = QFileInfo(QString::fromLocal8Bit(path)).fileName().toLocal8Bit().toStdString();
}

// Runs before DeleteContents, which carries the settings and bounds reset here into the emptied
// keyboard. The selection is dropped first, while the key items it refers to may still exist. The
// grid step is not reset.
void CMorvaDoc::resetForNewKeyboard()
{
    if (m_views)
        m_views->setSelectedItem(-1);
    m_keyboard.bounds = Rect();
    m_keyboard.settings = KeyboardSettings();
    m_keyboard.settings.localNumLock = 1;
    m_layoutModified = 0;
}

bool CMorvaDoc::OnNewDocument()
{
    resetForNewKeyboard();
    DeleteContents();
    SetModifiedFlag(false);
    // The title is not touched: newEmptyKeyboard and newFromLayoutTemplate set it just before they
    // call this.
    m_pathName.clear();
    return true;
}

void CMorvaDoc::DeleteContents()
{
    // In design mode there are no key items, so neither the update nor their removal is asked for.
    bool design = m_views && m_views->showsDesignMode();
    if (!design && m_views)
        m_views->updateAllViews();
    if (!design && m_views && m_views->hasKeyItems())
        m_views->destroyKeyItems();
    // The grid step and the settings stay until a keyboard brings its own.
    Keyboard emptied;
    emptied.settings = std::move(m_keyboard.settings);
    emptied.gx = m_keyboard.gx;
    emptied.gy = m_keyboard.gy;
    emptied.bounds = m_keyboard.bounds;
    // The table keeps its length and each index becomes free: {1, 0, 1} turns into {0, 0, 0}.
    emptied.indexInUse.assign(m_keyboard.indexInUse.size(), 0);
    m_keyboard = std::move(emptied);
    // Only the labels go. The paths in m_files stay, and callers that need them gone clear them
    // afterwards.
    m_files.labels.clear();
    m_files.labelsAsRead.clear();
    m_files.labelsAsOpened.clear();
    if (m_views)
        m_views->destroyKeysymDialog();
    // Another keyboard, or none: a history of its own.
    m_history.clear();
}

KeyboardIo CMorvaDoc::io() { return KeyboardIo{m_env, m_services, m_profile}; }

// The order matters: the old contents are emptied first, as DeleteContents run after the
// assignments would wipe the keys just taken. Whether the result counts as modified is left to the
// caller: an open clears the flag, a template sets it.
void CMorvaDoc::adopt(Keyboard keyboard, KeyboardFiles files)
{
    resetForNewKeyboard();
    DeleteContents();
    m_keyboard = std::move(keyboard);
    m_files = std::move(files);
}

bool CMorvaDoc::OnOpenDocument(const std::string &path)
{
    KeyboardReader::Opened opened;
    switch (KeyboardReader(io()).open(path, m_files, m_readOnlyOpen, opened)) {
    // After a refusal the current keyboard stays in place; after a failure an untitled, empty one
    // takes over.
    case KeyboardReader::Outcome::Refused:
        return false;
    case KeyboardReader::Outcome::Failed:
        newEmptyKeyboard();
        return false;
    case KeyboardReader::Outcome::Opened:
        break;
    }
    m_conversionFailed = opened.conversionFailed;
    m_convertedOldStrings = opened.convertedOnDisk;
    adopt(std::move(opened.keyboard), std::move(opened.files));
    SetModifiedFlag(false);
    return true;
}

bool CMorvaDoc::OnSaveDocument(const std::string &path)
{
    // The writer is given a copy, so a failed save leaves m_files as it was.
    KeyboardFiles saved = m_files;
    saved.keyboardPath = path;
    if (!KeyboardWriter(io()).save(path, m_keyboard, saved))
        return false;
    m_files = std::move(saved);
    SetModifiedFlag(false);
    return true;
}

// OnNewDocument keeps the file paths, so they are cleared after it, together with what was
// remembered of the files' contents.
void CMorvaDoc::newEmptyKeyboard()
{
    SetTitle(m_env.text(sid::Untitled));
    OnNewDocument();
    m_files.keyboardPath.clear();
    m_files.layoutPath.clear();
    m_files.layoutName.clear();
    m_keyboard.settings.description.clear();
    m_files.layoutBaseline = {};
    m_files.layoutAsRead = {};
    m_files.keyboardFileAsRead = {};
    // With no folder of its own, the keyboard falls back to the environment's keyboard directory.
    m_files.ownFolder.clear();
}

// Unlike OnOpenDocument, this empties the document before reading, so a refused template also
// leaves an untitled keyboard, with the layout names already set. The name comes without its
// extension: "us" reads "us.kbt".
bool CMorvaDoc::newFromLayoutTemplate(const std::string &name)
{
    KeyboardReader::Opened opened;
    SetTitle(m_env.text(sid::Untitled));
    OnNewDocument();
    m_files.keyboardPath.clear();
    m_files.keyboardFileAsRead = {};
    m_files.layoutPath = joinPath(m_env.keyboardDirectory(), name + ".kbt");
    m_files.layoutName = name + ".kbt";
    switch (KeyboardReader(io()).readLayoutTemplate(name + ".kbt", m_files, opened)) {
    case KeyboardReader::Outcome::Refused:
        return false;
    case KeyboardReader::Outcome::Failed:
        // Emptied once the file was read, and so modified.
        SetModifiedFlag();
        return false;
    case KeyboardReader::Outcome::Opened:
        break;
    }
    // The keyboard uses the template's layout file, as the keyboards
    // opened on it do: no copy of it is written under another name.
    opened.files.layoutName = name + ".kbt";
    // Copied before adopt(), which resets m_keyboard: the new keyboard starts with the default
    // settings that OnNewDocument left there.
    opened.keyboard.settings = m_keyboard.settings;
    adopt(std::move(opened.keyboard), std::move(opened.files));
    // adopt() cleared the history, so this flag alone makes IsModified true.
    SetModifiedFlag();
    return true;
}

// Sets the name and description without an undo step. m_modified is left alone, so a keyboard made
// from a template still counts as modified after the history is cleared.
void CMorvaDoc::madeFrom(const std::string &name, const std::string &description)
{
    m_keyboard.settings.name = name;
    m_keyboard.settings.description = description;
    SetTitle(name);
    m_history.clear();
}

// True means the caller may go on: nothing had changed, the user declined to save, or the save
// succeeded. Cancel and a failed save both give false.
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
    return DoSave(readableAndWritable(m_files.keyboardPath) ? m_files.keyboardPath : std::string(), true);
}

// The layout flag belongs with the names: chooseNewLayoutName clears it, and a failed save must
// bring it back so that the next one asks again.
void CMorvaDoc::restoreFileNames(const FileNames &names)
{
    m_files.keyboardPath = names.keyboardPath;
    m_files.layoutPath = names.layoutPath;
    m_files.layoutName = names.layoutName;
    m_layoutModified = names.layoutModified;
}

bool CMorvaDoc::OnFileSaveAs() { return DoSave(std::string(), true); }

bool CMorvaDoc::DoSave(const std::string &path, bool replace)
{
    // A save that fails leaves the document naming the files it named
    // before: the next Save goes where the last one went.
    const FileNames names = fileNames();
    const std::string title = m_title, pathName = m_pathName;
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
            // Suggests the title, adding the extension only where it has no dot: "Untitled"
            // becomes "Untitled.kbf", while "us.kbf" and "my.keys" stay as they are.
            newName = m_title;
            if (newName.find('.') == std::string::npos)
                newName += ".kbf";
        }
        if (m_layoutModified || m_files.layoutName.empty()) {
            if (!askAboutLayoutName())
                return failed();
        }
        if (!m_env.promptFileName(newName, replace ? sid::SaveAsTitle : sid::SaveCopyAsTitle, PromptHideReadOnly | PromptPathMustExist, false))
            return failed();
        // Needs the old path, so it comes before keyboardPath takes the new name.
        KeyboardWriter(io()).carryOverSections(m_files.keyboardPath, newName);
        m_files.keyboardPath = newName;
        // The layout question was already put above; clearing the flag keeps the check below from
        // asking a second time.
        m_layoutModified = 0;
    }
    if (m_layoutModified == 1 && !askAboutLayoutName())
        return failed();
    WaitCursorScope wait(m_services.waitCursor);
    if (!OnSaveDocument(newName))
        return failed(); // nothing was written, so there is nothing to delete
    // A copy saved under another name leaves the title and path name alone.
    if (replace) {
        SetPathName(newName);
        m_layoutModified = 0;
    }
    return true;
}

// True lets the save go on, with the old layout name or a new one; false stops it. The question
// shows the bare name, "us" for "/kb/us.kbt". The folder is cut off first, so a dot in a folder
// name is not taken for the extension.
bool CMorvaDoc::askAboutLayoutName()
{
    std::string name = m_files.layoutPath;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    if (name.empty())
        return chooseNewLayoutName();
    MessageRequest r = messageById(sid::LayoutChangedAskNewName, MessageIcon::Question, {name}, MessageButtons::YesNoCancel);
    switch (m_services.messages->show(r)) {
    case MessageAnswer::Cancel:
        return false;
    // Keeps the layout name and leaves m_layoutModified set.
    case MessageAnswer::No:
        return true;
    default:
        return chooseNewLayoutName();
    }
}

// Returns false where there is no service to ask or no name was chosen, which stops the save. The
// name "custom" sets both the layout name and the path to "custom.kbt", without a folder.
bool CMorvaDoc::chooseNewLayoutName()
{
    std::string name;
    if (!m_services.layoutNames || !m_services.layoutNames->chooseLayoutName(keyboardDirectory(), name))
        return false;
    m_files.layoutName = name + ".kbt";
    m_files.layoutPath = m_files.layoutName;
    m_layoutModified = 0;
    return true;
}

bool CMorvaDoc::applySettings(const std::string &name, const std::string &description, bool localNumLock,
                              bool unlatchedNumLock, bool unlatchedScrollLock, bool unlatchedCapsLock)
{
    // Starts from the current settings so that those not passed in, such as maxColumns, survive.
    KeyboardSettings wanted = m_keyboard.settings;
    wanted.name = name;
    wanted.description = description;
    wanted.localNumLock = localNumLock;
    wanted.unlatchedNumLock = unlatchedNumLock;
    wanted.unlatchedScrollLock = unlatchedScrollLock;
    wanted.unlatchedCapsLock = unlatchedCapsLock;
    const KeyboardSettings &now = m_keyboard.settings;
    bool changed = wanted.name != now.name || wanted.description != now.description
                   || wanted.localNumLock != now.localNumLock || wanted.unlatchedNumLock != now.unlatchedNumLock
                   || wanted.unlatchedScrollLock != now.unlatchedScrollLock
                   || wanted.unlatchedCapsLock != now.unlatchedCapsLock;
    // Equal values return before beginEdit, so pressing OK without a change adds no undo step.
    if (!changed)
        return false;
    beginEdit(sid::StepSettings);
    m_keyboard.settings = std::move(wanted);
    endEdit(ChangedSettings);
    return true;
}

void CMorvaDoc::applyGridStep(int gx, int gy)
{
    if (gx == m_keyboard.gx && gy == m_keyboard.gy)
        return;
    beginEdit(sid::StepGridStep);
    // Outlines keep their grid units, so the layout file changes.
    m_keyboard.storeAllOutlinesInGrid();
    m_keyboard.gx = gx;
    m_keyboard.gy = gy;
    m_keyboard.placeAllOutlines();
    endEdit(ChangedOutlines);
}

// The pointer holds only until the list of keys next changes, as adding another key may move them
// all. No undo step is recorded here.
CKeyW *CMorvaDoc::addKey(int keyIndex, int scanCode, const std::string &keyName)
{
    m_keyboard.keys.emplace_back(keyIndex, scanCode, keyName);
    return &m_keyboard.keys.back();
}

// Empty when no key has the scan code.
std::string CMorvaDoc::keyNameOfScanCode(int scanCode) const
{
    const CKeyW *key = keyOfScanCode(scanCode);
    return key ? key->m_keyName : std::string();
}

// Needs m_services.keyNames to be set. One namer serves the whole pass over the keys.
void CMorvaDoc::refreshKeyNames()
{
    KeyNamer namer(*m_services.keyNames, m_services.messages);
    for (CKeyW &key : m_keyboard.keys)
        key.m_keyName = namer.nameOf(key.m_scanCode);
}

// The label and macro paths below both start from here, so a keyboard with its own folder looks
// for them there.
const std::string &CMorvaDoc::keyboardDirectory() const
{
    return m_files.ownFolder.empty() ? m_env.keyboardDirectory() : m_files.ownFolder;
}

std::string CMorvaDoc::morvaIniPath() const { return joinPath(keyboardDirectory(), kLabelFile); }

std::string CMorvaDoc::macroStorePath() const { return joinPath(keyboardDirectory(), kMacroStoreFile); }

std::string CMorvaDoc::failureReason(const FileTransaction::Failure &failure) const
{
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    return morva::failureReason(m_env, failure);
}

} // namespace morva
