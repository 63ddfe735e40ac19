#pragma once
// Reading a keyboard: the keyboard file's main section, the layout file it
// names, key names, labels from morva.ini, compose sequences, macro bindings
// (with the conversion of old strings) and the key bindings, into a keyboard
// value and the names of the files it came from. A failure is said through
// the message service.
#include "document/keyboard.h"
#include "document/keyboard_files.h"
#include "document/keyboard_io.h"

#include <string>
#include <vector>

namespace morva {

class FileTransaction;
class WaitCursorScope;

class KeyboardReader {
public:
    explicit KeyboardReader(const KeyboardIo &io) : m_io(io) {}

    // What an open read.
    struct Opened {
        Keyboard keyboard;
        KeyboardFiles files;
        // Whether old [strings] had to be left unconverted, and whether the
        // open converted them on disk.
        bool conversionFailed = false;
        bool convertedOnDisk = false;
    };
    enum class Outcome {
        Opened,
        // Refused before anything was read: the document stays as it was.
        Refused,
        // Failed once the layout was read: the document is emptied.
        Failed,
    };
    // The open of a keyboard file. The label section of `current` survives
    // where the desktop's layout names none. With readOnly nothing is
    // written: old strings are converted in memory only (for showing a
    // keyboard, as the command-line dump does).
    Outcome open(const std::string &path, const KeyboardFiles &current, bool readOnly, Opened &opened);
    // The layout file of that name in the keyboard directory, with default
    // bindings, for a new keyboard: Refused when the file cannot be read,
    // Failed when it is not a layout that can be shown (said why).
    Outcome readLayoutTemplate(const std::string &fileName, const KeyboardFiles &current, Opened &opened);

private:
    bool readMainSection(const std::string &path, Opened &opened);
    // The layout file of that name in the keyboard directory; refused with a
    // message when the name leads outside it or the file is not a layout.
    // A keyboard of a folder of its own reads a layout that only the
    // keyboard directory has from there.
    bool readLayoutBytes(const std::string &name, Opened &opened, std::string &bytes);
    // Reads the layout into the keyboard; a layout that cannot be shown is
    // refused with a message.
    bool readLayoutInto(const std::string &bytes, Opened &opened, WaitCursorScope &wait);
    // Steps shared by the open and New from a template.
    void readLayoutSurroundings(const std::string &layoutBytes, Opened &opened);
    void findLayoutSectionName(Opened &opened);
    void readKeyLabels(Opened &opened);
    void readComposeSection(Opened &opened);
    // False when a binding cannot be read (said why).
    bool readKeyBindings(Opened &opened, WaitCursorScope &wait);
    // Reads the macro bindings; with convert, a keyboard that has none gets
    // its old [strings] converted (in the open batch). True when it was.
    bool readMacroBindings(Opened &opened, bool convert, std::vector<std::string> *oldStrings);
    // Whether the open may convert the keyboard's old [strings]: no more
    // than one conversion takes, and in the editor once the user agreed,
    // since the conversion writes macros.ini, shared by the whole folder.
    bool mayConvertOldStrings(Opened &opened);
    // Commits the open's conversion of old strings, or reports why it could
    // not be and reads the bindings without it; then offers the backup.
    void finishOldStringsConversion(FileTransaction &conversion, bool converted, const std::vector<std::string> &oldStrings,
                                    Opened &opened);

    const KeyboardIo &m_io;
    bool m_readOnly = false;
};

// The conversion's edits of a keyboard file's old [strings] into macro
// bindings; the old lines go to oldStrings. False when there was nothing to
// convert, not a failure.
bool convertOldStrings(Profile &profile, const std::string &keyboardPath, std::vector<std::string> *oldStrings = nullptr);

} // namespace morva
