#pragma once
// Widths of texts in one font, each measured once. Measuring shapes the text
// anew every time; the read-out fits a column to every key's name, label and
// caption on each update, the same few hundred texts over and over.
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <optional>

namespace morva {

class TextWidthCache {
public:
    // The text's advance in the font; asking in another font starts anew.
    int width(const QFont &font, const QString &text);

private:
    // Labels edited one after another would otherwise pile up.
    static constexpr qsizetype kMaxTexts = 4096;
    QFont m_font;
    std::optional<QFontMetrics> m_metrics;
    QHash<QString, int> m_widths;
};

} // namespace morva
