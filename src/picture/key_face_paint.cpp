#include "key_face_paint.h"

#include "keymap/keysym_names.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace morva {

namespace {
// Pixel sizes at scale 1, for a cap of one unit (40 pixels): legends large
// enough that accents and dead keys' marks show, a character as large as
// the legends around it leave room for, words as the labels always were.
constexpr int kLegendPixelSize = 12;
constexpr int kMinLegendPixelSize = 8;
constexpr int kCharacterPixelSize = 17;
// What the legends of a line must have room for above and below their
// baseline, whatever they are: accented capitals, descenders, marks.
const QString kTallest = QString::fromUtf8("ÅÉÜ◌̂");
const QString kDeepest = QString::fromUtf8("gjpqy◌̧");

constexpr char16_t kDottedCircle = 0x25CC;
// A dead key's accent is drawn in bold at this many times its circle's size.
constexpr qreal kAccentGrowth = 1.6;

// The spacing form a dead key's mark is drawn with, large beside its
// circle: it reads far better than the font's mark on the circle, which
// most fonts do not even place over it. The keyboard's own circumflex and
// tilde are drawn by their narrower modifier letters. 0 for a mark without
// a spacing form.
char32_t drawnAccent(char32_t mark)
{
    const char32_t spacing = deadKeyCharacter(deadKeysymOfCharacter(mark));
    if (spacing != 0 && spacing != mark)
        return spacing == U'^' ? 0x02C6 : spacing == U'~' ? 0x02DC : spacing;
    // Marks that name no Windows dead key, drawn by the sign nearest them.
    static const std::pair<char32_t, char32_t> kDrawn[] = {
        {0x030D, 0x02C8}, {0x030F, 0x02F5}, {0x0313, 0x1FBF}, {0x0314, 0x1FFE}, {0x0323, U'.'}, {0x0325, 0x02F3},
        {0x0326, U','},   {0x0329, 0x02CC}, {0x0330, 0x02F7}, {0x0331, 0x02CD}, {0x0332, U'_'},
    };
    for (const auto &[combining, drawn] : kDrawn)
        if (combining == mark)
            return drawn;
    return 0;
}

// The ink of a text and where it goes, from its baseline's start; a dead
// key ("◌́") as a faint circle with its accent large and bold above it (or
// below, for a cedilla).
struct Shape {
    QRectF ink;
    qreal advance = 0;
    QString accent;
    QPointF accentOrigin;
    int accentSize = 0;
};

Shape shapeOf(const QString &text, int size, LabelFonts &fonts)
{
    Shape shape;
    const QFontMetricsF &m = fonts.exactMetrics(size);
    shape.advance = m.horizontalAdvance(text);
    shape.ink = fonts.ink(text, size);
    const char32_t accent = text.size() == 2 && text.at(0).unicode() == kDottedCircle ? drawnAccent(text.at(1).unicode()) : 0;
    if (!accent)
        return shape;
    const QString circle{QChar(kDottedCircle)};
    shape.advance = m.horizontalAdvance(circle);
    const QRectF ring = fonts.ink(circle, size);
    shape.accent = QString::fromUcs4(&accent, 1);
    shape.accentSize = std::max(1, static_cast<int>(std::lround(size * kAccentGrowth)));
    const QRectF mark = fonts.ink(shape.accent, shape.accentSize, true);
    // Marks sit high or low in their glyph: so they go above or below the ring.
    const bool below = mark.center().y() > -fonts.exactMetrics(shape.accentSize).xHeight() / 2;
    const qreal overlap = ring.height() * 0.12;
    const qreal y = below ? ring.bottom() - overlap - mark.top() : ring.top() + overlap - mark.bottom();
    shape.accentOrigin = QPointF(ring.center().x() - mark.center().x(), y);
    shape.ink = ring.united(mark.translated(shape.accentOrigin));
    return shape;
}

int scaled(int pixels, qreal scale) { return std::max(1, static_cast<int>(std::lround(pixels * scale))); }

// A size of the cap's texts at the style's scale, never below its smallest.
int sized(int pixels, const KeyFaceStyle &style) { return std::max(scaled(pixels, style.scale), style.smallestText); }

QColor faint(const QColor &text, const QColor &face)
{
    return QColor((text.red() + face.red()) / 2, (text.green() + face.green()) / 2, (text.blue() + face.blue()) / 2);
}

bool overlapsAny(const QRectF &ink, const std::vector<PlacedText> &placed)
{
    for (const PlacedText &other : placed)
        if (ink.intersects(other.ink))
            return true;
    return false;
}

PlacedText placed(const QString &text, int size, const Shape &shape, QPointF origin, const QRectF &clip, int role)
{
    // On whole pixels: a diaeresis between two rows of pixels blurs into a bar.
    origin = QPointF(std::round(origin.x()), std::round(origin.y()));
    PlacedText t;
    t.text = shape.accent.isEmpty() ? text : QString(QChar(kDottedCircle));
    t.pixelSize = size;
    t.origin = origin;
    t.ink = shape.ink.translated(origin);
    t.clip = clip;
    t.role = role;
    t.accent = shape.accent;
    t.accentOrigin = QPointF(std::round(shape.accentOrigin.x()), std::round(shape.accentOrigin.y())) + origin;
    t.accentPixelSize = shape.accentSize;
    return t;
}

// The legends of a line, left and right, at the largest size from the
// legends' own down to a smaller one at which both fit their line side by
// side; drawn from their baseline (placed directly, a legend costs less than
// laid out in a rectangle, and a keyboard has hundreds).
void placeLegendLine(std::vector<PlacedText> &texts, const QRectF &clip, const KeyFaceStyle &style, bool top,
                     const QString &left, int leftRole, const QString &right, int rightRole, LabelFonts &fonts)
{
    if (left.isEmpty() && right.isEmpty())
        return;
    const qreal s = style.scale;
    const qreal inset = 2 * s, gap = 2 * s;
    const qreal room = clip.width() - 2 * inset;
    int size = sized(kLegendPixelSize, style);
    const int smallest = sized(kMinLegendPixelSize, style);
    Shape l, r;
    for (;; --size) {
        l = shapeOf(left, size, fonts);
        r = shapeOf(right, size, fonts);
        const qreal both = l.advance + r.advance + (left.isEmpty() || right.isEmpty() ? 0 : gap);
        if (both <= room || size <= smallest)
            break;
    }
    // One baseline for the line: low enough for the tallest accent, high
    // enough for the deepest mark, and for these legends' own.
    qreal above = -fonts.ink(kTallest, size).top(), below = fonts.ink(kDeepest, size).bottom();
    for (const Shape *shape : {&l, &r}) {
        if (shape->ink.isEmpty())
            continue;
        above = std::max(above, -shape->ink.top());
        below = std::max(below, shape->ink.bottom());
    }
    const qreal baseline = top ? clip.top() + s + above : clip.bottom() - s - below;
    // Each legend keeps to its side of the line where both are there: cut
    // there when the two are too wide for it.
    const qreal leftX = clip.left() + inset, rightX = clip.right() - inset - r.advance;
    const qreal boundary = leftX + l.advance <= rightX ? (leftX + l.advance + rightX) / 2 : clip.left() + clip.width() / 2;
    if (!left.isEmpty()) {
        QRectF own = clip;
        if (!right.isEmpty())
            own.setRight(boundary);
        texts.push_back(placed(left, size, l, QPointF(leftX, baseline), own, leftRole));
    }
    if (!right.isEmpty()) {
        QRectF own = clip;
        if (!left.isEmpty())
            own.setLeft(boundary);
        texts.push_back(placed(right, size, r, QPointF(rightX, baseline), own, rightRole));
    }
}

// The middle of the band the legends' lines leave free; the cap's middle
// where they leave none.
qreal freeMiddle(const std::vector<PlacedText> &legends, const QRectF &clip)
{
    qreal bandTop = clip.top(), bandBottom = clip.bottom();
    for (const PlacedText &legend : legends) {
        if (legend.role == 2 || legend.role == 4)
            bandTop = std::max(bandTop, legend.ink.bottom());
        else
            bandBottom = std::min(bandBottom, legend.ink.top());
    }
    return bandBottom > bandTop ? (bandTop + bandBottom) / 2 : clip.center().y();
}

// A character the key types, centred between the legends' lines (its
// capitals' middle in the middle), as large as the legends leave room for.
void placeCharacter(std::vector<PlacedText> &texts, const QString &text, qreal w, const QRectF &clip,
                    const KeyFaceStyle &style, LabelFonts &fonts)
{
    const qreal s = style.scale;
    const qreal middle = freeMiddle(texts, clip);
    const int largest = sized(kCharacterPixelSize, style), smallest = sized(kMinLegendPixelSize, style);
    PlacedText best;
    for (int size = largest; size >= smallest; --size) {
        const Shape shape = shapeOf(text, size, fonts);
        QPointF origin((w - shape.advance) / 2, middle + fonts.exactMetrics(size).capHeight() / 2);
        // Kept inside the face: a tall accent moves it down, a deep mark up.
        if (origin.y() + shape.ink.top() < clip.top())
            origin.setY(clip.top() - shape.ink.top());
        if (origin.y() + shape.ink.bottom() > clip.bottom())
            origin.setY(clip.bottom() - shape.ink.bottom());
        best = placed(text, size, shape, origin, clip, 0);
        if (clip.contains(best.ink) && !overlapsAny(best.ink.adjusted(-s, -s, s, s), texts))
            break;
    }
    texts.insert(texts.begin(), best);
}

// Words (a key's name, a label): shrunk, then wrapped at a blank, as labels
// always were, in the band the legends leave free, at the largest size that
// keeps clear of them.
void placeWords(std::vector<PlacedText> &texts, const QString &text, qreal w, qreal h, const QRectF &clip,
                const KeyFaceStyle &style, LabelFonts &fonts)
{
    const qreal s = style.scale;
    const int largest = sized(kLabelPixelSize, style), smallest = sized(kMinLabelPixelSize, style);
    const qreal middle = texts.empty() ? h / 2 : freeMiddle(texts, clip);
    auto lay = [&](const FittedLabel &label) {
        std::vector<PlacedText> lines;
        const int size = label.font.pixelSize();
        const int lineHeight = fonts.metrics(size).height();
        // Whole pixels at scale 1, as the cap's rims are.
        qreal top = std::floor(middle) - std::floor(lineHeight * static_cast<qreal>(label.lines.size()) / 2);
        const QFontMetricsF &m = fonts.exactMetrics(size);
        for (const QString &line : label.lines) {
            PlacedText t;
            t.text = line;
            t.pixelSize = size;
            t.box = QRectF(0, top, w, lineHeight);
            t.ink = fonts.ink(line, size).translated((w - m.horizontalAdvance(line)) / 2, top + m.ascent());
            t.clip = clip;
            lines.push_back(t);
            top += lineHeight;
        }
        return lines;
    };
    auto clear = [&](const std::vector<PlacedText> &candidate) {
        for (const PlacedText &line : candidate)
            if (overlapsAny(line.ink, texts))
                return false;
        return true;
    };
    std::vector<PlacedText> lines = lay(fitLabel(text, w - 8 * s, h - 6 * s, fonts, largest, smallest));
    for (int size = lines.empty() ? 0 : lines.front().pixelSize; size > smallest && !clear(lines); --size)
        lines = lay(fitLabel(text, w - 8 * s, h - 6 * s, fonts, size - 1, smallest));
    texts.insert(texts.begin(), lines.begin(), lines.end());
}
} // namespace

