#pragma once
// The language bundle keeps the interface's words for key names as one text,
// "Right Alt=Alt rechts|Page Up=Bild auf|...": each pair is a name as files
// give it and the word the interface shows. Names it does not list ("A",
// "F1") are shown as they are.
#include <string>

namespace morva {

std::string keyNameWord(const std::string &table, const std::string &keyName);

} // namespace morva
