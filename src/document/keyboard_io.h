#pragma once
// What reading and writing a keyboard work with: the program around the
// document, its services, and the profile through which the keyboard file
// and the files beside it in the keyboard directory are read and written.
#include "document/keyboard_files.h"
#include "platform/file_transaction.h"

#include <cstdint>
#include <string>

namespace morva {

class DocumentEnvironment;
class Profile;
struct Services;

// Shared by every keyboard of the keyboard directory.
inline constexpr const char *kLabelFile = "morva.ini";
inline constexpr const char *kMacroStoreFile = "macros.ini";

struct KeyboardIo {
    DocumentEnvironment &env;
    Services &services;
    Profile &profile;

    // Where a keyboard's layout, key labels and macros are read and written:
    // the keyboard directory, or the keyboard file's own folder for one
    // opened from outside it (a double click, a keyboard kept in a folder of
    // the user's). A layout that only the keyboard directory has is read
    // from there, and written beside the keyboard once it changes.
    const std::string &keyboardDirectory(const KeyboardFiles &files) const;
    // The key labels and the macro store, shared by every keyboard of that
    // directory.
    std::string labelFilePath(const KeyboardFiles &files) const;
    std::string macroStorePath(const KeyboardFiles &files) const;
    std::string failureReason(const FileTransaction::Failure &failure) const;
    // The standard report of a file that could not be opened or saved.
    void reportFileFailure(int messageId, const std::string &path) const;
    // Says that a file is larger than its kind may be, and so not read.
    void reportTooLarge(const std::string &path, uint64_t size, uint64_t limit) const;
    // Says it of each file the profile refused for its size since it was
    // last asked.
    void reportSizeRefusals() const;
};

// Why a file could not be written, for a message: the system's reason, or
// ours where the file was refused for what it is.
std::string failureReason(const DocumentEnvironment &env, const FileTransaction::Failure &failure);

} // namespace morva
