#pragma once
// A keysym as assistive technology reads it: what a sighted user sees on
// the caps and beside the fields. The character it types; a dead key's
// accent by its name, in the interface's words ("acute accent (dead key)");
// its name where it types no character (Escape, F1) or none that is heard
// (space), and for an empty column (NoSymbol).
#include <QString>

#include <cstdint>
#include <string>

namespace morva {

class CMorvaApp;

QString spokenKeysym(const CMorvaApp &app, uint32_t keysym, const std::string &name);
// The same for a keysym as bindings and the table keep it: its value as
// hexadecimal text.
QString spokenKeysym(const CMorvaApp &app, const std::string &valueText, const std::string &name);

// A character set of the keysym table ("Cyrillic") in the interface's
// words ("Kyrillisch"); a set the bundle does not translate as it is named.
QString charsetWord(const CMorvaApp &app, const std::string &set);

} // namespace morva
