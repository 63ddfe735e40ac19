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

void CItemW::drawInto(QPainter &backBuffer, const KeyFaceColours &colours, const KeyLegends *legends,
                     KeyFaceKit &kit)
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
        image = m_pressed ? renderKeyFace(m_rect.width(), m_rect.height(), label, colours.pressed, Qt::black, shown, ratio, kit)
                          : renderKeyFace(m_rect.width(), m_rect.height(), label, colours.face,
                                          colours.whiteText ? Qt::white : Qt::black, shown, ratio, kit);
        ++m_facesBuilt;
    }
    if (image.isNull())
        return;
    backBuffer.drawImage(m_rect.topLeft(), image);
    ++m_drawCount;
}

} // namespace morva
