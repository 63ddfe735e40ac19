#pragma once
// The keyboard file prompt (open and save dialogs).
#include <string>
#include <vector>

namespace morva {

enum FilePromptFlags : unsigned {
    PromptOverwrite = 0x2,
    PromptHideReadOnly = 0x4,
    PromptShowHelp = 0x10,
    PromptPathMustExist = 0x800,
    PromptFileMustExist = 0x1000,
};

// One type of file a prompt offers: "PNG images (*.png)", "*.png", "png".
struct FilePromptType {
    std::string description;
    std::string namePattern;
    std::string extension;
};

struct FilePromptRequest {
    std::string title;
    std::string initialName;
    std::string initialDirectory;
    std::string filterDescription; // shown for the "*.KBF" type
    std::string defaultExtension = "KBF";
    std::string namePattern = "*.kbf"; // the files listed
    unsigned flags = 0;
    bool open = true;
    // Where set, the types the user chooses from instead of the one above:
    // a name chosen without the extension of any of them gets the
    // extension of the type chosen.
    std::vector<FilePromptType> types;
    size_t chosenType = 0; // the one of types chosen at first
};

class FilePrompt {
public:
    virtual ~FilePrompt() = default;
    // True when the user chose a file; the path comes back in chosen.
    virtual bool prompt(const FilePromptRequest &request, std::string &chosen) = 0;
};

} // namespace morva