KeyFaceLayout layoutKeyFace(const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style,
                            LabelFonts &fonts)
{
    const qreal s = style.scale;
    const qreal w = rect.width(), h = rect.height();
    KeyFaceLayout layout;
    layout.faceClip = QRectF(3 * s, 3 * s, w - 6 * s, h - 6 * s);
    const KeyLegends &legends = content.legends;
    std::vector<PlacedText> &placed = layout.texts;
    placeLegendLine(placed, layout.faceClip, style, false, legends[0], 1, legends[2], 3, fonts);
    placeLegendLine(placed, layout.faceClip, style, true, legends[1], 2, legends[3], 4, fonts);
    if (!content.text.isEmpty()) {
        if (content.character)
            placeCharacter(placed, content.text, w, layout.faceClip, style, fonts);
        else
            placeWords(placed, content.text, w, h, layout.faceClip, style, fonts);
    }
    // In the painter's coordinates.
    for (PlacedText &t : placed) {
        t.origin += rect.topLeft();
        t.accentOrigin += rect.topLeft();
        if (!t.box.isNull())
            t.box.translate(rect.topLeft());
        t.ink.translate(rect.topLeft());
        t.clip.translate(rect.topLeft());
    }
    layout.faceClip.translate(rect.topLeft());
    return layout;
}

