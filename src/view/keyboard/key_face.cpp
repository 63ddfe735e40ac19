#include "key_face.h"

#include <QHash>
#include <QList>
#include <QPainter>
#include <QtMath>

#include <cstdlib>
#include <cstring>

namespace morva {

const QImage &KeyFaceKit::blankCap(int w, int h, qreal ratio, const QColor &face, qreal scale)
{
    const auto key = std::make_tuple(w, h, ratio, face.rgba(), scale);
    if (auto it = m_blankCaps.find(key); it != m_blankCaps.end())
        return it->second;
    QImage cap(qCeil(w * ratio), qCeil(h * ratio), QImage::Format_RGB32);
    if (!cap.isNull()) {
        cap.setDevicePixelRatio(ratio);
        cap.fill(capSurround());
        QPainter p(&cap);
        KeyFaceStyle style;
        style.face = face;
        style.scale = scale;
        paintKeyCap(p, QRectF(0, 0, w, h), style);
    }
    return m_blankCaps.emplace(key, std::move(cap)).first->second;
}

QImage renderKeyFace(int w, int h, const QString &text, const QColor &faceColour, const QColor &textColour,
                     const KeyLegends *legends, qreal ratio, KeyFaceKit &kit)
{
    KeyFaceContent content;
    content.text = text;
    if (legends)
        content.legends = *legends;
    KeyFaceStyle style;
    style.face = faceColour;
    style.text = textColour;
    return renderKeyFace(w, h, content, style, ratio, kit);
}

QImage renderKeyFace(int w, int h, const KeyFaceContent &content, const KeyFaceStyle &style, qreal ratio,
                     KeyFaceKit &kit)
{
    if (w <= 0 || h <= 0 || ratio <= 0)
        return QImage();
    const QImage &blank = kit.blankCap(w, h, ratio, style.face, style.scale);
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
        paintKeyText(p, QRectF(0, 0, w, h), content, style, kit.fonts());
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
