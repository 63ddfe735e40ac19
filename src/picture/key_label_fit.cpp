#include "key_label_fit.h"

#include "picture/picture_fonts.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace morva {

namespace {
// The split at the blank nearest the middle, so both lines are short.
QStringList splitAtMiddleBlank(const QString &text)
{
    int best = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == ' ' && (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2)))
            best = i;
    }
    if (best < 0)
        return {text};
    return {text.left(best).trimmed(), text.mid(best + 1).trimmed()};
}

bool fits(const QFontMetrics &metrics, const QStringList &lines, qreal width, qreal height)
{
    if (metrics.height() * lines.size() > height)
        return false;
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > width)
            return false;
    }
    return true;
}
} // namespace

LabelFonts::Entry &LabelFonts::entry(int pixelSize)
{
    pixelSize = std::max(1, pixelSize);
    auto it = m_sizes.find(pixelSize);
    if (it == m_sizes.end()) {
        QFont font = pictureFont(pixelSize);
        it = m_sizes.emplace(pixelSize, Entry{font, QFontMetrics(font), QFontMetricsF(font)}).first;
    }
    return it->second;
}

const QFont &LabelFonts::boldFont(int pixelSize)
{
    auto it = m_bold.find(pixelSize);
    if (it == m_bold.end())
        it = m_bold.emplace(pixelSize, pictureFont(std::max(1, pixelSize), QFont::Bold)).first;
    return it->second;
}

QRectF LabelFonts::ink(const QString &text, int pixelSize, bool bold)
{
    const auto key = std::make_tuple(pixelSize, bold, text);
    if (auto known = m_inks.find(key); known != m_inks.end())
        return known->second;
    // Each glyph's outline where the text's layout puts it: the bounds a
    // path of the whole text has, with each glyph's outline made once for
    // all the texts of the paint (a path of every text took a quarter of
    // the first paint).
    QTextLayout layout(text, bold ? boldFont(pixelSize) : font(pixelSize));
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QRectF ink;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const auto glyph = std::make_tuple(raw.familyName(), raw.styleName(), raw.pixelSize(), glyphs[i]);
            auto outline = m_glyphInks.find(glyph);
            if (outline == m_glyphInks.end())
                outline = m_glyphInks.emplace(glyph, raw.pathForGlyph(glyphs[i]).boundingRect()).first;
            if (!outline->second.isEmpty())
                ink = ink.united(outline->second.translated(at[i] - QPointF(0, line.ascent())));
        }
    }
    return m_inks.emplace(key, ink).first->second;
}

FittedLabel fitLabel(const QString &text, qreal width, qreal height, LabelFonts &fonts, int largest, int smallest)
{
    const QStringList two = splitAtMiddleBlank(text);
    std::vector<QStringList> tries{QStringList{text}};
    if (two.size() == 2)
        tries.push_back(two);
    for (const QStringList &lines : tries) {
        for (int size = largest; size >= smallest; --size) {
            if (fits(fonts.metrics(size), lines, width, height))
                return {fonts.font(size), lines};
        }
    }
    // Nothing fits: the smallest size, on two lines where there is a blank.
    return {fonts.font(smallest), two};
}

FittedLabel fitLabel(const QString &text, int width, int height)
{
    LabelFonts fonts;
    return fitLabel(text, width, height, fonts);
}

} // namespace morva
