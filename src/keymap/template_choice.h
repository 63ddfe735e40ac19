#pragma once
// Which layout template a desktop layout needs. The keys a layout gives
// symbols of its own are those it types otherwise than the us layout on the
// same model and options (the Japanese Yen and Ro keys, the Brazilian ABNT2
// key); of the layout templates of the keyboard directory, the one whose
// outlines hold the most of them is chosen, pc105 where several hold as
// many.
#include "keymap/xkb_import.h"

#include <string>
#include <vector>

namespace morva {

// A key the layout gives symbols of its own.
struct OwnKey {
    int scanCode = 0;
    std::string description; // "Ro (\ _)": its name and the characters it types
};

// The layout's own keys that have a scan code; false, with libxkbcommon's
// reason, when the layout cannot be compiled.
bool ownKeysOf(const XkbLayoutChoice &choice, std::vector<OwnKey> &keys, std::string &error);

// The layout templates of the directory: the base names of its .kbt files,
// in lower case, sorted.
std::vector<std::string> layoutTemplateNames(const std::string &directory);

// The scan codes the outlines of the layout file hold; empty when it cannot
// be read.
std::vector<int> scanCodesOfTemplate(const std::string &path);

// The own keys no outline of the template holds.
std::vector<OwnKey> keysNotHeld(const std::vector<OwnKey> &own, const std::vector<int> &scanCodes);

// The template of the directory that holds the most of the own keys;
// empty when the directory has none.
std::string neededTemplate(const std::vector<OwnKey> &own, const std::string &directory);

// "Ro (\ _), Yen (\ |)": the keys in a line.
std::string ownKeysText(const std::vector<OwnKey> &keys);

} // namespace morva