void paintKeyCap(QPainter &p, const QRectF &rect, const KeyFaceStyle &style)
{
    // The outline's size in pixels of the layout: the corners follow it as
    // they do at scale 1, where they are whole pixels.
    const qreal s = style.scale;
    const int w = static_cast<int>(std::lround(rect.width() / s)), h = static_cast<int>(std::lround(rect.height() / s));
    p.save();
    p.translate(rect.topLeft());
    // Outer cap: black outline, white fill; corners w/6 by h/6.
    p.setPen(QPen(Qt::black, s));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0, 0, rect.width() - s, rect.height() - s), (w / 6) / 2.0 * s, (h / 6) / 2.0 * s);
    // Inner face: grey outline; corners w/3 by h/3.
    p.setPen(QPen(QColor(128, 128, 128), s));
    p.setBrush(style.face);
    p.drawRoundedRect(QRectF(2 * s, 2 * s, rect.width() - 5 * s, rect.height() - 5 * s), (w / 3) / 2.0 * s,
                      (h / 3) / 2.0 * s);
    p.restore();
}

void paintKeyFaceLayout(QPainter &p, const KeyFaceLayout &layout, const KeyFaceStyle &style, bool inherited,
                        LabelFonts &fonts)
{
    // The SVG generator writes no clip: a line of words wider than its face
    // would run over the caps beside it, so there it ends in an ellipsis at
    // the face's edge instead of being cut.
    const bool clips = !p.paintEngine() || p.paintEngine()->type() != QPaintEngine::SVG;
    for (const PlacedText &t : layout.texts) {
        p.save();
        p.setClipRect(t.clip, Qt::IntersectClip);
        p.setFont(fonts.font(t.pixelSize));
        const QColor colour = t.role == 0 && inherited ? faint(style.text, style.face) : style.text;
        p.setPen(t.accent.isEmpty() ? colour : faint(colour, style.face));
        if (!t.box.isNull()) {
            const bool wider = t.ink.left() < t.clip.left() || t.ink.right() > t.clip.right();
            const QString text = clips || !wider ? t.text
                                                 : fonts.exactMetrics(t.pixelSize).elidedText(t.text, Qt::ElideRight, t.clip.width());
            p.drawText(t.box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
        }
        else
            p.drawText(t.origin, t.text);
        if (!t.accent.isEmpty()) {
            p.setFont(fonts.boldFont(t.accentPixelSize));
            p.setPen(colour);
            p.drawText(t.accentOrigin, t.accent);
        }
        p.restore();
    }
}

void paintKeyText(QPainter &p, const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style,
                  LabelFonts &fonts)
{
    paintKeyFaceLayout(p, layoutKeyFace(rect, content, style, fonts), style, content.inherited, fonts);
}

void paintKeyFace(QPainter &p, const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style,
                  LabelFonts &fonts)
{
    paintKeyCap(p, rect, style);
    paintKeyText(p, rect, content, style, fonts);
}

void paintKeyFace(QPainter &p, const QRectF &rect, const KeyFaceContent &content, const KeyFaceStyle &style)
{
    LabelFonts fonts;
    paintKeyFace(p, rect, content, style, fonts);
}

} // namespace morva
