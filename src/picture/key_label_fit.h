#pragma once
// How a key label fits its cap: the largest pixel size from the picture's
// own down to a legible minimum at which it fits on one line, else on two
// lines split at a blank, else at the minimum size (clipped only then). At a
// scale both sizes grow with the cap.
#include <QFont>
#include <QFontMetrics>
#include <QRectF>
#include <QStringList>

#include <map>
#include <tuple>

namespace morva {

struct FittedLabel {
    QFont font;
    QStringList lines;
};

inline constexpr int kLabelPixelSize = 10;
inline constexpr int kMinLabelPixelSize = 7;

// The picture's fonts of each pixel size with their metrics, made the first
// time a size is asked for: a keyboard's hundred labels and legends share
// them.
class LabelFonts {
public:
    const QFont &font(int pixelSize) { return entry(pixelSize).font; }
    const QFontMetrics &metrics(int pixelSize) { return entry(pixelSize).metrics; }
    // Advances and ascent to the fraction of a pixel, for placing text.
    const QFontMetricsF &exactMetrics(int pixelSize) { return entry(pixelSize).exact; }
    // The bold face of the size (dead keys' accents).
    const QFont &boldFont(int pixelSize);
    // Where the text's glyphs put ink, from its baseline's start: their
    // outlines' bounds, accents and combining marks included (the font's
    // tight bounding rectangle leaves marks out, and gives an accent the
    // height of a letter).
    QRectF ink(const QString &text, int pixelSize, bool bold = false);

private:
    struct Entry {
        QFont font;
        QFontMetrics metrics;
        QFontMetricsF exact;
    };
    Entry &entry(int pixelSize);
    std::map<int, Entry> m_sizes;
    std::map<int, QFont> m_bold;
    std::map<std::tuple<int, bool, QString>, QRectF> m_inks;
    // Each glyph's outline bounds by its font (family, style, pixel size).
    std::map<std::tuple<QString, QString, qreal, quint32>, QRectF> m_glyphInks;
};

// Tries the sizes from largest down to smallest (the label's at scale 1).
FittedLabel fitLabel(const QString &text, qreal width, qreal height, LabelFonts &fonts, int largest = kLabelPixelSize,
                     int smallest = kMinLabelPixelSize);
FittedLabel fitLabel(const QString &text, int width, int height);

} // namespace morva
