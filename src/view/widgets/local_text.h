#pragma once
// The model keeps texts as bytes in the locale's encoding; widgets show
// QStrings. These two cross that boundary.
#include "picture/picture_texts.h"
#include "platform/string_table.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace morva {

inline QString local(const std::string &text) { return QString::fromLocal8Bit(text); }
inline std::string localBytes(const QString &text) { return text.toLocal8Bit().toStdString(); }

// A text of the language bundle with its inserts; empty without a bundle.
inline QString bundleText(const StringTable *strings, int id, const QStringList &inserts = {})
{
    return pictureText(strings, id, inserts);
}

} // namespace morva
