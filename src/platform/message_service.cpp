/*
 * Picks a message's text by its string id, where 0 means the literal, and passes the arguments
 * along in each case.
 */
#include "message_service.h"

#include "platform/string_table.h"

namespace morva {

std::string messageText(const MessageRequest &request, const StringTable *strings)
{
    if (request.stringId == 0)
        return formatInserts(request.literalText, request.args);
    if (strings)
        return strings->format(request.stringId, request.args);
    return formatInserts(std::to_string(request.stringId), request.args);
}

} // namespace morva
