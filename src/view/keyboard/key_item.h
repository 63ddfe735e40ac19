#pragma once
// One key of mapping mode: where it sits in the view, what it shows, and its
// two faces (normal and pressed), each rendered once and afterwards copied.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include "view/keyboard/key_face.h"
#include "picture/key_legends.h"

#include <string>

class QPainter;

namespace morva {

struct KeyFaceColours {
    QColor face;     // a key at rest
    QColor pressed;  // a pressed key
    bool whiteText = false; // high contrast on a black window colour
};

class CItemW {
public:
    CItemW(int id, int keyIndex, int scanCode, std::string keyName, std::string keyLabel, const QRect &rect)
        : m_id(id), m_keyIndex(keyIndex), m_scanCode(scanCode), m_keyName(std::move(keyName)),
          m_keyLabel(std::move(keyLabel)), m_rect(rect) {}

    // The label, or the key name when the label is empty: the desktop's
    // name for the key.
    QString text() const;
    // Copies the face for the current state to the item's place; renders
    // that face the first time it is needed, and again when what it shows
    // differs from what its faces show. Faces rendered in one paint share
    // the kit.
    void drawInto(QPainter &backBuffer, const KeyFaceColours &colours, const KeyFaceContent &content, KeyFaceKit &kit);
    const QImage &face(bool pressed) const { return pressed ? m_pressedFace : m_normalFace; }
    // What the faces show, as the last paint drew them.
    const KeyFaceContent &content() const { return m_content; }
    // A new label: the faces are rendered anew when next shown.
    void setLabel(const std::string &label);
    // Its place in the view at the view's scale; faces of another size are
    // rendered anew when next shown.
    void setRect(const QRect &rect, qreal scale);
    qreal scale() const { return m_scale; }

    int m_id;
    int m_keyIndex;
    int m_scanCode;
    std::string m_keyName;
    std::string m_keyLabel;
    QRect m_rect;
    int m_pressed = 0;
    int m_drawCount = 0;   // copies into the back buffer, for measuring redraws
    int m_facesBuilt = 0;  // faces rendered so far (at most two)

private:
    QImage m_normalFace, m_pressedFace;
    qreal m_faceRatio = 1.0;
    qreal m_scale = 1.0;
    KeyFaceContent m_content;
};

} // namespace morva
