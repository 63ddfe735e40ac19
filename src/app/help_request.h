#pragma once
// Help requests: which context number the help viewer is asked for, and where the help file lies.
#include <cstdint>
#include <string>

namespace morva {

// Context number the help viewer is asked for: the help index for data 0
// with the index command, otherwise data + 1000000.
uint32_t helpContextFor(uint32_t data, unsigned command);
std::string helpFilePath(const std::string &installDirectory);
// The help file in a bundle's language beside the base one: "solden.hlp"
// with "deu" gives "solden.deu.hlp".
std::string translatedHelpPath(const std::string &helpPath, const std::string &languageCode);

// Dialogs ask for help with this base plus their template number.
inline constexpr uint32_t kDialogHelpBase = 0x20000;
// A command's topic: this base plus the command's id.
inline constexpr uint32_t kCommandHelpBase = 0x10000;
inline constexpr uint32_t kHelpIndexContext = 1123202;
// How a help request asks: for a topic by its context, or for the index.
inline constexpr unsigned kHelpContextCommand = 1;
inline constexpr unsigned kHelpIndexCommand = 3;

} // namespace morva
