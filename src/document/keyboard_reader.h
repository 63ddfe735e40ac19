#pragma once
// Opening a keyboard into a document: the keyboard file's main section, the
// layout file it names, key names, labels from morva.ini, compose sequences,
// macro bindings (with the conversion of old strings) and the key bindings.
// A failure is said through the message service and returned as false.
#include "document/keyboard_file_access.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace morva {

class CMorvaDoc;
class FileTransaction;
class WaitCursorScope;

class KeyboardReader : private KeyboardFileAccess {
public:
    // Reads into the document's own state, with its environment, services
    // and profile.
    explicit KeyboardReader(CMorvaDoc &document);

    // The open of a keyboard file; a refused open leaves the document as it
    // was, a failure after the layout was read leaves it empty.
    bool open(const std::string &path);
    // Reads the layout file of that name in the keyboard directory into an
    // emptied, modified document with default bindings.
    bool loadLayoutTemplate(const std::string &fileName);
    // Reads the macro bindings; with convert, a keyboard that has none gets
    // its old [strings] converted (in the open batch). True when it was.
    bool loadMacroBindings(bool convert = true, std::vector<std::string> *oldStrings = nullptr);
    // The conversion's edits of the keyboard file; the old lines go to
    // oldStrings. False when there was nothing to convert, not a failure.
    bool convertOldStrings(std::vector<std::string> *oldStrings = nullptr);

private:
    bool readMainSection(const std::string &path);
    // The layout file of that name in the keyboard directory; refused with a
    // message when the name leads outside it or the file is not a layout.
    bool readLayoutBytes(const std::string &nameInKeyboardDirectory, std::string &bytes);
    // Empties the document, marks it modified and reads the layout into it;
    // reports a short file and leaves the document empty.
    bool readLayoutIntoEmptiedDocument(const std::string &bytes, WaitCursorScope &wait);
    void failOpenAfterEmptying();
    // Steps shared by the open and New from a template.
    void findLayoutSectionName();
    void readKeyLabels();
    void applyKeyLabels();
    void readComposeSection();
    // Commits the open's conversion of old strings, or reports why it could
    // not be and reads the bindings without it; then offers the backup.
    bool finishOldStringsConversion(FileTransaction &conversion, bool converted, const std::vector<std::string> &oldStrings);
    std::string macroStorePath() const;
    std::unordered_map<int, std::string> macroKeyNamesByScanCode() const;

    // Whether the open failed to convert old strings, and whether it may write.
    bool &m_conversionFailed;
    const bool &m_readOnlyOpen;
};

} // namespace morva
