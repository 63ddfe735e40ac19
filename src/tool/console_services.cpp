#include "console_services.h"

#include <ostream>

namespace morva {

std::string messageText(const MessageRequest &request, const StringTable *strings)
{
    if (request.stringId == 0)
        return formatInserts(request.literalText, request.args);
    if (strings)
        return strings->format(request.stringId, request.args);
    return formatInserts(std::to_string(request.stringId), request.args);
}

MessageAnswer ConsoleMessages::show(const MessageRequest &request)
{
    ++m_shown;
    m_out << "morva-kbf: " << messageText(request, m_services.strings) << std::endl;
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
