#pragma once
// How a key label fits its cap: the largest pixel size from the picture's
// own down to a legible minimum at which it fits on one line, else on two
// lines split at a blank, else at the minimum size (clipped only then).
#include <QFont>
#include <QStringList>

namespace morva {

struct FittedLabel {
    QFont font;
    QStringList lines;
};

inline constexpr int kLabelPixelSize = 10;
inline constexpr int kMinLabelPixelSize = 7;

FittedLabel fitLabel(const QString &text, int width, int height);

} // namespace morva
