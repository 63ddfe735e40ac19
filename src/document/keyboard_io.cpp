/*
 * Works out which folder a keyboard's labels and macros belong to, and turns file failures into
 * messages. Both paths are built on keyboardDirectory, so the two files stay in the same folder.
 * The keyboard's file names come in with each call; nothing about them is kept here.
 */
#include "document/keyboard_io.h"

#include "document/document_environment.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/services.h"
#include "platform/string_ids.h"

namespace morva {

// The result may refer to ownFolder itself, so use it only while files lives unchanged.
const std::string &KeyboardIo::keyboardDirectory(const KeyboardFiles &files) const
{
    return files.ownFolder.empty() ? env.keyboardDirectory() : files.ownFolder;
}

std::string KeyboardIo::labelFilePath(const KeyboardFiles &files) const
{
    return joinPath(keyboardDirectory(files), kLabelFile);
}

std::string KeyboardIo::macroStorePath(const KeyboardFiles &files) const
{
    return joinPath(keyboardDirectory(files), kMacroStoreFile);
}

std::string KeyboardIo::failureReason(const FileTransaction::Failure &failure) const
{
    // Unqualified, the name would find this one-argument member and not compile.
    return morva::failureReason(env, failure);
}

std::string failureReason(const DocumentEnvironment &env, const FileTransaction::Failure &failure)
{
    switch (failure.refusal) {
    case SharedFileUse::Outside:
        return env.text(sid::SharedFileOutside);
    case SharedFileUse::NotRegular:
        return env.text(sid::SharedFileNotRegular);
    case SharedFileUse::Replaced:
        return env.text(sid::FileReplacedSinceRead);
    case SharedFileUse::NowALink:
        return env.text(sid::FileNowALinkSinceRead);
    // These two have no text of their own, so the reason carried by the failure is given.
    case SharedFileUse::ReadOnly:
    case SharedFileUse::Usable:
        break;
    }
    return failure.reason;
}

void KeyboardIo::reportFileFailure(int messageId, const std::string &path) const
{
    services.messages->show(messageById(messageId, MessageIcon::Error, {path}));
}

// The size can be 0: the reader passes that when a second measurement no longer finds the file
// over its limit.
void KeyboardIo::reportTooLarge(const std::string &path, uint64_t size, uint64_t limit) const
{
    services.messages->show(
        messageById(sid::FileTooLarge, MessageIcon::Warning, {path, std::to_string(size), std::to_string(limit)}));
}

void KeyboardIo::reportSizeRefusals() const
{
    // Taking the refusals empties the list, which the reader also does before its batch, so
    // earlier refusals are not reported with this one.
    for (const Profile::SizeRefusal &refusal : profile.takeSizeRefusals())
        reportTooLarge(refusal.path, refusal.size, refusal.limit);
}

} // namespace morva
