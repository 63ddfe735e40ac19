#include "key_item.h"

#include <QPainter>

namespace morva {

QString CItemW::text() const
{
    return QString::fromLocal8Bit(m_keyLabel.empty() ? m_keyName : m_keyLabel);
}

void CItemW::setLabel(const std::string &label)
{
    if (label == m_keyLabel)
        return;
    m_keyLabel = label;
    m_normalFace = m_pressedFace = QImage();
}

void CItemW::setRect(const QRect &rect, qreal scale)
{
    if (rect.size() != m_rect.size() || scale != m_scale)
        m_normalFace = m_pressedFace = QImage();
    m_rect = rect;
    m_scale = scale;
}

void CItemW::drawInto(QPainter &backBuffer, const KeyFaceColours &colours, const KeyFaceContent &content,
                     KeyFaceKit &kit)
{
    // A binding or a view option changed, or the window moved to a screen
    // of another scale: new faces.
    const qreal ratio = backBuffer.device() ? backBuffer.device()->devicePixelRatioF() : 1.0;
    if (content != m_content || ratio != m_faceRatio) {
        m_content = content;
        m_faceRatio = ratio;
        m_normalFace = m_pressedFace = QImage();
    }
    // Each face is rendered the first time it is shown, and only then.
    QImage &image = m_pressed ? m_pressedFace : m_normalFace;
    if (image.isNull() && m_rect.width() > 0 && m_rect.height() > 0) {
        KeyFaceStyle style;
        style.face = m_pressed ? colours.pressed : colours.face;
        style.text = colours.whiteText && !m_pressed ? Qt::white : Qt::black;
        style.scale = m_scale;
        image = renderKeyFace(m_rect.width(), m_rect.height(), m_content, style, ratio, kit);
        ++m_facesBuilt;
    }
    if (image.isNull())
        return;
    backBuffer.drawImage(m_rect.topLeft(), image);
    ++m_drawCount;
}

} // namespace morva
