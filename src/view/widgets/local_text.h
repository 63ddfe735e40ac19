#pragma once
// The model keeps texts as bytes in the locale's encoding; widgets show
// QStrings. These two cross that boundary.
#include <QString>

#include <string>

namespace morva {

inline QString local(const std::string &text) { return QString::fromLocal8Bit(text); }
inline std::string localBytes(const QString &text) { return text.toLocal8Bit().toStdString(); }

} // namespace morva
