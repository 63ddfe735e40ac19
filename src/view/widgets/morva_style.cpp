#include "morva_style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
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

QIcon MorvaStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        const QPalette palette = widget ? widget->palette() : QApplication::palette();
        return QIcon(toolbarExtensionArrow(icon == SP_ToolBarHorizontalExtensionButton,
                                           palette.color(QPalette::ButtonText)));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace morva
