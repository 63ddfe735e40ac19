#pragma once
// A picture of the whole keyboard, to print, to pin beside the screen, to put
// in a README: a title (the keyboard's name and description, the file's name
// and date) with a key to the caps' four columns beside it, the keyboard
// drawn cap by cap by the drawing mapping mode shows (paintKeyFace, on the
// grey tray of its corners), and the cheat sheet (cheat_sheet.h). One tall
// picture for SVG and PNG, the cheat sheet below the keyboard; or pages for
// a printer and PDF, the keyboard on the first, fitted to the page's width,
// the cheat sheet on the next. Lengths are picture units: the layout's
// pixels at 100 %, which the editor shows at 96 to the inch.
#include "picture/cheat_sheet.h"
#include "picture/key_face_paint.h"
#include "picture/key_legends.h"

#include <QColor>
#include <QDate>
#include <QPageRanges>
#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace morva {

struct Keyboard;
class StringTable;

// The words of the picture, in the interface's language.
struct PictureWords {
    const StringTable *strings = nullptr;
    CapWords capWords;
    QString fileLine; // the file's name and date (pictureFileLine)
};

struct PictureOptions {
    bool cheatSheet = true;
    // The caps' faces; light enough to print.
    QColor face = QColor(224, 224, 224);
    // The locale whose compose table gives what the dead keys make.
    std::string locale;
};

// "de.kbf, 12 May 2024": the line that names the file in the picture, the
// date as the interface's language writes it.
QString pictureFileLine(const StringTable *strings, const QString &fileName, const QDate &date);

// No text of a printed page is smaller than this, in points.
inline constexpr qreal kSmallestPrintedPoints = 6.0;

class KeyboardPicture {
public:
    KeyboardPicture(const Keyboard &keyboard, const PictureWords &words, const PictureOptions &options);
    ~KeyboardPicture();
    KeyboardPicture(const KeyboardPicture &) = delete;
    KeyboardPicture &operator=(const KeyboardPicture &) = delete;

    const QString &name() const { return m_name; }
    const QString &description() const { return m_description; }
    // The bundle its words come from (none in a test without one).
    const StringTable *strings() const { return m_strings; }

    // The tall picture: its size, the tray the caps sit on and each cap's
    // place (an empty rectangle for a key without one), in picture units.
    QSize canvasSize() const;
    QRect trayRect() const;
    QRect capRect(int scanCode) const;
    // Paints it with the painter's origin at its top left corner.
    void paintCanvas(QPainter &painter) const;

    // The pages of a printer or PDF: as many as the cheat sheet needs after
    // the keyboard's page. Paints those of the ranges (counted from 1; all
    // for none), each after the first on a new page of the device.
    int pageCount(const QPagedPaintDevice &device) const;
    void paintPages(QPainter &painter, QPagedPaintDevice &device, const QPageRanges &ranges = QPageRanges()) const;

private:
    struct Cap {
        int scanCode;
        QRect rect; // relative to the tray's inner top left corner
        KeyFaceContent content;
    };
    struct Line;
    struct Column;
    // The cheat sheet in columns across width, pages of at most height
    // (none: one page as short as it can be).
    std::vector<std::vector<Column>> sheetPages(qreal width, qreal height) const;
    qreal headerHeight() const;
    int contentWidth() const;
    void paintHeader(QPainter &painter, QPointF at, qreal width) const;
    void paintColumnKey(QPainter &painter, QPointF topRight) const;
    void paintTray(QPainter &painter, QPoint at, int smallestText) const;
    void paintSheet(QPainter &painter, QPointF at, const std::vector<Column> &columns) const;
    qreal pageScale(const QPagedPaintDevice &device) const;

    const StringTable *m_strings;
    QString m_name, m_description, m_fileLine;
    std::array<QString, 4> m_columnWords;
    QSize m_keyboardSize;
    std::vector<Cap> m_caps;
    std::vector<CheatSheetSection> m_sheet;
    QColor m_face;
    std::unique_ptr<LabelFonts> m_fonts;
};

} // namespace morva
