#pragma once
// One key cap, painted onto any painter at any size: the faces the editor
// shows and every picture of the keyboard made from them are this drawing.
// It paints vectors and text only (no image of its own), so a PDF or SVG
// painter keeps every legend as text.
#include "view/keyboard/key_label_fit.h"
#include "view/keyboard/key_legends.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace morva {

// What a cap shows.
struct KeyFaceContent {
    // The centre text: shrunk, then wrapped at a blank, to fit the cap.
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
};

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
