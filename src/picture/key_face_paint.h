#pragma once
// One key cap, painted onto any painter at any size: the faces the editor
// shows and every picture of the keyboard made from them are this drawing.
// It paints vectors and text only (no image of its own), so a PDF or SVG
// painter keeps every legend as text.
#include "picture/key_label_fit.h"
#include "picture/key_legends.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace morva {

// What a cap shows.
struct KeyFaceContent {
    // The centre text: a character drawn as large as the legends leave room
    // for, or words (a key's name, a label) shrunk, then wrapped at a blank.
    QString text;
    // The text is a character the key types (drawn large), not words.
    bool character = false;
    // The character is one the key's column takes from another column, as
    // the X server fills an empty column: drawn fainter.
    bool inherited = false;
    // The legends of the four keysym columns in the corners: 1 bottom left,
    // 2 top left, 3 bottom right, 4 top right; an empty one draws nothing.
    // Dead keys are their accent on a dotted circle (keyLegends).
    KeyLegends legends;

    bool operator==(const KeyFaceContent &) const = default;
};

// How it is drawn.
struct KeyFaceStyle {
    QColor face;             // the inner face: a key at rest or pressed
    QColor text = Qt::black; // text colour
    // Painter units per pixel of the layout: 1 draws a cap of the layout's
    // size in pixels, 2 one twice as large with text twice as large.
    qreal scale = 1.0;
    // No text smaller than this pixel size of the painter (0: as the
    // scale gives): a picture shrunk onto a page keeps its legends
    // readable there.
    int smallestText = 0;
};

// The grey around a cap's rounded corners, as the keyboard view shows it.
inline QColor capSurround() { return QColor(192, 192, 192); }

// One text of a cap as it is drawn: from its baseline's start (origin), or
// centred at the top of box where box is set (a line of words), within its
// clip. ink is where its glyphs' pixels go. A dead key is its dotted circle
// (text, drawn faint) and its accent, drawn in bold from accentOrigin.
struct PlacedText {
    QString text;
    int pixelSize = 0;
    QPointF origin;
    QRectF box;
    QRectF clip;
    QRectF ink;
    int role = 0; // 0 the centre text, 1 to 4 the legend of that column
    QString accent;
    QPointF accentOrigin;
    int accentPixelSize = 0;
};

struct KeyFaceLayout {
    QRectF faceClip; // nothing is drawn outside the face
    std::vector<PlacedText> texts;
};

// Where each text of the cap in rect goes, in the painter's coordinates:
// the legends at the largest size that fits their line, each line's
// baseline where its tallest accent and deepest mark stay on the face; a
// character centred, as large as the legends leave room for; words shrunk
// and wrapped to fit, clear of the legends.
KeyFaceLayout layoutKeyFace(const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style,
                            LabelFonts &fonts);

// Paints the texts of a layout (paintKeyText is this on layoutKeyFace);
// inherited: the centre text is drawn fainter.
void paintKeyFaceLayout(QPainter &painter, const KeyFaceLayout &layout, const KeyFaceStyle &style, bool inherited,
                        LabelFonts &fonts);

// The whole cap inside rect (the outline's rectangle at the scale): its rim,
// its face and its text. The painter's state is as it was afterwards.
void paintKeyFace(QPainter &painter, const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style);
// The same with fonts shared by many caps.
void paintKeyFace(QPainter &painter, const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style,
                  LabelFonts &fonts);

// Its two layers, for a cache of blank caps: paintKeyFace is paintKeyCap,
// then paintKeyText.
void paintKeyCap(QPainter &painter, const QRectF &rect, const KeyFaceStyle &style);
void paintKeyText(QPainter &painter, const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style,
                  LabelFonts &fonts);

} // namespace morva
