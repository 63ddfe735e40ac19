#pragma once
// Key names as the interface shows them. Keyboard files and the key name
// service name keys in English ("Right Alt", "Page Up"); the interface shows
// the language bundle's word for such a name ("Alt rechts", "Bild auf"),
// and a name the bundle does not translate ("A", "F1", "\") as it is.
#include <QString>

#include <string>

namespace morva {

class CMorvaApp;
class CWcomp;

QString keyWord(const CMorvaApp &app, const std::string &keyName);
// The modifier a sequence or macro key text begins with ("S1E": Shift), in
// the interface's words; None for a text without a modifier letter.
QString keyTextModifierWord(const CMorvaApp &app, const std::string &keyText);
// "Umschalt [A] + [E]": a compose sequence's trigger in the interface's words.
QString sequenceWords(const CMorvaApp &app, const std::string &keyText, const CWcomp &record);
// "Alt rechts (scan code 0x138)": a name beside its scan code.
QString keyWithScanCode(const CMorvaApp &app, const QString &name, int scanCode);
// "Key Alt rechts (scan code 0x138)": how titles and questions name a key.
QString keyTitle(const CMorvaApp &app, const std::string &keyName, int scanCode);

} // namespace morva
