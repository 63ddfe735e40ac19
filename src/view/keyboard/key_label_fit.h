#pragma once
// How a key label fits its cap: the largest pixel size from the picture's
// own down to a legible minimum at which it fits on one line, else on two
// lines split at a blank, else at the minimum size (clipped only then).
#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <array>
#include <optional>

namespace morva {

struct FittedLabel {
    QFont font;
    QStringList lines;
};

inline constexpr int kLabelPixelSize = 10;
inline constexpr int kMinLabelPixelSize = 7;

// The picture's fonts of each size from the smallest label's to the full
// one (the legends' among them) with their metrics, made the first time a
// size is asked for: a keyboard's hundred labels and legends share them.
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
    std::array<std::optional<Entry>, kLabelPixelSize - kMinLabelPixelSize + 1> m_sizes;
};

FittedLabel fitLabel(const QString &text, int width, int height, LabelFonts &fonts);
FittedLabel fitLabel(const QString &text, int width, int height);

} // namespace morva
