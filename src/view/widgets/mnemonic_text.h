#pragma once
// A control's text as plain words, for accessible names, tool tips and the
// read-out: "&Save" gives "Save". Japanese texts put the mnemonic in
// brackets after the words ("保存(&S)"); the brackets go with it, and the
// blanks before them. Written out by hand rather than as a regular
// expression: every menu entry goes through it before the first frame, and
// the expression engine's start-up was a cost of its own there.
#include <QString>

namespace morva {

namespace detail {
inline bool isAsciiBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The length of "(&X)" at i, X one character other than '&', '(' and ')';
// 0 when there is none.
inline qsizetype bracketedMnemonicAt(const QString &text, qsizetype i)
{
    const qsizetype n = text.size();
    if (i + 3 >= n || text[i] != u'(' || text[i + 1] != u'&')
        return 0;
    const QChar x = text[i + 2];
    if (x == u'&' || x == u'(' || x == u')')
        return 0;
    const qsizetype width = x.isHighSurrogate() && i + 3 < n && text[i + 3].isLowSurrogate() ? 2 : 1;
    return i + 2 + width < n && text[i + 2 + width] == u')' ? 3 + width : 0;
}
} // namespace detail

inline QString withoutMnemonic(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype j = i;
        while (j < text.size() && detail::isAsciiBlank(text[j]))
            ++j;
        if (const qsizetype length = detail::bracketedMnemonicAt(text, j)) {
            i = j + length;
            continue;
        }
        if (text[i] != u'&')
            out += text[i];
        ++i;
    }
    return out;
}

} // namespace morva
