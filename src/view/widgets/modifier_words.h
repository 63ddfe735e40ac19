#pragma once
// Modifier names as the interface shows them: the words of the language
// bundle ("Umschalt", "Wiederholen"), while files keep the format's names.
#include <QString>

namespace morva {

class CMorvaApp;
class CXsym;

QString modifierWord(const CMorvaApp &app, int modifier);
// The modifiers a binding has, in the table's order; None when it has none.
QString modifierWords(const CMorvaApp &app, const CXsym &binding);

} // namespace morva
