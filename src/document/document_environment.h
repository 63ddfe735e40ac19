#pragma once
// What the document needs of the program around it: the keyboard directory,
// the texts of the language bundle and the file prompt. The application
// object provides it; the document knows nothing else of the application.
#include <string>

namespace morva {

class DocumentEnvironment {
public:
    virtual ~DocumentEnvironment() = default;
    virtual const std::string &keyboardDirectory() const = 0;
    virtual std::string text(int id) const = 0;
    // Asks for a keyboard file name; false when the user cancelled.
    virtual bool promptFileName(std::string &fileName, int titleId, unsigned flags, bool open) = 0;
};

} // namespace morva
