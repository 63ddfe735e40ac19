#pragma once
// The application's style, except for the toolbar's overflow arrows and the
// back and forward arrows of Undo and Redo. Qt's own arrows are PNG files,
// and reading any image file loads every image-format plugin (and the JPEG
// library) into the editor at start-up; the back and forward arrows are
// looked up in the desktop's icon theme first, which reads the theme's
// index of folders. Together that was a tenth of the editor's processor
// time before its first frame, for two 16-pixel arrows.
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
// An arrow pointing left (or right), size pixels square, in the colour given.
QPixmap historyArrow(bool left, int size, const QColor &colour);

} // namespace morva
