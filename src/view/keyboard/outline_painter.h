#pragma once
// Design mode's picture: the dotted grid and the outlines.
#include "document/rect_tr.h"

class QPainter;
class QRect;

namespace morva {

void drawGrid(QPainter &painter, int width, int height, int gx, int gy);
void drawOutline(QPainter &painter, const CRectTr &outline, bool selected);

} // namespace morva
