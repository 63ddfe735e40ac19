#pragma once
// The open keyboard: keys, outlines, labels, compose sequences and macro
// bindings, whether they changed, and the open and save flows.
#include "document/document_environment.h"
#include "document/edit_history.h"
#include "document/keyboard.h"
#include "document/keyboard_files.h"
#include "document/keyboard_io.h"
#include "document/layout_file.h"
#include "platform/profile.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace morva {

class FileTransaction;
struct Services;

// What an edit changed, for the views to show it anew.
enum DocumentChange : unsigned {
    ChangedKeys = 1,
    ChangedOutlines = 2,
    ChangedCompose = 4,
    ChangedMacros = 8,
    ChangedSettings = 16,
    // Undo and Redo: the keys and outlines are new objects.
    ChangedEverything = 31,
};

// What the document asks of the windows that show it.
class DocumentViews {
public:
    virtual ~DocumentViews() = default;
    virtual void updateAllViews() {}
    // Every change of the keyboard ends here, whoever asked for it.
    virtual void documentChanged(unsigned /*what*/) {}
    virtual void destroyKeyItems() {}
    virtual bool hasKeyItems() const { return false; }
    virtual void destroyKeysymDialog() {}
    virtual bool hasKeysymDialog() const { return false; }
    // Design mode shows outlines only: there are no key items to update.
    virtual bool showsDesignMode() const { return false; }
    // The selected key item, -1 for none.
    virtual int selectedItem() const { return -1; }
    virtual void setSelectedItem(int) {}
    // What the keyboard view can show, in pixels from the grid's origin;
    // empty where there is no view.
    virtual Rect viewArea() const { return {}; }
};

// An operation that fails has said why through the message service and
// returns false; a refused edit says nothing and returns false, nullptr or
// its OutlineEdit value, for the caller to show.
class CMorvaDoc {
public:
    CMorvaDoc(DocumentEnvironment &env, Services &services);
    virtual ~CMorvaDoc();
    CMorvaDoc(const CMorvaDoc &) = delete;
    CMorvaDoc &operator=(const CMorvaDoc &) = delete;

    // Lifecycle.
    bool OnNewDocument();
    bool OnOpenDocument(const std::string &path);
    bool OnSaveDocument(const std::string &path);
    void DeleteContents();
    bool SaveModified();
    // Marks a change made outside the edit history (a new keyboard from a
    // template); false marks the document saved.
    void SetModifiedFlag(bool modified = true);
    bool IsModified() const { return m_modified || !m_history.isClean(); }

    // The edit history: every named edit below is one step.
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // The string id of the step's name, 0 for none.
    int undoNameId() const { return m_history.undoNameId(); }
    int redoNameId() const { return m_history.redoNameId(); }
    bool undo();
    bool redo();
    void SetTitle(const std::string &title) { m_title = title; }
    const std::string &GetTitle() const { return m_title; }
    void SetPathName(const std::string &path);
    const std::string &GetPathName() const { return m_pathName; }

    // Commands.
    bool OnFileSave();
    bool OnFileSaveAs();
    // Save under a name; an empty path asks for one. With replace the
    // document takes the new name.
    bool DoSave(const std::string &path, bool replace = true);
    bool askAboutLayoutName();
    bool chooseNewLayoutName();
    // Applies the settings dialog's values; true when any changed.
    bool applySettings(const std::string &name, const std::string &description, bool localNumLock,
                       bool unlatchedNumLock, bool unlatchedScrollLock, bool unlatchedCapsLock);
    // The grid step command once the dialog answered OK.
    void applyGridStep(int gx, int gy);

    // Outlines and keys.
    // A key's new binding (the keysym dialog's Apply), a step when it
    // differs from the key's binding. False when no key has the scan code.
    bool setKeyBinding(int scanCode, const CXsym &binding);
    void setKeyBinding(const CKeyW &key, const CXsym &binding) { setKeyBinding(key.m_scanCode, binding); }
    // Paste onto Key: one binding onto every key of the scan codes, one step
    // (none when each has it already). False when no key has any of them.
    bool pasteBinding(const std::vector<int> &scanCodes, const CXsym &binding);
    // Swap Keys: two keys exchange their bindings, one step. False when
    // either scan code has no key or the two are one key.
    bool swapBindings(int scanCode, int otherScanCode);
    // The caption of the outline with the key index and the label of its
    // key (read-out of design mode); typing on in one field is one step.
    void setOutlineCaption(int keyIndex, const std::string &caption);
    std::string keyNameOfScanCode(int scanCode) const;
    const CKeyW *keyOfScanCode(int scanCode) const { return m_keyboard.keyOfScanCode(scanCode); }
    const CKeyW *keyWithKeyIndex(int keyIndex) const { return m_keyboard.keyWithKeyIndex(keyIndex); }
    const CRectTr *outlineWithKeyIndex(int keyIndex) const { return m_keyboard.outlineWithKeyIndex(keyIndex); }
    // The first outline of each key index, for walks over every key.
    std::unordered_map<int, const CRectTr *> outlinesByKeyIndex() const { return m_keyboard.outlinesByKeyIndex(); }

