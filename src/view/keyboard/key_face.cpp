#include "key_face.h"

#include "view/widgets/fonts.h"

#include <QHash>
#include <QList>
#include <QPainter>
#include <QtMath>

#include <cstdlib>
#include <cstring>

namespace morva {

namespace {
constexpr int kLegendPixelSize = 8;
static_assert(kLegendPixelSize >= kMinLabelPixelSize && kLegendPixelSize <= kLabelPixelSize,
              "the legends' font is one of the label fonts");
const QColor kCapSurround(192, 192, 192);

// The legends of one line of the face, placed as drawText would place them
// in the line's rectangle and clipped to it within the face's clip: the
// rectangle is the line's height, so the baseline is the ascent below its
// top. Placed directly, a legend costs less than laid out in the rectangle,
// and a keyboard has hundreds.
void drawLegendLine(QPainter &p, const QRect &line, const QRect &faceClip, const QString &left, const QString &right,
                    const QFontMetricsF &metrics)
{
    if (left.isEmpty() && right.isEmpty())
        return;
    p.setClipRect(line & faceClip);
    const qreal baseline = line.y() + metrics.ascent();
    if (!left.isEmpty())
        p.drawText(QPointF(line.x(), baseline), left);
    if (!right.isEmpty())
        p.drawText(QPointF(line.x() + line.width() - metrics.horizontalAdvance(right), baseline), right);
}

// Drawn last: each line leaves its own clip behind.
void drawLegends(QPainter &p, int w, int h, const QRect &faceClip, const KeyLegends &legends, LabelFonts &fonts)
{
    p.setFont(fonts.font(kLegendPixelSize));
    const QFontMetricsF &metrics = fonts.exactMetrics(kLegendPixelSize);
    const int lineHeight = fonts.metrics(kLegendPixelSize).height();
    drawLegendLine(p, QRect(5, h - 4 - lineHeight, w - 10, lineHeight), faceClip, legends[0], legends[2], metrics);
    drawLegendLine(p, QRect(5, 3, w - 10, lineHeight), faceClip, legends[1], legends[3], metrics);
}

} // namespace

const QImage &KeyFaceKit::blankCap(int w, int h, qreal ratio, const QColor &face)
{
    const auto key = std::make_tuple(w, h, ratio, face.rgba());
    if (auto it = m_blankCaps.find(key); it != m_blankCaps.end())
        return it->second;
    QImage cap(qCeil(w * ratio), qCeil(h * ratio), QImage::Format_RGB32);
    if (!cap.isNull()) {
        cap.setDevicePixelRatio(ratio);
        cap.fill(kCapSurround);
        QPainter p(&cap);
        // Outer cap: black outline, white fill; corners w/6 by h/6.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), (w / 6) / 2.0, (h / 6) / 2.0);
        // Inner face: grey outline; corners w/3 by h/3.
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.setBrush(face);
        p.drawRoundedRect(QRectF(2, 2, w - 5, h - 5), (w / 3) / 2.0, (h / 3) / 2.0);
    }
    return m_blankCaps.emplace(key, std::move(cap)).first->second;
}

QImage renderKeyFace(int w, int h, const QString &text, const QColor &faceColour, const QColor &textColour,
                     const KeyLegends *legends, qreal ratio, KeyFaceKit &kit)
{
    if (w <= 0 || h <= 0 || ratio <= 0)
        return QImage();
    const QImage &blank = kit.blankCap(w, h, ratio, faceColour);
    if (blank.isNull())
        return QImage();
    // The text is painted through a canvas over pixels of the face's own,
    // starting from a copy of the blank cap; the canvas (and the paint engine
    // it keeps) goes when painting is done, the pixels stay with the face
    // without being copied. It has the screen's device pixels (w x h in
    // device-independent ones), so text and rims are sharp at any scale.
    const int pw = blank.width(), ph = blank.height();
    const qsizetype stride = blank.bytesPerLine();
    auto *pixels = static_cast<uchar *>(std::malloc(size_t(stride) * size_t(ph)));
    if (!pixels)
        return QImage();
    std::memcpy(pixels, blank.constBits(), size_t(stride) * size_t(ph));
    {
        QImage canvas(pixels, pw, ph, stride, QImage::Format_RGB32);
        canvas.setDevicePixelRatio(ratio);
        QPainter p(&canvas);
        // The label shrinks, then wraps at a blank, before it is cut.
        LabelFonts &fonts = kit.fonts();
        const FittedLabel label = fitLabel(text, w - 8, h - 6, fonts);
        p.setFont(label.font);
        p.setPen(textColour);
        const int lineHeight = fonts.metrics(label.font.pixelSize()).height();
        const QRect faceClip(3, 3, w - 6, h - 6);
        p.setClipRect(faceClip);
        int top = h / 2 - lineHeight * static_cast<int>(label.lines.size()) / 2;
        for (const QString &line : label.lines) {
            p.drawText(QRect(0, top, w, lineHeight), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, line);
            top += lineHeight;
        }
        if (legends)
            drawLegends(p, w, h, faceClip, *legends, fonts);
    }
    QImage face(pixels, pw, ph, stride, QImage::Format_RGB32, [](void *bits) { std::free(bits); }, pixels);
    face.setDevicePixelRatio(ratio);
    return indexedFace(face);
}

QImage renderKeyFace(int w, int h, const QString &text, const QColor &faceColour, const QColor &textColour,
                     const KeyLegends *legends, qreal ratio)
{
    KeyFaceKit kit;
    return renderKeyFace(w, h, text, faceColour, textColour, legends, ratio, kit);
}

QImage indexedFace(const QImage &face)
{
    if (face.format() != QImage::Format_RGB32)
        return face;
    QImage indexed(face.size(), QImage::Format_Indexed8);
    if (indexed.isNull())
        return face;
    // A face has its cap, its face colour, the text and their blended edges:
    // a few dozen colours. Neighbouring pixels mostly share theirs.
    QList<QRgb> colours;
    QHash<QRgb, uchar> indexOf;
    QRgb last = 0;
    uchar lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < face.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(face.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < face.width(); ++x) {
            const QRgb colour = in[x] | 0xff000000u;
            if (!haveLast || colour != last) {
                auto it = indexOf.constFind(colour);
                if (it == indexOf.constEnd()) {
                    if (colours.size() == 256)
                        return face; // more than a colour table holds: kept as it is
                    it = indexOf.insert(colour, static_cast<uchar>(colours.size()));
                    colours.append(colour);
                }
                last = colour;
                lastIndex = *it;
                haveLast = true;
            }
            out[x] = lastIndex;
        }
    }
    indexed.setColorTable(colours);
    indexed.setDevicePixelRatio(face.devicePixelRatio());
    return indexed;
}

} // namespace morva
