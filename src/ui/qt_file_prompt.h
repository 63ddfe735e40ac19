#pragma once
// QtFilePrompt: the keyboard file prompt on Qt's file dialog.
#include "platform/file_prompt.h"

namespace morva {

// The keyboard file prompt on Qt's own file dialog (the same on every
// desktop, and it never shows a Help button).
class QtFilePrompt : public FilePrompt {
public:
    bool prompt(const FilePromptRequest &request, std::string &chosen) override;
};

} // namespace morva
