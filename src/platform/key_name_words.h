#pragma once
// The language bundle keeps the interface's words for key names as one text,
// "Right Alt=Alt rechts|Page Up=Bild auf|...": each pair is a name as files
// give it and the word the interface shows. Names it does not list ("A",
// "F1") are shown as they are.
#include <optional>
#include <string>

namespace morva {

std::string keyNameWord(const std::string &table, const std::string &keyName);
// The word the table gives the name; none where it lists no such name.
std::optional<std::string> findKeyNameWord(const std::string &table, const std::string &keyName);

} // namespace morva
