/*
 * Gives the import and export of other tools' files their common steps: the prompt request, a
 * size-checked read, a write through a transaction, and the text of lists for messages. Reading
 * hands its reason back to the caller, while writing shows the failure itself.
 */
#include "exchange_file.h"

#include "platform/file_transaction.h"
#include "platform/services.h"
#include "platform/string_ids.h"

namespace morva {

FilePromptRequest exchangePrompt(const Services &services, int titleId, int filterId, const std::string &pattern,
                                 bool open)
{
    FilePromptRequest request;
    request.title = services.strings ? services.strings->text(titleId) : std::string();
    request.filterDescription = services.strings ? services.strings->text(filterId) : std::string();
    request.namePattern = pattern;
    // The extension runs from after the first dot to the first space: "*.abc *.txt" has them at 1
    // and 5, so 3 characters from 2 give "abc". Without a space the count is huge and substr stops
    // at the end of the pattern.
    request.defaultExtension = pattern.substr(pattern.find('.') + 1, pattern.find(' ') - pattern.find('.') - 1);
    request.flags = PromptPathMustExist | PromptHideReadOnly | (open ? PromptFileMustExist : PromptOverwrite);
    request.open = open;
    return request;
}

bool readExchangeFile(const std::string &path, FileKind kind, std::string &bytes, std::string &error)
{
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (const std::optional<uint64_t> size = sizeOverLimit(path, kind)) {
        error = "it is " + std::to_string(*size) + " bytes long, more than the " + std::to_string(sizeLimit(kind))
                + " bytes a file of its kind may hold";
        return false;
    }
    if (!readWholeFile(path, bytes)) {
        error = "it cannot be read";
        return false;
    }
    return true;
}

bool writeExchangeFile(const Services &services, const std::string &path, const std::string &bytes)
{
    FileTransaction write;
    write.add(path, bytes);
    if (write.commit())
        return true;
    services.messages->show(messageById(sid::FileNotWritten, MessageIcon::Error, {path, write.failure().reason}));
    return false;
}

std::string itemLines(const std::vector<std::string> &items)
{
    std::string text;
    // Each item brings its own line break in front, so the text can directly follow a message, and
    // an empty list adds nothing.
    for (const std::string &item : items)
        text += "\n" + item;
    return text;
}

std::string nameList(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace morva
