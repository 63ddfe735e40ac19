#pragma once
// A control's text as plain words, for accessible names, tool tips and the
// read-out: "&Save" gives "Save". Japanese texts put the mnemonic in
// brackets after the words ("保存(&S)"); the brackets go with it.
#include <QRegularExpression>
#include <QString>

namespace morva {

inline QString withoutMnemonic(QString text)
{
    static const QRegularExpression bracketed(QStringLiteral(R"(\s*\(&[^&()]\))"));
    return text.remove(bracketed).remove(QLatin1Char('&'));
}

} // namespace morva
