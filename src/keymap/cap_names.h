#pragma once
// Keys named in messages as their caps show them: by the character the key
// types, not by the name the same key has on a US keyboard ("ß", not "-",
// for the German ß key).
#include "keymap/x_apply.h"

#include <functional>
#include <string>

namespace morva {

class CMorvaDoc;
class CXsym;

// The character the binding's first column types (a letter's capital
// where column 2 holds it, as keycaps print it; a dead key's accent on a
// dotted circle), in the locale's encoding; empty where it types none.
std::string capCharacter(const CXsym &binding);

// Each key of the list named by the character its cap shows, else by
// keyWord of its name (the interface's word for "Esc").
void nameKeysAsCaps(const CMorvaDoc &doc, std::vector<KeyNotCarried> &keys,
                    const std::function<std::string(const std::string &)> &keyWord);

} // namespace morva
