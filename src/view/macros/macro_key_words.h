#pragma once
// The names the macro dialogs show for the keyboard's keys, in the
// document's key order: each in the interface's words, and where two keys
// share a name (0x2B and 0x56 are both "\" on many keyboards) with its scan
// code beside it. The document keeps the format's names for the file.
#include <QStringList>

namespace morva {

class CMorvaApp;
class CMorvaDoc;

QStringList macroKeyWords(const CMorvaApp &app, const CMorvaDoc &doc);
// The shown name of the key with this scan code; empty when the keyboard has none.
QString macroKeyWord(const CMorvaApp &app, const CMorvaDoc &doc, int scanCode);

} // namespace morva
