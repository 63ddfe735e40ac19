#pragma once
// Saving a keyboard: the main section, the layout file, the key labels in
// morva.ini, the key bindings, compose sequences and macro bindings, staged
// and then written together. A failure is said through the message service
// and returned as false; every file is then as it was.
#include "document/keyboard.h"
#include "document/keyboard_files.h"
#include "document/keyboard_io.h"

#include <set>
#include <string>

namespace morva {

class KeyboardWriter {
public:
    explicit KeyboardWriter(const KeyboardIo &io) : m_io(io) {}

    // Saves the keyboard to a keyboard file, into the files it names. The
    // save settles the keyboard's column count and merges its keys' labels
    // into the label map; a save that succeeds brings the baselines up to
    // date.
    bool save(const std::string &path, Keyboard &keyboard, KeyboardFiles &files);
    // Save As to another file: the sections the program keeps but never
    // reads ([strings], [SpecialKeys]) come along from the file it had.
    void carryOverSections(const std::string &oldPath, const std::string &newPath);

private:
    bool writeMainSection(const std::string &path, Keyboard &keyboard, KeyboardFiles &files);
    static void mergeKeyLabels(const Keyboard &keyboard, KeyboardFiles &files, std::set<std::string> &cleared);
    // Whether any label differs from morva.ini as read; the changed ones go
    // into morva.ini as it stands now (read anew under the caller's lock).
    static bool keyLabelsChanged(const KeyboardFiles &files, const std::set<std::string> &cleared);
    void writeKeyLabels(KeyboardFiles &files, const std::set<std::string> &cleared);
    void writeKeyBindings(const std::string &path, const Keyboard &keyboard);
    // Staged in the save's batch: what cannot be written fails its commit.
    void writeComposeSection(const std::string &path, const Keyboard &keyboard);
    void writeMacroBindings(const std::string &path, const Keyboard &keyboard);

    const KeyboardIo &m_io;
};

} // namespace morva
