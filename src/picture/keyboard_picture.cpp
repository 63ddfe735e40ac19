/*
 * Lays out and paints a picture of a keyboard: a header with a small key to the four columns, a
 * tray of caps and an optional cheat sheet, on one tall canvas or on the pages of a paged device.
 * The constructor gathers what is needed from the document; the const paint methods then read it
 * and share one font cache, which fills as they draw. Measuring and painting use the same helpers,
 * so canvasSize matches paintCanvas, and pageCount matches paintPages, only while both sides give
 * sheetPages the same width and height.
 */
#include "keyboard_picture.h"

#include "document/keyboard.h"
#include "picture/key_cap_content.h"
#include "picture/key_label_fit.h"
#include "picture/picture_texts.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace morva {

namespace {
// Picture units: the layout's pixels at 100 %.
constexpr int kMargin = 16;  // around the tall picture
constexpr int kTrayPad = 8;  // the tray around the caps
constexpr int kGap = 12;     // between the title, the keyboard and the cheat sheet
constexpr int kNamePixels = 20, kDescriptionPixels = 13, kFilePixels = 11;
// The key to the columns: a cap this much larger than the layout's, and
// the words beside it.
constexpr qreal kKeyCapScale = 1.4;
// The cap is as tall as the four word lines beside it: 4 * 14 = 56, which is also 40 layout pixels
// at 1.4.
constexpr int kKeyCapSize = 56, kKeyWordPixels = 11, kKeyLineHeight = 14;
// The cheat sheet: columns at least this wide, titles and entries, and
// the cells of a dead key's table, several to a line.
constexpr int kSheetColumn = 240, kSheetGap = 16;
constexpr int kTitlePixels = 13, kTitleHeight = 26;
constexpr int kEntryPixels = 11, kResultPixels = 15, kEntryHeight = 18;
constexpr int kDeadCell = 60;

const QColor kTextGrey(70, 70, 70);

// The cap's place as the keyboard view rounds it at a scale: both edges
// rounded, so neighbours keep touching.
QRect capPlace(const Rect &outline, const Rect &bounds)
{
    const Rect r = outline.normalized();
    // QRect's second corner is inclusive, hence the point taken off: edges 10 and 50 give pixels
    // 10 to 49, width 40, and a neighbour starting at 50 touches without overlapping.
    return QRect(QPoint(r.left - bounds.left, r.top - bounds.top), QPoint(r.right - bounds.left, r.bottom - bounds.top) - QPoint(1, 1));
}

QString trimmedLocal(const std::string &text) { return QString::fromLocal8Bit(text).trimmed(); }
} // namespace

// Without a string table the date is written in English; when the table yields no sentence, the
// name and the date are joined with a comma.
QString pictureFileLine(const StringTable *strings, const QString &fileName, const QDate &date)
{
    const QString language = strings ? QString::fromStdString(strings->text(sid::BundleLocale)) : QString("en");
    const QString day = QLocale(language).toString(date, QLocale::LongFormat);
    const QString line = pictureText(strings, sid::PictureFileLine, {fileName, day});
    return line.isEmpty() ? fileName + ", " + day : line;
}

// A line of the cheat sheet: a section's title, or entries of it.
struct KeyboardPicture::Line {
    // Index into m_sheet. first and count select a run of that section's entries; both stay 0 for
    // a title.
    size_t section = 0;
    bool title = false;
    size_t first = 0, count = 0;
    qreal height = 0;
};

// x is measured from the sheet's left edge, so paintSheet can put the same columns anywhere.
struct KeyboardPicture::Column {
    qreal x = 0;
    qreal width = 0;
    std::vector<Line> lines;
};

