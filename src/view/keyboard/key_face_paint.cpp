#include "key_face_paint.h"

#include <QPainter>

#include <cmath>

namespace morva {

namespace {
constexpr int kLegendPixelSize = 8;

int scaled(int pixels, qreal scale) { return std::max(1, static_cast<int>(std::lround(pixels * scale))); }

// The legends of one line of the face, placed as drawText would place them
// in the line's rectangle and clipped to it within the face's clip: the
// rectangle is the line's height, so the baseline is the ascent below its
// top. Placed directly, a legend costs less than laid out in the rectangle,
// and a keyboard has hundreds.
void drawLegendLine(QPainter &p, const QRectF &line, const QRectF &faceClip, const QString &left, const QString &right,
                    const QFontMetricsF &metrics)
{
    if (left.isEmpty() && right.isEmpty())
        return;
    p.save();
    p.setClipRect(line & faceClip, Qt::IntersectClip);
    const qreal baseline = line.y() + metrics.ascent();
    if (!left.isEmpty())
        p.drawText(QPointF(line.x(), baseline), left);
    if (!right.isEmpty())
        p.drawText(QPointF(line.x() + line.width() - metrics.horizontalAdvance(right), baseline), right);
    p.restore();
}
} // namespace

void paintKeyCap(QPainter &p, const QRectF &rect, const KeyFaceStyle &style)
{
    // The outline's size in pixels of the layout: the corners follow it as
    // they do at scale 1, where they are whole pixels.
    const qreal s = style.scale;
    const int w = static_cast<int>(std::lround(rect.width() / s)), h = static_cast<int>(std::lround(rect.height() / s));
    p.save();
    p.translate(rect.topLeft());
    // Outer cap: black outline, white fill; corners w/6 by h/6.
    p.setPen(QPen(Qt::black, s));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0, 0, rect.width() - s, rect.height() - s), (w / 6) / 2.0 * s, (h / 6) / 2.0 * s);
    // Inner face: grey outline; corners w/3 by h/3.
    p.setPen(QPen(QColor(128, 128, 128), s));
    p.setBrush(style.face);
    p.drawRoundedRect(QRectF(2 * s, 2 * s, rect.width() - 5 * s, rect.height() - 5 * s), (w / 3) / 2.0 * s,
                      (h / 3) / 2.0 * s);
    p.restore();
}

void paintKeyText(QPainter &p, const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style,
                  LabelFonts &fonts)
{
    const qreal s = style.scale;
    const qreal w = rect.width(), h = rect.height();
    p.save();
    p.translate(rect.topLeft());
    // The label shrinks, then wraps at a blank, before it is cut.
    const FittedLabel label = fitLabel(content.text, w - 8 * s, h - 6 * s, fonts, scaled(kLabelPixelSize, s),
                                       scaled(kMinLabelPixelSize, s));
    p.setFont(label.font);
    p.setPen(style.text);
    const int lineHeight = fonts.metrics(label.font.pixelSize()).height();
    const QRectF faceClip(3 * s, 3 * s, w - 6 * s, h - 6 * s);
    p.save();
    p.setClipRect(faceClip, Qt::IntersectClip);
    // Whole pixels at scale 1, as the cap's rims are.
    qreal top = std::floor(h / 2) - std::floor(lineHeight * static_cast<qreal>(label.lines.size()) / 2);
    for (const QString &line : label.lines) {
        p.drawText(QRectF(0, top, w, lineHeight), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, line);
        top += lineHeight;
    }
    p.restore();
    // The legends, each line within its own clip.
    const int legendSize = scaled(kLegendPixelSize, s);
    p.setFont(fonts.font(legendSize));
    const QFontMetricsF &metrics = fonts.exactMetrics(legendSize);
    const int legendLine = fonts.metrics(legendSize).height();
    const KeyLegends &legends = content.legends;
    drawLegendLine(p, QRectF(5 * s, h - 4 * s - legendLine, w - 10 * s, legendLine), faceClip, legends[0], legends[2],
                   metrics);
    drawLegendLine(p, QRectF(5 * s, 3 * s, w - 10 * s, legendLine), faceClip, legends[1], legends[3], metrics);
    p.restore();
}

void paintKeyFace(QPainter &p, const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style,
                  LabelFonts &fonts)
{
    paintKeyCap(p, rect, style);
    paintKeyText(p, rect, content, style, fonts);
}

void paintKeyFace(QPainter &p, const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style)
{
    LabelFonts fonts;
    paintKeyFace(p, rect, content, style, fonts);
}

} // namespace morva
