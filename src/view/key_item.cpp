#include "key_item.h"

#include "view/fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace morva {

namespace {

void paintKeyFace(QPainter &p, int w, int h, const QString &text, int fontHeight, const QColor &faceColour,
                  const QColor &textColour)
{
    p.fillRect(QRect(0, 0, w, h), QColor(192, 192, 192));
    // Outer cap: black outline, white fill; corners w/6 by h/6.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), (w / 6) / 2.0, (h / 6) / 2.0);
    // Inner face: grey outline; corners w/3 by h/3.
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.setBrush(faceColour);
    p.drawRoundedRect(QRectF(2, 2, w - 5, h - 5), (w / 3) / 2.0, (h / 3) / 2.0);
    p.setPen(textColour);
    p.setClipRect(QRect(3, 3, w - 6, h - 6));
    p.drawText(QRect(0, h / 2 - fontHeight / 2, w, fontHeight), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
    p.setClipping(false);
}

} // namespace

QString keyFaceText(const std::string &keyName, const std::string &keyLabel)
{
    return QString::fromLocal8Bit(keyLabel.empty() ? keyName : keyLabel);
}

QString CItemW::text() const { return keyFaceText(m_keyName, m_keyLabel); }

std::vector<QImage> renderKeyFaces(const std::vector<FaceOrder> &orders, const QFont &font,
                                   const QColor &faceColour, const QColor &textColour)
{
    std::vector<QImage> faces(orders.size());
    QSize largest;
    for (const FaceOrder &order : orders)
        largest = largest.expandedTo(order.size);
    if (largest.isEmpty())
        return faces;
    // Every face is painted at the top left of one scratch image and copied
    // out: one paint engine for all of them, instead of one kept alive with
    // each face.
    QImage scratch(largest, QImage::Format_RGB32);
    QPainter p(&scratch);
    p.setFont(font);
    const int fontHeight = QFontMetrics(font).height();
    for (size_t i = 0; i < orders.size(); ++i) {
        const QSize size = orders[i].size;
        if (size.isEmpty())
            continue;
        paintKeyFace(p, size.width(), size.height(), orders[i].text, fontHeight, faceColour, textColour);
        faces[i] = scratch.copy(QRect(QPoint(0, 0), size));
    }
    return faces;
}

QImage renderKeyFace(int w, int h, const QString &text, const QColor &faceColour, const QColor &textColour)
{
    return renderKeyFaces({FaceOrder{QSize(w, h), text}}, pictureFont(10), faceColour, textColour).front();
}

void CItemW::adoptFace(bool pressed, QImage image)
{
    QImage &face = pressed ? m_pressedFace : m_normalFace;
    if (image.isNull() || !face.isNull())
        return;
    face = std::move(image);
    ++m_facesBuilt;
    ++m_facesAdopted;
}

void CItemW::drawInto(QPainter &backBuffer, const KeyFaceColours &colours)
{
    // Each face is rendered the first time it is shown, and only then.
    QImage &image = m_pressed ? m_pressedFace : m_normalFace;
    if (image.isNull() && m_rect.width() > 0 && m_rect.height() > 0) {
        image = m_pressed ? renderKeyFace(m_rect.width(), m_rect.height(), text(), colours.pressed, Qt::black)
                          : renderKeyFace(m_rect.width(), m_rect.height(), text(), colours.face,
                                          colours.whiteText ? Qt::white : Qt::black);
        ++m_facesBuilt;
    }
    if (image.isNull())
        return;
    backBuffer.drawImage(m_rect.topLeft(), image);
    ++m_drawCount;
}

} // namespace morva
