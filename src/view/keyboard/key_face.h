#pragma once
// A key's face: the picture of its cap, with its label and legends, that the
// view renders once per key and state and afterwards copies.
#include <QColor>
#include <QImage>
#include <QString>

#include "picture/key_face_paint.h"
#include "picture/key_label_fit.h"
#include "picture/key_legends.h"

#include <map>
#include <tuple>

namespace morva {

// What the faces rendered in one paint share: a blank cap for each size and
// face colour, and the fonts of labels and legends with their metrics. A
// paint that renders the whole keyboard draws each size of cap once instead
// of once a key and makes each font once; the kit goes with the paint, so
// nothing of it stays in memory.
class KeyFaceKit {
public:
    // The cap without text: its rim, its face and the corners around them.
    const QImage &blankCap(int w, int h, qreal ratio, const QColor &face, qreal scale = 1.0);
    LabelFonts &fonts() { return m_fonts; }

private:
    std::map<std::tuple<int, int, qreal, QRgb, qreal>, QImage> m_blankCaps;
    LabelFonts m_fonts;
};

// Renders one face (paintKeyFace onto an image): a rounded key cap with an
// inner face, the centred text and, when given, the legends of the four
// keysym columns in the corners (1 bottom left, 2 top left, 3 bottom right,
// 4 top right), on the grey of the view around its corners.
// The face has w x h device-independent pixels at the device pixel ratio.
// The face is kept with a colour table when it has few enough colours.
QImage renderKeyFace(int w, int h, const KeyFaceContent &content, const KeyFaceStyle &style, qreal ratio,
                     KeyFaceKit &kit);
QImage renderKeyFace(int w, int h, const QString &text, const QColor &faceColour, const QColor &textColour,
                     const KeyLegends *legends, qreal ratio, KeyFaceKit &kit);
QImage renderKeyFace(int w, int h, const QString &text, const QColor &faceColour, const QColor &textColour,
                     const KeyLegends *legends = nullptr, qreal ratio = 1.0);

// An opaque face (Format_RGB32) with at most 256 colours as the same pixels
// in a colour table, a quarter of its memory; any other image as it is.
// A hundred faces are kept for the life of the window.
QImage indexedFace(const QImage &face);

} // namespace morva
