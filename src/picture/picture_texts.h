#pragma once
// The texts a picture of the keyboard says, from the language bundle: the
// model keeps them as bytes in the locale's encoding, the painter draws
// QStrings.
#include <QString>
#include <QStringList>

namespace morva {

class StringTable;

// The text of the bundle with its inserts; empty without a bundle.
QString pictureText(const StringTable *strings, int id, const QStringList &inserts = {});

} // namespace morva