    // Design mode's edits of the layout; each marks the layout changed.
    // A new outline two grid steps wide at a point, snapped to the grid.
    const CRectTr *newOutlineAt(int x, int y);
    // A new outline (the New Outline command) of the size of the outline
    // with the key index, in the first free place beside it; two grid steps
    // each way in the first free place of the area when there is no such
    // outline (a key index of -1).
    const CRectTr *newDefaultOutline(int besideKeyIndex = -1);
    const CRectTr *firstUnboundOutline() const;

    // Binds a physical key to an outline: a new key with that outline's key
    // index, and the outline captioned with the key's name.
    void bindKeyToOutline(int keyIndex, int scanCode, const std::string &keyName);
    void bindKeyToOutline(const CRectTr &outline, int scanCode, const std::string &keyName)
    {
        bindKeyToOutline(outline.m_keyIndex, scanCode, keyName);
    }
    // Another layout's outlines and keys in place of the keyboard's, in one
    // step (design mode's Import Physical Layout). Grid units are kept, at
    // the keyboard's grid step; a key whose scan code the keyboard has keeps
    // its binding and label. Returns the names of the keys no longer on the
    // layout.
    std::vector<std::string> replaceLayout(const LayoutContents &layout);
    // Why a move or resize was refused; Done when it was made or changed nothing.
    enum class OutlineEdit { Done, Overlaps, OutOfArea, TooSmall, NoOutline };
    // Moves / resizes the outline with the key index to pixels (snapped to the grid, at least one grid step each way);
    // refused, leaving everything as it was, where it would overlap another outline (unless allowOverlap) or leave the area.
    // Consecutive keyboard steps of one outline (keyStep) merge into one undo step.
    OutlineEdit moveOutline(int keyIndex, const Rect &pixels, bool keyStep = false, bool allowOverlap = false);
    OutlineEdit resizeOutline(int keyIndex, const Rect &pixels, bool keyStep = false, bool allowOverlap = false);
    // An unbound copy of the outline's size, placed beside it; nullptr when there is no such outline.
    const CRectTr *duplicateOutline(int keyIndex);
    // The area outlines must stay in, in pixels (what the view can show).
    Rect outlineArea() const;
    // Deletes an outline and the key bound to it.
    void deleteOutline(int keyIndex);
    void deleteOutline(const CRectTr *outline) { deleteOutline(outline->m_keyIndex); }

    // New without a template (also what a failed open leaves): an untitled,
    // empty keyboard.
    void newEmptyKeyboard();
    // New from a template: the layout "<name>.kbt" of the keyboard directory
    // read into an emptied, modified, untitled document with default bindings.
    // The keyboard uses that layout file, as the keyboards opened on it do.
    bool newFromLayoutTemplate(const std::string &name);
    // A keyboard just made from another keymap (a desktop layout): named and
    // described, and titled, as it was made, with a history that starts after
    // the bindings it was made with.
    void madeFrom(const std::string &name, const std::string &description);
    // Compose sequences.
    // The compose dialog's edits; each marks the document modified.
    void addComposeSequence(const std::string &keyText, const std::string &valueText);
    void replaceComposeSequence(size_t index, const std::string &keyText, const std::string &valueText);
    void deleteComposeSequence(size_t index);

    // Macro bindings.
    // The names the macro dialogs show for the keys, in key-list order: the
    // key's name, with its scan code beside it where two keys share the name.
    std::vector<std::string> macroKeyNames() const { return m_keyboard.macroKeyNames(); }
    std::unordered_map<int, std::string> macroKeyNamesByScanCode() const { return m_keyboard.macroKeyNamesByScanCode(); }
    // The macro dialog's edits; each marks the document modified. keyName
    // is the name the binding's display text shows.
    void appendMacroBinding(const std::string &keyText, const std::string &macroName, const std::string &keyName);
    void replaceMacroBinding(size_t index, const std::string &keyText, const std::string &macroName,
                             const std::string &keyName);
    void deleteMacroBinding(size_t index);
    // The macro dialog lower-cases the summaries it presets from.
    void lowerCaseMacroSummaries();
    // Whether the last open had to leave old [strings] unconverted, and
    // whether it converted them in its files (before any save).
    bool conversionFailed() const { return m_conversionFailed; }
    bool convertedOldStrings() const { return m_convertedOldStrings; }
    // An open that writes nothing: old strings are converted in memory only
    // (for showing a keyboard, as the command-line dump does).
    void setReadOnlyOpen(bool readOnly) { m_readOnlyOpen = readOnly; }
    std::string macroStorePath() const;
    // Where the keyboard's layout, labels and macros live (see
    // KeyboardIo::keyboardDirectory).
    const std::string &keyboardDirectory() const;

