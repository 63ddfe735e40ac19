#include "xpm_image.h"

#include <QList>

#include <cstdio>
#include <vector>

namespace morva {

namespace {

// The double-quoted strings of the source, in order; comments and the C
// declaration around them are skipped.
QList<QByteArray> quotedStrings(const QByteArray &source)
{
    QList<QByteArray> strings;
    qsizetype i = 0;
    const qsizetype n = source.size();
    while (i < n) {
        char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            qsizetype end = source.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == '"') {
            QByteArray text;
            for (++i; i < n && source[i] != '"'; ++i) {
                if (source[i] == '\\' && i + 1 < n)
                    ++i;
                text += source[i];
            }
            if (i >= n)
                return {}; // an unterminated string
            strings.append(text);
            ++i;
        } else {
            ++i;
        }
    }
    return strings;
}

} // namespace

QImage xpmImage(const QByteArray &source)
{
    const QList<QByteArray> strings = quotedStrings(source);
    if (strings.isEmpty())
        return QImage();
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    if (std::sscanf(strings[0].constData(), "%d %d %d %d", &width, &height, &colours, &charsPerPixel) != 4)
        return QImage();
    if (width <= 0 || height <= 0 || colours <= 0 || charsPerPixel <= 0
        || strings.size() < 1 + static_cast<qsizetype>(colours) + height)
        return QImage();
    // Qt's reader indexes the array by the header's counts: every row must
    // be there and be long enough.
    for (qsizetype row = 1 + colours; row < 1 + colours + height; ++row) {
        if (strings[row].size() < static_cast<qsizetype>(width) * charsPerPixel)
            return QImage();
    }
    std::vector<const char *> lines;
    lines.reserve(static_cast<size_t>(strings.size()));
    for (const QByteArray &s : strings)
        lines.push_back(s.constData());
    return QImage(lines.data());
}

} // namespace morva
