/*
 * Draws four standard icons with QPainter and leaves the rest to the wrapped style. The style
 * picks direction and colour; the two drawing functions paint on a transparent image and return it
 * as a pixmap. Both work on a 16-unit grid and turn or mirror the painter, so there is one set of
 * coordinates per shape.
 */
#include "morva_style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QWidget>

namespace morva {

QPixmap toolbarExtensionArrow(bool horizontal, const QColor &colour)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Two chevrons ">>" (or "v" over "v"), drawn for the right-pointing case
    // and turned for a vertical toolbar.
    if (!horizontal) {
        // Together these send (x, y) to (16 - y, x): the tip at (7.5, 8) lands on (8, 7.5), below
        // its two ends, and so points down.
        p.translate(16, 0);
        p.rotate(90);
    }
    QPainterPath path;
    for (qreal x : {4.5, 9.5}) {
        path.moveTo(x, 4.5);
        path.lineTo(x + 3, 8);
        path.lineTo(x, 11.5);
    }
    p.drawPath(path);
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap historyArrow(bool left, int size, const QColor &colour)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 16-pixel grid, pointing left, and mirrored for the right.
    p.scale(size / 16.0, size / 16.0);
    if (!left) {
        // Sends x to 16 - x, so the tip moves from 3.5 to 12.5.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    // The pen width is in grid units and grows with the scale: 1.5 becomes 3 pixels at size 32.
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(13, 8);
    path.lineTo(3.5, 8);
    path.moveTo(7.5, 4);
    path.lineTo(3.5, 8);
    path.lineTo(7.5, 12);
    p.drawPath(path);
    p.end();
    return QPixmap::fromImage(image);
}

QIcon MorvaStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        return QIcon(toolbarExtensionArrow(icon == SP_ToolBarHorizontalExtensionButton,
                                           palette.color(QPalette::ButtonText)));
    }
    if (icon == SP_ArrowBack || icon == SP_ArrowForward) {
        // Back points against the reading direction, as the desktop's does.
        const Qt::LayoutDirection direction = option ? option->direction
                                              : widget ? widget->layoutDirection()
                                                       : QGuiApplication::layoutDirection();
        // Back is left in a left-to-right layout and right in a right-to-left one; Forward is the
        // opposite in both.
        const bool left = (icon == SP_ArrowBack) == (direction != Qt::RightToLeft);
        QIcon arrows;
        // With two sizes in the icon, a 32-pixel request needs no enlarged 16-pixel picture.
        for (int size : {16, 32})
            arrows.addPixmap(historyArrow(left, size, palette.color(QPalette::ButtonText)));
        return arrows;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace morva
