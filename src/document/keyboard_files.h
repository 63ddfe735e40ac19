#pragma once
// Where the open keyboard lives and how its files stood when this document
// last read or wrote them: the document's own, beside the keyboard value.
// The open fills it, a save brings it up to date.
#include "platform/confined_file.h"

#include <map>
#include <string>

namespace morva {

struct KeyboardFiles {
    // The keyboard file being edited, and the layout file it names: the
    // name as the keyboard file gives it (a sub-folder included) and its
    // path in the keyboard directory.
    std::string keyboardPath;
    std::string layoutName;
    std::string layoutPath;
    // The folder of a keyboard file opened from outside the keyboard
    // directory, which then holds its layout, labels and macros; empty for
    // the others (see KeyboardIo::keyboardDirectory).
    std::string ownFolder;
    // The section of morva.ini that holds this layout's labels; it survives
    // from one keyboard to the next.
    std::string labelSection;
    // The key labels by key name, as Save writes them into morva.ini: read
    // by the open, merged from the keys by each save.
    std::map<std::string, std::string> labels;
    // The labels as morva.ini held them when they were read or last saved:
    // a save writes only what differs, into morva.ini as it is then.
    std::map<std::string, std::string> labelsAsRead;
    // The labels the keyboard was opened with: a label of a key that is
    // gone again (an undone binding) leaves morva.ini unless it was there.
    std::map<std::string, std::string> labelsAsOpened;
    // The layout file as this document last read or wrote it, in the bytes
    // a save would write: a save rewrites the layout, which other keyboards
    // share, only when its outlines, captions or keys changed here.
    struct LayoutBaseline {
        std::string path, bytes;
    } layoutBaseline;
    // The layout as read, in the bytes of its file and in those a save
    // would write for it: with every edit undone, a save writes the file
    // back as it was.
    struct LayoutAsRead {
        std::string path, serialized, fileBytes;
    } layoutAsRead;
    // The keyboard file as this document opened or last wrote it: a save
    // writes it only while its name still stands for that file (in a
    // folder others write to, a link could be put in its place).
    struct KeyboardFileAsRead {
        std::string path;
        FileIdentity identity;
    } keyboardFileAsRead;
};

} // namespace morva