KeyboardPicture::KeyboardPicture(const Keyboard &keyboard, const PictureWords &words, const PictureOptions &options)
    : m_strings(words.strings), m_name(trimmedLocal(keyboard.settings.name)), m_description(trimmedLocal(keyboard.settings.description)),
      m_fileLine(words.fileLine), m_face(options.face), m_fonts(std::make_unique<LabelFonts>())
{
    // The ids of the four words must be consecutive, as each is reached by adding the column's
    // index to the first.
    for (int c = 0; c < 4; ++c)
        m_columnWords[static_cast<size_t>(c)] = pictureText(words.strings, sid::PictureColumn1 + c);
    const Rect &bounds = keyboard.bounds;
    m_keyboardSize = QSize(bounds.width(), bounds.height());
    // The caps of mapping mode: every key with an outline of its own, as
    // the caps show it at the plain layer with its legends.
    const auto outlines = keyboard.outlinesByKeyIndex();
    for (const CKeyW &key : keyboard.keys) {
        auto found = outlines.find(key.m_keyIndex);
        if (found == outlines.end())
            continue;
        // Places are stored relative to the keyboard's top left corner; capRect and paintTray add
        // the tray's position and padding.
        m_caps.push_back({key.m_scanCode, capPlace(found->second->m_rect, bounds), keyFaceContent(key, CapOptions(), words.capWords)});
    }
    // Without the option m_sheet stays empty, sheetPages returns no pages, and the picture ends
    // below the tray.
    if (options.cheatSheet)
        m_sheet = cheatSheetOf(keyboard, words.strings, words.capWords, options.locale);
}

// Deleting m_fonts needs LabelFonts to be a complete type, which it is here.
KeyboardPicture::~KeyboardPicture() = default;

int KeyboardPicture::contentWidth() const { return m_keyboardSize.width() + 2 * kTrayPad; }

qreal KeyboardPicture::headerHeight() const
{
    // The factors are the line heights paintHeader advances by, so change them together. With a
    // description this is 26 + 18.2 + 15.4 = 59.6; without one it is 41.4, and the 56 of the
    // column key decides.
    const qreal text = kNamePixels * 1.3 + (m_description.isEmpty() ? 0 : kDescriptionPixels * 1.4) + kFilePixels * 1.4;
    return std::max(text, qreal(std::max(kKeyCapSize, 4 * kKeyLineHeight)));
}

QRect KeyboardPicture::trayRect() const
{
    // Rounded up so that the tray starts on a whole unit: a header of 59.6 gives 16 + 60 + 12 =
    // 88.
    const int top = kMargin + static_cast<int>(std::ceil(headerHeight())) + kGap;
    return QRect(kMargin, top, contentWidth(), m_keyboardSize.height() + 2 * kTrayPad);
}

// In the canvas's coordinates, as paintCanvas draws it. An unknown scan code gives a null
// rectangle; of several caps with one code the first is taken.
QRect KeyboardPicture::capRect(int scanCode) const
{
    const QPoint inner = trayRect().topLeft() + QPoint(kTrayPad, kTrayPad);
    for (const Cap &cap : m_caps)
        if (cap.scanCode == scanCode)
            return cap.rect.translated(inner);
    return QRect();
}

// Breaks the cheat sheet into lines and flows them into columns and pages. A positive height
// limits each page; 0 asks for a single page with columns as short as will do.
std::vector<std::vector<KeyboardPicture::Column>> KeyboardPicture::sheetPages(qreal width, qreal height) const
{
    // Adding one gap to the width lets each column count with its own gap. A width of 1000 gives
    // 1016 / 256, so 3 columns of (1000 - 32) / 3 = 322.7, each with room for 5 dead key cells;
    // there is at least one of both, however narrow the width.
    const int count = std::max(1, static_cast<int>((width + kSheetGap) / (kSheetColumn + kSheetGap)));
    const qreal columnWidth = (width - (count - 1) * kSheetGap) / count;
    const size_t cells = static_cast<size_t>(std::max(1, static_cast<int>(columnWidth / kDeadCell)));
    std::vector<Line> lines;
    for (size_t s = 0; s < m_sheet.size(); ++s) {
        lines.push_back({s, true, 0, 0, kTitleHeight});
        // Only dead keys share a line: with 5 cells, 12 entries make lines of 5, 5 and 2.
        const size_t perLine = m_sheet[s].kind == CheatSheetSection::Kind::DeadKey ? cells : 1;
        for (size_t first = 0; first < m_sheet[s].entries.size(); first += perLine)
            lines.push_back({s, false, first, std::min(perLine, m_sheet[s].entries.size() - first), kEntryHeight});
    }
    // Fills columns from the top down to limit, then left to right, then page by page.
    auto flow = [&](qreal limit) {
        std::vector<std::vector<Column>> pages(1);
        Column column;
        qreal y = 0;
        auto close = [&] {
            // The columns already on the page give the new one its index, so x must be set before
            // the push.
            column.x = static_cast<qreal>(pages.back().size()) * (columnWidth + kSheetGap);
            column.width = columnWidth;
            pages.back().push_back(std::move(column));
            column = Column();
            y = 0;
            // The next page is opened as soon as this one is full, which can leave an empty page
            // at the end; it is removed below.
            if (static_cast<int>(pages.back().size()) == count)
                pages.emplace_back();
        };
        for (size_t i = 0; i < lines.size(); ++i) {
            // A title stays with its first entries.
            const qreal need = lines[i].height + (lines[i].title && i + 1 < lines.size() ? lines[i + 1].height : 0);
            // The check on y puts at least one line in each column, so a line taller than limit is
            // still placed and no empty column is made.
            if (y > 0 && y + need > limit)
                close();
            column.lines.push_back(lines[i]);
            y += lines[i].height;
        }
        if (!column.lines.empty())
            close();
        if (pages.back().empty())
            pages.pop_back();
        return pages;
    };
    if (lines.empty())
        return {};
    if (height > 0)
        return flow(height);
    // One page: the shortest columns that hold everything.
    qreal total = 0;
    for (const Line &line : lines)
        total += line.height;
    // Shorter columns than total / count could not hold everything, so the search starts there and
    // grows by one entry line until a single page is enough. A title with 10 entries is 26 + 180 =
    // 206 high; in 3 columns it starts at 69, which holds 2 + 3 + 3 entries, and ends at 87 with 3
    // + 4 + 3.
    for (qreal limit = std::max<qreal>(kTitleHeight + kEntryHeight, std::ceil(total / count));; limit += kEntryHeight) {
        auto pages = flow(limit);
        if (pages.size() <= 1)
            return pages;
    }
}

