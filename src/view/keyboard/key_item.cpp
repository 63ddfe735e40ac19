#include "key_item.h"

#include "view/keyboard/key_label_fit.h"
#include "view/widgets/fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QtMath>

#include <cstdlib>

namespace morva {

QString CItemW::text() const
{
    return QString::fromLocal8Bit(m_keyLabel.empty() ? m_keyName : m_keyLabel);
}

namespace {
constexpr int kLegendPixelSize = 8;

void drawLegends(QPainter &p, int w, int h, const KeyLegends &legends)
{
    const QFont font = pictureFont(kLegendPixelSize);
    p.setFont(font);
    const int lineHeight = QFontMetrics(font).height();
    const QRect top(5, 3, w - 10, lineHeight), bottom(5, h - 4 - lineHeight, w - 10, lineHeight);
    p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, legends[0]);
    p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, legends[1]);
    p.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter, legends[2]);
    p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, legends[3]);
}
} // namespace

QImage renderKeyFace(int w, int h, const QString &text, const QColor &faceColour, const QColor &textColour,
                     const KeyLegends *legends, qreal ratio)
{
    if (w <= 0 || h <= 0 || ratio <= 0)
        return QImage();
    // The face is painted through a canvas over pixels of its own; the canvas
    // (and the paint engine it keeps) goes when painting is done, the pixels
    // stay with the face without being copied. It has the screen's device
    // pixels (w x h in device-independent ones), so text and rims are sharp
    // at any scale.
    const int pw = qCeil(w * ratio), ph = qCeil(h * ratio);
    const qsizetype stride = qsizetype(pw) * 4;
    auto *pixels = static_cast<uchar *>(std::malloc(size_t(stride) * size_t(ph)));
    if (!pixels)
        return QImage();
    {
        QImage canvas(pixels, pw, ph, stride, QImage::Format_RGB32);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(QColor(192, 192, 192));
        QPainter p(&canvas);
        // Outer cap: black outline, white fill; corners w/6 by h/6.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), (w / 6) / 2.0, (h / 6) / 2.0);
        // Inner face: grey outline; corners w/3 by h/3.
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.setBrush(faceColour);
        p.drawRoundedRect(QRectF(2, 2, w - 5, h - 5), (w / 3) / 2.0, (h / 3) / 2.0);
        // The label shrinks, then wraps at a blank, before it is cut.
        const FittedLabel label = fitLabel(text, w - 8, h - 6);
        p.setFont(label.font);
        p.setPen(textColour);
        const int lineHeight = QFontMetrics(label.font).height();
        p.setClipRect(QRect(3, 3, w - 6, h - 6));
        int top = h / 2 - lineHeight * static_cast<int>(label.lines.size()) / 2;
        for (const QString &line : label.lines) {
            p.drawText(QRect(0, top, w, lineHeight), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, line);
            top += lineHeight;
        }
        if (legends)
            drawLegends(p, w, h, *legends);
    }
    QImage face(pixels, pw, ph, stride, QImage::Format_RGB32, [](void *bits) { std::free(bits); }, pixels);
    face.setDevicePixelRatio(ratio);
    return indexedFace(face);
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

void CItemW::setLabel(const std::string &label)
{
    if (label == m_keyLabel)
        return;
    m_keyLabel = label;
    m_normalFace = m_pressedFace = QImage();
}

void CItemW::drawInto(QPainter &backBuffer, const KeyFaceColours &colours, const KeyLegends *legends)
{
    // A binding changed, legends were switched on or off, or the window
    // moved to a screen of another scale: new faces.
    const qreal ratio = backBuffer.device() ? backBuffer.device()->devicePixelRatioF() : 1.0;
    if ((legends != nullptr) != m_showsLegends || (legends && *legends != m_legends) || ratio != m_faceRatio) {
        m_showsLegends = legends != nullptr;
        m_legends = legends ? *legends : KeyLegends();
        m_faceRatio = ratio;
        m_normalFace = m_pressedFace = QImage();
    }
    // Each face is rendered the first time it is shown, and only then.
    QImage &image = m_pressed ? m_pressedFace : m_normalFace;
    if (image.isNull() && m_rect.width() > 0 && m_rect.height() > 0) {
        const KeyLegends *shown = m_showsLegends ? &m_legends : nullptr;
        // Beside legends, a label that only repeats one of them is left out.
        const QString label = shown ? labelBesideLegends(text(), m_legends) : text();
        image = m_pressed ? renderKeyFace(m_rect.width(), m_rect.height(), label, colours.pressed, Qt::black, shown, ratio)
                          : renderKeyFace(m_rect.width(), m_rect.height(), label, colours.face,
                                          colours.whiteText ? Qt::white : Qt::black, shown, ratio);
        ++m_facesBuilt;
    }
    if (image.isNull())
        return;
    backBuffer.drawImage(m_rect.topLeft(), image);
    ++m_drawCount;
}

} // namespace morva
