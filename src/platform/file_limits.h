#pragma once
// How large each kind of file the program reads may be. Each limit is what
// the format holds for a real keyboard, many times over; a larger file is
// refused by its size, before anything reads it, so that no open waits on
// (or fills memory with) a file that no keyboard needs.
#include <cstdint>
#include <optional>
#include <string>

namespace morva {

enum class FileKind {
    // A keyboard file (.kbf): a save writes at most 247 keys and compose
    // sequences (about 40 KB each way), and one macro binding per modifier
    // and key (10 x 511, about 200 KB); old [strings] and comments come on
    // top. A real keyboard file is a few kilobytes.
    Keyboard,
    // A layout file (.kbt): an outline of about 30 bytes and a caption for
    // each of at most 511 keys, about 150 KB with the longest captions; a
    // real layout is 3 to 4 KB.
    Layout,
    // morva.ini: a section of key labels for each desktop layout, each at
    // most 511 labels.
    LabelFile,
    // macros.ini: the macros of every keyboard of the folder, with their texts.
    MacroStore,
    // keysyms.ini: every keysym X knows is about 2,500 lines, 100 KB.
    KeysymTable,
    // layouts.ini: a line for each desktop layout and variant, about 1,000.
    LayoutTable,
    // The help file of one language (20 to 30 KB).
    Help,
    // A language bundle (about 40 KB).
    Bundle,
    // A Windows layout source (.klc): a row for each of at most 511 keys and
    // a few hundred dead-key results, in UTF-16; real ones are 20 to 60 KB.
    WindowsLayout,
    // A physical layout of the keyboard-layout editor (JSON): each key's
    // legends and properties; real ones are 5 to 40 KB.
    PhysicalLayout,
};

// The largest file of that kind the program reads, in bytes.
uint64_t sizeLimit(FileKind kind);

// The size of a file over the limit of its kind; nothing for a file within
// it, and for one that is missing or cannot be looked at (its read then says
// why).
std::optional<uint64_t> sizeOverLimit(const std::string &path, FileKind kind);

} // namespace morva
