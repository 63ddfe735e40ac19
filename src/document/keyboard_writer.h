#pragma once
// Saving a document's keyboard: the main section, the layout file, the key
// labels in morva.ini, the key bindings, compose sequences and macro
// bindings, staged and then written together. A failure is said through the
// message service and returned as false; every file is then as it was.
#include "document/keyboard_file_access.h"

#include <set>
#include <string>

namespace morva {

class CMorvaDoc;

class KeyboardWriter : private KeyboardFileAccess {
public:
    // Writes the document's own state, with its environment, services and
    // profile.
    explicit KeyboardWriter(CMorvaDoc &document);

    // The save to a keyboard file; the document keeps its changes when it fails.
    bool save(const std::string &path);
    // Save As to another file: the sections the program keeps but never
    // reads ([strings], [SpecialKeys]) come along from the file it had.
    void carryOverSections(const std::string &newPath);

private:
    bool writeMainSection(const std::string &path);
    void mergeKeyLabels(std::set<std::string> &cleared);
    // Whether any label differs from morva.ini as read; the changed ones go
    // into morva.ini as it stands now (read anew under the caller's lock).
    bool keyLabelsChanged(const std::set<std::string> &cleared) const;
    void writeKeyLabels(const std::set<std::string> &cleared);
    void writeKeyBindings(const std::string &path);
    // Staged in the save's batch: what cannot be written fails its commit.
    void writeComposeSection(const std::string &path);
    void saveMacroBindings(const std::string &path);
};

} // namespace morva
