#pragma once
// The steps of editing one keyboard, for Undo and Redo. Each step keeps the
// document's state from before it; the state after it is taken when the
// step is undone, so Redo puts back exactly what Undo took away.
//
// It lives in the core, beside the document, rather than as a QUndoStack in
// the view: Qt 6 keeps QUndoStack in QtGui, which the core and the
// command-line tool do not link, and whole states make every step restore
// the keyboard exactly, whatever the operation touched.
#include "document/keyboard.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace morva {

// What a step puts back: the keyboard, and whether its layout had changed
// since it was read or saved (so that undoing every layout edit spares Save
// the question about the layout's name).
struct EditState {
    Keyboard keyboard;
    int layoutModified = 0;
};

class EditHistory {
public:
    // A new history (Open, New): nothing to undo, the document clean.
    void clear();
    // A step about to change the document from `before`. A step with the
    // same non-empty merge key as the last one (one outline moved again,
    // one caption typed on) joins it, unless something came between: an
    // Undo, a Redo or a save.
    void record(int nameId, const std::string &mergeKey, EditState before);
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The string id of the step Undo or Redo would take, 0 for none.
    int undoNameId() const { return canUndo() ? m_steps[m_done - 1].nameId : 0; }
    int redoNameId() const { return canRedo() ? m_steps[m_done].nameId : 0; }
    // Takes the last step back: `current` is kept for Redo, the state to
    // restore is returned.
    const EditState &undo(EditState current);
    const EditState &redo();
    // The document as saved: undoing or redoing away from here makes it
    // modified again.
    void markClean();
    bool isClean() const { return m_clean && *m_clean == m_done; }
    // The next step starts afresh, whatever its merge key.
    void closeMerge() { m_mergeOpen = false; }
    // Every step keeps whole states: past this many bytes the oldest steps
    // are dropped (the last step is always kept). A real keyboard's state
    // takes about 70 KB, so well over a thousand steps are kept; a keyboard
    // file at its size limit can hold 350,000 one-line compose sequences,
    // about 100 MB a state, and a count of steps would bound nothing there.
    void setByteLimit(size_t bytes);
    size_t byteLimit() const { return m_byteLimit; }
    static constexpr size_t kDefaultByteLimit = size_t(256) << 20;

private:
    struct Step {
        int nameId = 0;
        std::string mergeKey;
        EditState before;
        std::optional<EditState> after;
        size_t bytes = 0;
    };
    void dropOldestBeyondLimit();
    // Oldest first; the front is dropped when over the limit.
    std::deque<Step> m_steps;
    size_t m_bytes = 0;
    size_t m_byteLimit = kDefaultByteLimit;
    size_t m_done = 0;
    // Where the document was last saved; none once that state can no
    // longer be reached.
    std::optional<size_t> m_clean = 0;
    bool m_mergeOpen = false;
};

} // namespace morva