QSize KeyboardPicture::canvasSize() const
{
    const QRect tray = trayRect();
    // QRect's bottom is the last row inside it, so one is added to get the edge below the tray.
    qreal height = tray.bottom() + 1 + kMargin;
    const auto pages = sheetPages(tray.width(), 0);
    if (!pages.empty()) {
        qreal tallest = 0;
        for (const Column &column : pages.front()) {
            qreal h = 0;
            for (const Line &line : column.lines)
                h += line.height;
            tallest = std::max(tallest, h);
        }
        height += kGap + tallest;
    }
    return QSize(tray.width() + 2 * kMargin, static_cast<int>(std::ceil(height)));
}

void KeyboardPicture::paintHeader(QPainter &p, QPointF at, qreal width) const
{
    LabelFonts &fonts = *m_fonts;
    // The cap, a gap of 8, four digit widths' worth of room and the widest word; paintColumnKey
    // starts its words three font sizes after the gap, so this has to stay at least as wide as
    // what it draws.
    const qreal keyWidth = kKeyCapSize + 8 + 4 * kKeyWordPixels + [&] {
        qreal widest = 0;
        for (const QString &word : m_columnWords)
            widest = std::max(widest, fonts.exactMetrics(kKeyWordPixels).horizontalAdvance(word));
        return widest;
    }();
    // Texts are elided to the space left of the column key, but are given at least half the width:
    // at 300 with a key of 168, 150 instead of 120.
    const qreal room = std::max<qreal>(width - keyWidth - kGap, width / 2);
    qreal y = at.y();
    auto line = [&](const QString &text, int pixels, bool bold, const QColor &colour, qreal height) {
        // An empty text takes no height either, so the lines after it move up.
        if (text.isEmpty())
            return;
        const QFont &font = bold ? fonts.boldFont(pixels) : fonts.font(pixels);
        const QFontMetricsF metrics(font);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QPointF(at.x(), y + metrics.ascent()), metrics.elidedText(text, Qt::ElideRight, room));
        y += height;
    };
    line(m_name, kNamePixels, true, Qt::black, kNamePixels * 1.3);
    line(m_description, kDescriptionPixels, false, kTextGrey, kDescriptionPixels * 1.4);
    line(m_fileLine, kFilePixels, false, kTextGrey, kFilePixels * 1.4);
    paintColumnKey(p, QPointF(at.x() + width - keyWidth, at.y()));
}

