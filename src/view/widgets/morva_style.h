#pragma once
// The application's style, except for the toolbar's overflow arrows. Qt's own
// arrows are PNG files, and reading any image file loads every image-format
// plugin (and the JPEG library) into the editor at start-up, only to draw a
// button that shows when the window is narrower than the toolbar.
#include <QProxyStyle>

namespace morva {

class MorvaStyle : public QProxyStyle {
public:
    // Wraps the style of that name (the one the desktop, QT_STYLE_OVERRIDE or
    // -style chose); the desktop's when empty or unknown.
    explicit MorvaStyle(const QString &baseStyle = QString()) : QProxyStyle(baseStyle) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// A double arrow, pointing right for a horizontal toolbar, down for a
// vertical one, drawn in the palette's text colour.
QPixmap toolbarExtensionArrow(bool horizontal, const QColor &colour);

} // namespace morva
