/*
 * Answers from the stored widths while the font stays the same; another font empties the store,
 * and so does reaching the limit, just before a new text is measured.
 */
#include "text_width_cache.h"

namespace morva {

int TextWidthCache::width(const QFont &font, const QString &text)
{
    if (!m_metrics || font != m_font) {
        m_font = font;
        m_metrics.emplace(font);
        m_widths.clear();
    }
    if (auto it = m_widths.constFind(text); it != m_widths.constEnd())
        return *it;
    if (m_widths.size() >= kMaxTexts)
        m_widths.clear();
    const int width = m_metrics->horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

} // namespace morva
