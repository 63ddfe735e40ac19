#include "outline_painter.h"

#include "picture/picture_fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace morva {

void drawGrid(QPainter &painter, int width, int height, int gx, int gy)
{
    // A zero step would divide by zero below.
    if (gx <= 0 || gy <= 0)
        return;
    QPen pen(QColor(0, 0, 85), 0, Qt::CustomDashLine);
    pen.setDashPattern({1, 1}); // every other pixel
    painter.save();
    painter.setPen(pen);
    const unsigned rows = static_cast<unsigned>(height) / static_cast<unsigned>(gy);
    const unsigned columns = static_cast<unsigned>(width) / static_cast<unsigned>(gx);
    // Counting from 0 through the quotient includes the line at the origin: height 100 with gy 30
    // gives rows 3, so lines at 0, 30, 60 and 90.
    for (unsigned i = 0; i <= rows; ++i)
        painter.drawLine(0, static_cast<int>(i) * gy, width, static_cast<int>(i) * gy);
    for (unsigned i = 0; i <= columns; ++i)
        painter.drawLine(static_cast<int>(i) * gx, 0, static_cast<int>(i) * gx, height);
    painter.restore();
}

void drawOutline(QPainter &painter, const CRectTr &outline, bool selected)
{
    painter.save();
    const Rect n = outline.m_rect.normalized();
    const QRect box(n.left, n.top, n.width(), n.height());
    // Selection wins over the caption colour.
    QColor fill = selected ? QColor(255, 0, 255)
                  : !outline.m_caption.empty() ? QColor(0, 255, 255)
                                               : QColor(192, 192, 192);
    painter.fillRect(box, fill);
    const QFont font = pictureFont(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int fontHeight = QFontMetrics(font).height();
    // TextDontClip lets a long caption run past its rectangle, so this clip holds it inside the
    // box.
    painter.setClipRect(box);
    painter.drawText(QRect(box.left(), box.top() + box.height() / 2 - fontHeight / 2, box.width(), fontHeight),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, QString::fromLocal8Bit(outline.m_caption));
    painter.setClipping(false);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a thin pen reaches one pixel beyond the width and height, hence the shrink.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace morva