// A cap that shows which corner is which column, and the columns' words.
void KeyboardPicture::paintColumnKey(QPainter &p, QPointF topLeft) const
{
    LabelFonts &fonts = *m_fonts;
    KeyFaceContent sample;
    sample.text = "1";
    sample.character = true;
    // The first legend is left empty because the large centre character already stands for column
    // 1.
    sample.legends = {QString(), "2", "3", "4"};
    KeyFaceStyle style;
    style.face = m_face;
    style.scale = kKeyCapScale;
    const QRectF cap(topLeft, QSizeF(kKeyCapSize, kKeyCapSize));
    p.fillRect(cap, capSurround());
    paintKeyFace(p, cap, sample, style, fonts);
    const QFontMetricsF &metrics = fonts.exactMetrics(kKeyWordPixels);
    const qreal x = cap.right() + 8;
    for (int c = 0; c < 4; ++c) {
        const qreal baseline = topLeft.y() + c * kKeyLineHeight + metrics.ascent();
        p.setPen(Qt::black);
        p.setFont(fonts.boldFont(kKeyWordPixels));
        p.drawText(QPointF(x, baseline), QString::number(c + 1));
        p.setFont(fonts.font(kKeyWordPixels));
        p.drawText(QPointF(x + 3 * kKeyWordPixels, baseline), m_columnWords[static_cast<size_t>(c)]);
    }
}

// Offsets the caps from at just as capRect does from trayRect; the two must agree for capRect to
// match the drawn caps. smallestText is in the painter's units, 0 for no minimum.
void KeyboardPicture::paintTray(QPainter &p, QPoint at, int smallestText) const
{
    p.fillRect(QRect(at, QSize(contentWidth(), m_keyboardSize.height() + 2 * kTrayPad)), capSurround());
    const QPoint inner = at + QPoint(kTrayPad, kTrayPad);
    KeyFaceStyle style;
    style.face = m_face;
    style.smallestText = smallestText;
    for (const Cap &cap : m_caps) {
        const QRect rect = cap.rect.translated(inner);
        // An outline without area has nothing to paint.
        if (rect.width() <= 0 || rect.height() <= 0)
            continue;
        // Each cap within its own place, as the view copies its faces: a
        // rim's line is as wide as a pixel of the layout, which is more
        // than one pixel of a finer device.
        const QRectF place(rect.topLeft(), QSizeF(rect.width(), rect.height()));
        p.save();
        p.setClipRect(place);
        paintKeyFace(p, place, cap.content, style, *m_fonts);
        p.restore();
    }
}

void KeyboardPicture::paintSheet(QPainter &p, QPointF at, const std::vector<Column> &columns) const
{
    LabelFonts &fonts = *m_fonts;
    const QFontMetricsF &entry = fonts.exactMetrics(kEntryPixels);
    const QFontMetricsF &result = fonts.exactMetrics(kResultPixels);
    const QFontMetricsF title(fonts.boldFont(kTitlePixels));
    for (const Column &column : columns) {
        qreal y = at.y();
        const qreal x = at.x() + column.x;
        for (const Line &line : column.lines) {
            const CheatSheetSection &section = m_sheet[line.section];
            // Set again for each line, since a title leaves the grey pen of its rule behind.
            p.setPen(Qt::black);
            if (line.title) {
                p.setFont(fonts.boldFont(kTitlePixels));
                // The baseline lies 8 above the line's bottom and the rule 4 below the baseline,
                // leaving 4 before the first entry.
                const qreal baseline = y + line.height - 8;
                p.drawText(QPointF(x, baseline), title.elidedText(section.title, Qt::ElideRight, column.width));
                p.setPen(QPen(QColor(160, 160, 160), 0.5));
                p.drawLine(QPointF(x, baseline + 4), QPointF(x + column.width, baseline + 4));
                y += line.height;
                continue;
            }
            // The keys on the left, what they make on the right; a dead
            // key's entries in cells across the column.
            const bool cells = section.kind == CheatSheetSection::Kind::DeadKey;
            const qreal cellWidth = cells ? kDeadCell : column.width;
            const bool character = section.kind != CheatSheetSection::Kind::Macros;
            const QFontMetricsF &made = character ? result : entry;
            // Centres the small font in the line; the larger results sit on the same baseline as
            // their keys.
            const qreal baseline = y + (line.height + entry.ascent() - entry.descent()) / 2;
            for (size_t i = 0; i < line.count; ++i) {
                const CheatSheetEntry &e = section.entries[line.first + i];
                const qreal left = x + static_cast<qreal>(i) * cellWidth;
                // The result is measured first and may take half the cell; the keys get the rest
                // less 6. In a cell of 60 with a result 12 wide, keys may take 42; the result then
                // starts at 42 + 4 = 46 and ends at 58. Short keys leave it at 24, so results line
                // up.
                const QString madeText = made.elidedText(e.result, Qt::ElideRight, cellWidth / 2);
                const qreal madeWidth = made.horizontalAdvance(madeText);
                const QString keys = entry.elidedText(e.keys, Qt::ElideRight, cellWidth - madeWidth - 6);
                p.setFont(fonts.font(kEntryPixels));
                p.setPen(cells ? kTextGrey : QColor(Qt::black));
                p.drawText(QPointF(left, baseline), keys);
                p.setPen(Qt::black);
                p.setFont(fonts.font(character ? kResultPixels : kEntryPixels));
                // In a cell, what it makes in a column of its own unless
                // the key's words need the room.
                const qreal madeX = cells ? left + std::max(cellWidth * 0.4, entry.horizontalAdvance(keys) + 4)
                                          : left + cellWidth - madeWidth;
                p.drawText(QPointF(madeX, baseline), madeText);
            }
            y += line.height;
        }
    }
}

