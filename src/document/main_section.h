#pragma once
// The [main] section of a keyboard file: its name and the keys in it, spelled
// once for the reader, the writer and the dialogs that look into other
// keyboard files.
namespace morva::main_section {

inline constexpr const char *kSection = "main";
inline constexpr const char *kKeyboardLayout = "KeyboardLayout"; // the layout file, relative to the keyboard directory
inline constexpr const char *kName = "name";
inline constexpr const char *kDescription = "desc";
inline constexpr const char *kMaxColumns = "maxcolumns";
inline constexpr const char *kLocalNumLock = "localnumlock";
inline constexpr const char *kUnlatchedNumLock = "UnlatchedNumLock";
inline constexpr const char *kUnlatchedScrollLock = "UnlatchedScrollLock";
inline constexpr const char *kUnlatchedCapsLock = "UnlatchedCapsLock";

} // namespace morva::main_section
