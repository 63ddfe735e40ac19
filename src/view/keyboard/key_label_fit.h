#pragma once
// How a key label fits its cap: the largest pixel size from the picture's
// own down to a legible minimum at which it fits on one line, else on two
// lines split at a blank, else at the minimum size (clipped only then). At a
// scale both sizes grow with the cap.
#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <map>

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

private:
    struct Entry {
        QFont font;
        QFontMetrics metrics;
        QFontMetricsF exact;
    };
    Entry &entry(int pixelSize);
    std::map<int, Entry> m_sizes;
};

// Tries the sizes from largest down to smallest (the label's at scale 1).
FittedLabel fitLabel(const QString &text, qreal width, qreal height, LabelFonts &fonts, int largest = kLabelPixelSize,
                     int smallest = kMinLabelPixelSize);
FittedLabel fitLabel(const QString &text, int width, int height);

} // namespace morva