void KeyboardPicture::paintCanvas(QPainter &p) const
{
    const QSize size = canvasSize();
    p.save();
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QRect tray = trayRect();
    paintHeader(p, QPointF(kMargin, kMargin), tray.width());
    paintTray(p, tray.topLeft(), 0);
    // The same arguments as in canvasSize, or the sheet would not fit the canvas; height 0 gives
    // at most one page, so front() is all of it.
    const auto pages = sheetPages(tray.width(), 0);
    if (!pages.empty())
        paintSheet(p, QPointF(kMargin, tray.bottom() + 1 + kGap), pages.front());
    p.restore();
}

// Device units per picture unit on the keyboard's page: the title and the
// keyboard fill the page's width, or its height where the page is short.
qreal KeyboardPicture::pageScale(const QPagedPaintDevice &device) const
{
    // Both directions use the horizontal resolution, so the page is measured in one unit.
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal height = headerHeight() + kGap + m_keyboardSize.height() + 2 * kTrayPad;
    return std::min(page.width() / qreal(contentWidth()), page.height() / height);
}

namespace {
// The cheat sheet's pages: its entries no smaller on paper than the
// smallest printed size, as many columns as the page's width then holds.
qreal sheetScale(qreal keyboardScale, const QPagedPaintDevice &device)
{
    // A point is 1/72 inch, so at 720 units an inch it is 10 units; dividing by the entry's pixel
    // size gives the scale at which entries reach the minimum.
    const qreal smallest = kSmallestPrintedPoints * device.logicalDpiX() / 72.0 / kEntryPixels;
    return std::max(keyboardScale, smallest);
}
} // namespace

int KeyboardPicture::pageCount(const QPagedPaintDevice &device) const
{
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // Dividing the page by the scale expresses it in picture units, which sheetPages works in: a
    // larger scale means fewer columns and more pages.
    const qreal scale = sheetScale(pageScale(device), device);
    return 1 + static_cast<int>(sheetPages(page.width() / scale, page.height() / scale).size());
}

void KeyboardPicture::paintPages(QPainter &p, QPagedPaintDevice &device, const QPageRanges &ranges) const
{
    const int pages = pageCount(device);
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal scale = pageScale(device);
    const qreal sheet = sheetScale(scale, device);
    // Has to be computed as in pageCount, because the page number less 2 indexes this list below.
    const auto sheetPageList = sheetPages(page.width() / sheet, page.height() / sheet);
    bool first = true;
    for (int n = 1; n <= pages; ++n) {
        // An empty set of ranges prints all pages.
        if (!ranges.isEmpty() && !ranges.contains(n))
            continue;
        // The device already stands on its first page, so a new one is begun only before the
        // second page printed: for the range 3 to 4, page 3 needs none.
        if (!first)
            device.newPage();
        first = false;
        // Restored after each page, so that the scales don't multiply from one page to the next.
        p.save();
        if (n == 1) {
            // The painter enlarges text by this scale, so the minimum size is divided by it: 50
            // device units at scale 5 are 10 picture units.
            p.scale(scale, scale);
            // No legend smaller on paper than the smallest printed size.
            const int smallest = static_cast<int>(std::ceil(kSmallestPrintedPoints * device.logicalDpiX() / 72.0 / scale));
            paintHeader(p, QPointF(0, 0), contentWidth());
            paintTray(p, QPoint(0, static_cast<int>(std::ceil(headerHeight())) + kGap), smallest);
        } else {
            p.scale(sheet, sheet);
            paintSheet(p, QPointF(0, 0), sheetPageList[static_cast<size_t>(n - 2)]);
        }
        p.restore();
    }
}

} // namespace morva