    std::string morvaIniPath() const;
    // Why a file could not be written, for a message: the system's reason,
    // or ours where the file was refused for what it is.
    std::string failureReason(const FileTransaction::Failure &failure) const;
    Profile &profile() { return m_profile; }
    void setViews(DocumentViews *views) { m_views = views; }
    DocumentViews *views() const { return m_views; }

    // Read access for views, dialogs and the command-line tool; every change
    // goes through the operations above. A key or an outline the document
    // gives out (here or from an operation) lasts until its next edit: hold
    // keys by scan code and outlines by key index across edits.
    const Keyboard &keyboard() const { return m_keyboard; }
    const std::vector<CKeyW> &keys() const { return m_keyboard.keys; }
    const std::vector<CRectTr> &outlines() const { return m_keyboard.outlines; }
    const ComposeList &composeSequences() const { return m_keyboard.compose; }
    const MacroBindingList &macroBindings() const { return m_keyboard.macroBindings; }
    const Rect &bounds() const { return m_keyboard.bounds; }
    int gridStepX() const { return m_keyboard.gx; }
    int gridStepY() const { return m_keyboard.gy; }
    const std::string &keyboardPath() const { return m_files.keyboardPath; }
    const std::string &layoutPath() const { return m_files.layoutPath; }
    // The section of morva.ini that holds this layout's labels.
    const std::string &labelSection() const { return m_files.labelSection; }
    const std::string &layoutName() const { return m_files.layoutName; }
    // Whether a save writes the layout file anew.
    bool layoutModified() const { return m_layoutModified != 0; }
    const std::string &keyboardName() const { return m_keyboard.settings.name; }
    const std::string &keyboardDescription() const { return m_keyboard.settings.description; }
    int maxColumns() const { return m_keyboard.settings.maxColumns; }
    int localNumLock() const { return m_keyboard.settings.localNumLock; }
    int unlatchedNumLock() const { return m_keyboard.settings.unlatchedNumLock; }
    int unlatchedScrollLock() const { return m_keyboard.settings.unlatchedScrollLock; }
    int unlatchedCapsLock() const { return m_keyboard.settings.unlatchedCapsLock; }
    // The key labels by key name, as Save writes them into morva.ini.
    const std::map<std::string, std::string> &keyLabels() const { return m_files.labels; }
    bool keyIndexInUse(int keyIndex) const { return m_keyboard.keyIndexInUse(keyIndex); }

private:
    // Tests stand in for state no operation sets (tests/support).
    friend struct DocumentTestAccess;

    // The keyboard being edited, and where it lives.
    Keyboard m_keyboard;
    KeyboardFiles m_files;
    // Whether the layout changed since it was read or saved: Save then asks
    // about its name (1), or was told to keep it (0).
    int m_layoutModified = 0;

    // The document's own steps: they change the state without a step of
    // the edit history, so only its operations call them.
    void resetForNewKeyboard();
    CKeyW *addKey(int keyIndex, int scanCode, const std::string &keyName);
    void refreshKeyNames();
    void markLayoutChanged() { m_layoutModified = 1; }
    // Takes what an open or New from a template read.
    void adopt(Keyboard keyboard, KeyboardFiles files);
    // What the reader and the writer work with.
    KeyboardIo io();

    // The files the document names; a refused open or a failed save puts
    // them back.
    struct FileNames {
        std::string keyboardPath, layoutPath, layoutName;
        int layoutModified;
    };
    FileNames fileNames() const { return {m_files.keyboardPath, m_files.layoutPath, m_files.layoutName, m_layoutModified}; }
    void restoreFileNames(const FileNames &names);
    // Design mode: the rectangles of every outline but one, and a new
    // unbound outline at a place the caller chose.
    std::vector<Rect> otherOutlineRects(const CRectTr *except) const;
    CRectTr *addUnboundOutline(const Rect &pixels, int style);
    OutlineEdit checkOutlinePlace(const CRectTr &outline, const Rect &place, bool allowOverlap) const;
    // The step of a move or resize to a place already snapped to the grid.
    OutlineEdit placeOutline(int keyIndex, const Rect &snapped, int stepNameId, const std::string &mergeKey,
                             bool allowOverlap);

    DocumentEnvironment &m_env;
    Services &m_services;
    Profile m_profile;
    DocumentViews *m_views = nullptr;
    // Changed outside the history; the history knows the rest.
    bool m_modified = false;
    EditHistory m_history;
    // Every edit: the step is recorded before the change, the views are
    // told after it.
    void beginEdit(int nameId, const std::string &mergeKey = std::string());
    void endEdit(unsigned what);
    bool m_conversionFailed = false;
    bool m_convertedOldStrings = false;
    bool m_readOnlyOpen = false;
    std::string m_title;
    std::string m_pathName;
};

} // namespace morva
