#include "console_services.h"

#include "platform/printable_text.h"

#include <ostream>

namespace morva {

MessageAnswer ConsoleMessages::show(const MessageRequest &request)
{
    ++m_shown;
    // Names and paths in a message come from files and arguments: printed
    // as letters. The message's own line breaks stay line breaks.
    MessageRequest printable = request;
    for (std::string &insert : printable.args)
        insert = printableText(insert);
    m_out << "morva-kbf: " << messageText(printable, m_services.strings) << std::endl;
    switch (request.buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
        return MessageAnswer::Cancel;
    default:
        return MessageAnswer::Ok;
    }
}

bool PresetPrompt::prompt(const FilePromptRequest &, std::string &chosen)
{
    if (answer.empty())
        return false;
    chosen = answer;
    return true;
}

} // namespace morva
