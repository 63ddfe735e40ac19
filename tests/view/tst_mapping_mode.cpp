#include "frame_fixture.h"

#include "app/resource_library.h"
#include "support/event_loop.h"

#include "view/frame/modifier_views.h"
#include "picture/key_face_paint.h"
#include "picture/key_label_fit.h"
#include "picture/key_legends.h"
#include "view/frame/command_ids.h"
#include "picture/picture_fonts.h"

#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <QtMath>

#include <algorithm>
#include <map>
#include <set>

using namespace morva;

class TestMappingMode : public QObject {
    Q_OBJECT
private slots:
    void eachKeyBecomesAnItemAtItsOutline();
    void aPhysicalKeySelectsItsItem();
    void printScreenSelectsOnItsRelease();
    void aClickSelectsAndTheReadOutFollows();
    void aKeyPressRedrawsOnlyTheTwoKeysInvolved();
    void facesAreRenderedOnce();
    void facesKeepTheirPixelsInAColourTable_data();
    void facesKeepTheirPixelsInAColourTable();
    void legendsSitInTheCornersOfTheirLines_data();
    void legendsSitInTheCornersOfTheirLines();
    void facesRenderedTogetherMatchFacesRenderedAlone();
    void aFaceIsVectorsAndTextOnAnyPainter_data();
    void aFaceIsVectorsAndTextOnAnyPainter();
    void switchingModesLeavesNoKeySelected();
    void legendsAreTheCharactersOfTheColumns_data();
    void legendsAreTheCharactersOfTheColumns();
    void abbreviationsAreTheInterfaceLanguages_data();
    void abbreviationsAreTheInterfaceLanguages();
    void legendsFollowBindingsAndTheViewOption();
    void aLabelThatRepeatsALegendIsLeftOut_data();
    void aLabelThatRepeatsALegendIsLeftOut();
    void labelsShrinkThenWrapBeforeTheyAreCut_data();
    void labelsShrinkThenWrapBeforeTheyAreCut();
};

void TestMappingMode::eachKeyBecomesAnItemAtItsOutline()
{
    test::FrameFixture f;
    QCOMPARE(f.view().items().size(), size_t(4));
    CItemW *a = f.itemWithScanCode(0x1E);
    QCOMPARE(a->m_rect, QRect(60, 10, 40, 40));
    QCOMPARE(a->text(), QString("Alpha"));
    QCOMPARE(f.itemWithScanCode(0x1)->text(), QString("Esc"));
    QCOMPARE(viewState().selectedItem, -1);
}

void TestMappingMode::aPhysicalKeySelectsItsItem()
{
    test::FrameFixture f;
    f.key(QEvent::KeyPress, Qt::Key_A, 38);
    CItemW *a = f.itemWithScanCode(0x1E);
    QCOMPARE(viewState().selectedItem, a->m_id);
    QCOMPARE(a->m_pressed, 1);
    // A modifier alone selects on its release (held, it may be for a shortcut).
    f.key(QEvent::KeyPress, Qt::Key_Control, 105); // right Ctrl, extended
    QCOMPARE(viewState().selectedItem, a->m_id);
    f.key(QEvent::KeyRelease, Qt::Key_Control, 105);
    CItemW *ctrl = f.itemWithScanCode(0x11D);
    QCOMPARE(viewState().selectedItem, ctrl->m_id);
    QCOMPARE(ctrl->m_pressed, 1);
    QCOMPARE(a->m_pressed, 0);
    // A key that no item has changes nothing.
    f.key(QEvent::KeyPress, Qt::Key_B, 56);
    QCOMPARE(viewState().selectedItem, ctrl->m_id);
    // Alt+key arrives as a system key and selects as well.
    f.key(QEvent::KeyPress, Qt::Key_Escape, 9, Qt::AltModifier);
    QCOMPARE(viewState().selectedItem, f.itemWithScanCode(0x1)->m_id);
}

void TestMappingMode::printScreenSelectsOnItsRelease()
{
    test::FrameFixture f;
    f.key(QEvent::KeyPress, Qt::Key_Print, 107);
    QCOMPARE(viewState().selectedItem, -1);
    f.key(QEvent::KeyRelease, Qt::Key_Print, 107);
    QCOMPARE(viewState().selectedItem, f.itemWithScanCode(0x137)->m_id);
}

void TestMappingMode::aClickSelectsAndTheReadOutFollows()
{
    test::FrameFixture f;
    CItemW *a = f.itemWithScanCode(0x1E);
    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, a->m_rect.center());
    QCOMPARE(viewState().selectedItem, a->m_id);
    CModx &x = *f.frame->modx();
    QCOMPARE(x.field(1007), QString("Alpha"));
    QCOMPARE(x.field(1019), QString("a"));
    QCOMPARE(x.field(1015), QString("A"));
    QCOMPARE(x.field(1016), QString("NoSymbol"));
    QCOMPARE(x.field(1009), QString("Repeat")); // the bundle's word
    QVERIFY(x.field(1050).startsWith("A (scan code 0x1e)"));
    // A click on the empty background selects nothing new.
    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, QPoint(5, 200));
    QCOMPARE(viewState().selectedItem, a->m_id);

    // The values read in the regular weight, not the faint light one.
    for (int control : {1007, 1019, 1015, 1016, 1017, 1009, 1050})
        QVERIFY2(x.fieldLabel(control)->font().weight() >= QFont::Normal, qPrintable(QString::number(control)));
    // The first column keeps its width from one key to the next, and the
    // longest caption fits it.
    const int width = x.firstColumnWidth();
    CItemW *ctrl = f.itemWithScanCode(0x11D);
    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, ctrl->m_rect.center());
    QCOMPARE(x.firstColumnWidth(), width);
    QVERIFY(width >= QFontMetrics(x.fieldLabel(1050)->font()).horizontalAdvance(x.field(1050)));
    // A label longer than every name widens it, though the widths of the
    // texts it had are kept from one update to the next.
    const QString longLabel("A label far longer than any name on this keyboard");
    f.doc().setOutlineCaption(f.itemWithScanCode(0x1E)->m_keyIndex, longLabel.toStdString());
    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, f.itemWithScanCode(0x1E)->m_rect.center());
    QCOMPARE(x.field(1007), longLabel);
    QVERIFY(x.firstColumnWidth() > width);
    QVERIFY(x.firstColumnWidth() >= QFontMetrics(x.fieldLabel(1007)->font()).horizontalAdvance(longLabel));
}

void TestMappingMode::aKeyPressRedrawsOnlyTheTwoKeysInvolved()
{
    test::FrameFixture f;
    // Each press is followed by its key's repaint and by whatever else the
    // event loop held behind it.
    CItemW *esc = f.itemWithScanCode(0x1), *a = f.itemWithScanCode(0x1E);
    const int escDrawn = esc->m_drawCount;
    f.key(QEvent::KeyPress, Qt::Key_Escape, 9);
    QTRY_VERIFY(esc->m_drawCount > escDrawn);
    QVERIFY(test::drainEventLoop());
    std::map<int, int> before;
    for (const auto &item : f.view().items())
        before[item->m_id] = item->m_drawCount;
    f.key(QEvent::KeyPress, Qt::Key_A, 38);
    QTRY_VERIFY(a->m_drawCount > before[a->m_id]);
    QVERIFY(test::drainEventLoop());
    std::set<int> redrawn;
    for (const auto &item : f.view().items()) {
        if (item->m_drawCount != before[item->m_id])
            redrawn.insert(item->m_scanCode);
    }
    QCOMPARE(redrawn, (std::set<int>{0x1, 0x1E}));
}

void TestMappingMode::facesAreRenderedOnce()
{
    test::FrameFixture f;
    f.view().repaint();
    f.key(QEvent::KeyPress, Qt::Key_A, 38);
    f.view().repaint();
    f.view().repaint();
    // Only the pressed key needed its pressed face; repaints render nothing again.
    for (const auto &item : f.view().items()) {
        QCOMPARE(item->m_facesBuilt, item->m_scanCode == 0x1E ? 2 : 1);
        QVERIFY(item->m_drawCount >= 2);
    }
    // The pressed face differs from the normal one.
    CItemW *a = f.itemWithScanCode(0x1E);
    QVERIFY(a->face(true) != a->face(false));
    // Corners: a 6-pixel wide key still draws.
    QImage tiny = renderKeyFace(6, 6, "x", Qt::gray, Qt::black);
    QCOMPARE(tiny.size(), QSize(6, 6));
    // Faces have the screen's device pixels, so they are sharp at any scale.
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        const QImage face = renderKeyFace(40, 30, "A", Qt::gray, Qt::black, nullptr, ratio);
        QCOMPARE(face.size(), QSize(qCeil(40 * ratio), qCeil(30 * ratio)));
        QCOMPARE(face.devicePixelRatio(), ratio);
        QCOMPARE(face.deviceIndependentSize(), QSizeF(face.size()) / ratio);
    }
}

namespace {
// The words of a bundle's caps: its abbreviations and key names.
CapWords bundleWords(const char *bundle)
{
    ResourceLibrary library;
    if (!library.loadFile(bundle, {MORVA_RUNTIME_DIR}))
        return CapWords();
    const StringTable strings = library.strings();
    return CapWords(&strings);
}

// An opaque image with the given number of colours, one per pixel from the
// top left, the rest of it black.
QImage imageOfColours(int count)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int i = 0; i < count; ++i)
        image.setPixel(i % 20, i / 20, qRgb(i % 256, i / 256, 7));
    return image;
}

// Anti-aliased text and rims on a cap, as a face has them.
QImage paintedCap(qreal ratio)
{
    QImage image(qCeil(44 * ratio), qCeil(40 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(230, 220, 200));
    p.drawRoundedRect(QRectF(1.5, 1.5, 40, 36), 6, 6);
    p.setFont(pictureFont(11));
    p.drawText(QRect(0, 0, 44, 40), Qt::AlignCenter, QString::fromUtf8("Ä§"));
    return image;
}
} // namespace

void TestMappingMode::facesKeepTheirPixelsInAColourTable_data()
{
    QTest::addColumn<QImage>("face");
    QTest::addColumn<bool>("indexed");
    QTest::newRow("painted cap") << paintedCap(1.0) << true;
    QTest::newRow("painted cap at scale 2") << paintedCap(2.0) << true;
    QTest::newRow("256 colours") << imageOfColours(255) << true; // and black
    QTest::newRow("257 colours stay as they are") << imageOfColours(256) << false;
    QImage translucent(8, 8, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 20, 30, 40));
    QTest::newRow("translucent image stays as it is") << translucent << false;
}

void TestMappingMode::facesKeepTheirPixelsInAColourTable()
{
    QFETCH(QImage, face);
    QFETCH(bool, indexed);
    const QImage kept = indexedFace(face);
    QCOMPARE(kept.format(), indexed ? QImage::Format_Indexed8 : face.format());
    QCOMPARE(kept.devicePixelRatio(), face.devicePixelRatio());
    // The same pixels, drawn as the view draws them.
    auto drawnAlone = [&face](const QImage &image) {
        QImage canvas(face.size(), face.format());
        canvas.setDevicePixelRatio(face.devicePixelRatio());
        canvas.fill(Qt::transparent);
        QPainter(&canvas).drawImage(QPoint(0, 0), image);
        return canvas;
    };
    const QImage drawn = drawnAlone(kept), expected = drawnAlone(face);
    QCOMPARE(drawn, expected);
    if (indexed)
        QVERIFY(kept.sizeInBytes() * 3 < face.sizeInBytes());
    // The faces the view keeps are the compact ones.
    QCOMPARE(renderKeyFace(40, 30, "Shift", Qt::gray, Qt::black, nullptr, 1.5).format(), QImage::Format_Indexed8);
}

void TestMappingMode::legendsSitInTheCornersOfTheirLines_data()
{
    QTest::addColumn<QStringList>("legends");
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("ratio"); // the screen's device pixels per pixel
    QTest::addColumn<qreal>("scale"); // the view's zoom
    QTest::addColumn<bool>("fits");   // at the legends' full size
    QTest::newRow("letters") << QStringList{"a", "A", "", ""} << 40 << 1.0 << 1.0 << true;
    QTest::newRow("four columns at scale 2") << QStringList{"e", "E", "\u20ac", "\u00a2"} << 40 << 2.0 << 1.0 << true;
    QTest::newRow("four columns zoomed to 150 %") << QStringList{"e", "E", "\u20ac", "\u00a2"} << 40 << 1.0 << 1.5 << true;
    QTest::newRow("descenders and accents") << QStringList{"g", "\u00c5", "\u00df", "\u00d6"} << 40 << 1.0 << 1.0 << true;
    QTest::newRow("dead keys") << QStringList{"", "\u25cc\u0301", "\u25cc\u0327", "\u25cc\u0308"} << 40 << 1.0 << 1.0 << true;
    QTest::newRow("wider than the cap") << QStringList{"BackSpace", "", "Multi_key", "dead_circumflex"} << 30 << 1.0 << 1.0
                                        << false;
}

// Each legend sits in its corner, two pixels inside the face, at the
// legends' size (12 pixels at 100 %) where the two of its line fit side by side (smaller where
// they do not, each then cut at its own side); nothing of it is cut, and
// no text of the cap covers another. The face the view keeps is that
// drawing on an image.
void TestMappingMode::legendsSitInTheCornersOfTheirLines()
{
    QFETCH(QStringList, legends);
    QFETCH(int, width);
    QFETCH(qreal, ratio);
    QFETCH(qreal, scale);
    QFETCH(bool, fits);
    const int w = qRound(width * scale), h = qRound(36 * scale);
    KeyFaceContent content;
    content.text = "x";
    content.character = true;
    for (size_t i = 0; i < content.legends.size(); ++i)
        content.legends[i] = legends[qsizetype(i)];
    KeyFaceStyle style;
    style.face = Qt::gray;
    style.scale = scale;
    LabelFonts fonts;
    const KeyFaceLayout layout = layoutKeyFace(QRectF(0, 0, w, h), content, style, fonts);
    const int fullSize = qRound(12 * scale);
    std::map<int, PlacedText> byRole;
    for (const PlacedText &t : layout.texts)
        byRole[t.role] = t;
    QCOMPARE(byRole.size(), size_t(1 + std::count_if(legends.begin(), legends.end(), [](const QString &l) { return !l.isEmpty(); })));
    for (const auto &[role, t] : byRole) {
        if (role == 0)
            continue;
        // Its column's legend (a dead key is drawn as its circle and accent).
        QCOMPARE(t.text.left(1), content.legends[size_t(role - 1)].left(1));
        const qreal advance = QFontMetricsF(pictureFont(t.pixelSize)).horizontalAdvance(t.text);
        // On whole pixels, so within half of one.
        if (role == 1 || role == 2)
            QVERIFY2(qAbs(t.origin.x() - 5 * scale) <= 0.5, qPrintable(t.text));
        else
            QVERIFY2(qAbs(t.origin.x() + advance - (w - 5 * scale)) <= 0.5 || !t.accent.isEmpty(), qPrintable(t.text));
        if (fits) {
            QCOMPARE(t.pixelSize, fullSize);
            QVERIFY2(t.clip.contains(t.ink) && layout.faceClip.contains(t.ink), qPrintable(t.text));
        } else {
            QVERIFY(t.pixelSize < fullSize);
        }
    }
    // The lines apart, the two of a line apart, the character clear of them;
    // legends too wide for their line each keep to their side.
    for (const auto &[role, t] : byRole) {
        for (const auto &[otherRole, other] : byRole) {
            if (role < otherRole && fits)
                QVERIFY2(!t.ink.intersects(other.ink), qPrintable(t.text + " / " + other.text));
            if ((role == 1 && otherRole == 3) || (role == 2 && otherRole == 4))
                QVERIFY(t.clip.right() <= other.clip.left());
        }
    }
    if (byRole.count(1) && byRole.count(2))
        QVERIFY(byRole[2].ink.bottom() < byRole[1].ink.top());
    // One drawing: the face the view keeps is paintKeyFace on an image.
    KeyFaceKit kit;
    const QImage kept = renderKeyFace(w, h, content, style, ratio, kit).convertToFormat(QImage::Format_RGB32);
    QImage painted(qCeil(w * ratio), qCeil(h * ratio), QImage::Format_RGB32);
    painted.setDevicePixelRatio(ratio);
    painted.fill(QColor(192, 192, 192));
    {
        QPainter p(&painted);
        paintKeyFace(p, QRectF(0, 0, w, h), content, style);
    }
    QCOMPARE(kept, painted);
}

// One paint renders the whole keyboard through one kit; caps of other sizes,
// colours and scales rendered before a face leave no trace on it.
void TestMappingMode::facesRenderedTogetherMatchFacesRenderedAlone()
{
    struct Face {
        int w, h;
        QString text;
        QColor colour;
        qreal ratio;
        bool legends;
    };
    const KeyLegends legends{"q", "Q", "@", ""};
    const std::vector<Face> faces{{40, 40, "Q", Qt::gray, 1.0, true},    {40, 40, "W", Qt::darkGray, 1.0, false},
                                  {40, 40, "E", Qt::gray, 2.0, true},    {90, 40, "Caps Lock", Qt::gray, 1.0, false},
                                  {40, 30, "Tab", Qt::gray, 1.0, false}, {40, 40, "R", Qt::gray, 1.0, false}};
    KeyFaceKit kit;
    for (const Face &face : faces) {
        const KeyLegends *shown = face.legends ? &legends : nullptr;
        const QImage together = renderKeyFace(face.w, face.h, face.text, face.colour, Qt::black, shown, face.ratio, kit);
        const QImage alone = renderKeyFace(face.w, face.h, face.text, face.colour, Qt::black, shown, face.ratio);
        QCOMPARE(together, alone);
        QCOMPARE(together.devicePixelRatio(), face.ratio);
    }
}

namespace {
// A painter's device that records what is drawn on it, as a PDF or SVG
// writer gets it: text items, shapes and images.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++images; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++images; }
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
    void drawPath(const QPainterPath &) override { ++shapes; }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++shapes; }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
    int images = 0, shapes = 0;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: case PdmHeight: return 2000;
        case PdmWidthMM: case PdmHeightMM: return 500;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 32;
        }
    }
    mutable RecordingEngine engine;
};
} // namespace

void TestMappingMode::aFaceIsVectorsAndTextOnAnyPainter_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("the layout's size") << 1.0;
    QTest::newRow("a page's size") << 7.5;
}

// The drawing a PDF or SVG export gets: the cap as shapes, every legend as
// text holding its characters, no image anywhere.
void TestMappingMode::aFaceIsVectorsAndTextOnAnyPainter()
{
    QFETCH(qreal, scale);
    KeyFaceContent content;
    content.text = QString::fromUtf8("ß");
    content.character = true;
    content.legends = {"", "?", "\\", QString::fromUtf8("◌̈")};
    KeyFaceStyle style;
    style.face = Qt::lightGray;
    style.scale = scale;
    RecordingDevice device;
    {
        QPainter p(&device);
        paintKeyFace(p, QRectF(10, 10, 40 * scale, 40 * scale), content, style);
    }
    const QStringList texts = device.engine.texts;
    QCOMPARE(device.engine.images, 0);
    QVERIFY(device.engine.shapes >= 2); // the rim and the face
    for (const QString &text : {QString::fromUtf8("ß"), QString("?"), QString("\\")})
        QVERIFY2(texts.contains(text), qPrintable(texts.join(' ')));
    // The dead key: its circle and its accent, each as text.
    QVERIFY2(texts.contains(QString::fromUtf8("◌")) && texts.contains(QString::fromUtf8("¨")), qPrintable(texts.join(' ')));
}

void TestMappingMode::switchingModesLeavesNoKeySelected()
{
    test::FrameFixture f;
    f.key(QEvent::KeyPress, Qt::Key_A, 38);
    QVERIFY(f.frame->commands().trigger(32781));
    QVERIFY(f.view().items().empty());
    QVERIFY(f.frame->commands().trigger(32780));
    QCOMPARE(viewState().selectedItem, -1);
    for (const auto &item : f.view().items())
        QCOMPARE(item->m_pressed, 0);
    QCOMPARE(f.frame->modx()->field(1007), QString());
}

void TestMappingMode::legendsAreTheCharactersOfTheColumns_data()
{
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QStringList>("legends");
    QTest::newRow("letter") << "R 61@a 41@A" << QStringList{"a", "A", "", ""};
    QTest::newRow("four columns, Latin-1 and beyond") << "S 65@e 45@E e9@eacute 20ac@EuroSign"
                                                      << QStringList{"e", "E", QString::fromUtf8("é"), QString::fromUtf8("€")};
    QTest::newRow("no character: the keycap's abbreviation") << "R ff1b@Escape 0@NoSymbol ffe1@Shift_L"
                                                             << QStringList{"Esc", "", "Shft", ""};
    QTest::newRow("keypad and right-hand copies share it") << "R ff8d@KP_Enter ff9a@KP_Prior ffe4@Control_R ff52@Up"
                                                           << QStringList{"Ent", "PgUp", "Ctrl", QString::fromUtf8("↑")};
    QTest::newRow("no abbreviation: the name, cut") << "R ff67@Menu 1008ff13@XF86AudioRaiseVolume fe03@ISO_Level3_Shift"
                                                    << QStringList{"Menu", "XF86", "AltG", ""};
    QTest::newRow("a five-letter name stays whole") << "R ffbe@F1 ff13@Pause ffff@Delete ff61@Print"
                                                    << QStringList{"F1", "Paus", "Del", "Prt"};
    QTest::newRow("nothing bound") << "N" << QStringList{"", "", "", ""};
    QTest::newRow("columns 3 and 4 copied from 1 and 2") << "R 31@1 21@exclam 31@1 21@exclam" << QStringList{"1", "!", "", ""};
    QTest::newRow("no shifted keysym") << "R ffbe@F1 ffbe@F1" << QStringList{"F1", "", "", ""};
    // Dead keys: their accent on a dotted circle, apart from the plain accent.
    const QString circle(QChar(0x25CC));
    QTest::newRow("dead keys") << "R fe51@dead_acute fe50@dead_grave b4@acute fe5c@dead_ogonek"
                               << QStringList{circle + QChar(0x301), circle + QChar(0x300), QString::fromUtf8("´"),
                                              circle + QChar(0x328)};
    // A keysym outside the table by the value the file gives.
    QTest::newRow("a Unicode keysym") << "R 73@s 53@S 100017f@U017F 1001e9e@U1E9E"
                                      << QStringList{"s", "S", QString::fromUtf8("ſ"), QString::fromUtf8("ẞ")};
}

void TestMappingMode::aLabelThatRepeatsALegendIsLeftOut_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a letter") << "A" << "R 61@a 41@A" << "";
    QTest::newRow("Esc") << "Esc" << "R ff1b@Escape" << "";
    QTest::newRow("Tab") << "Tab" << "R ff09@Tab fe20@ISO_Left_Tab" << "";
    QTest::newRow("a digit") << "1" << "R 31@1 21@exclam" << "";
    QTest::newRow("Right Ctrl adds something") << "Right Ctrl" << "C ffe4@Control_R" << "Right Ctrl";
    QTest::newRow("Caps Lock adds something") << "Caps Lock" << "L ffe5@Caps_Lock" << "Caps Lock";
    QTest::newRow("no legend") << "Prnt Scrn" << "N" << "Prnt Scrn";
}

void TestMappingMode::aLabelThatRepeatsALegendIsLeftOut()
{
    QFETCH(QString, label);
    QFETCH(QString, binding);
    QFETCH(QString, shown);
    QCOMPARE(labelBesideLegends(label, keyLegends(CXsym(binding.toStdString()), bundleWords("MORVA.NLS"))), shown);
}

void TestMappingMode::legendsAreTheCharactersOfTheColumns()
{
    QFETCH(QString, binding);
    QFETCH(QStringList, legends);
    const KeyLegends got = keyLegends(CXsym(binding.toStdString()), bundleWords("MORVA.NLS"));
    QCOMPARE((QStringList{got[0], got[1], got[2], got[3]}), legends);
}

void TestMappingMode::abbreviationsAreTheInterfaceLanguages_data()
{
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QStringList>("legends");
    const QString editing = "R ffff@Delete ff63@Insert ff50@Home ffe3@Control_L";
    QTest::newRow("English") << "MORVA.NLS" << editing << QStringList{"Del", "Ins", "Home", "Ctrl"};
    QTest::newRow("German") << "morva.deu.nls" << editing << QStringList{"Entf", "Einfg", "Pos1", "Strg"};
    QTest::newRow("French") << "morva.fra.nls" << editing << QStringList{"Suppr", "Inser", QString::fromUtf8("Début"), "Ctrl"};
    QTest::newRow("Spanish") << "morva.esp.nls" << editing << QStringList{"Supr", "Insert", "Inicio", "Ctrl"};
    QTest::newRow("Japanese keys") << "morva.jpn.nls" << "R ff23@Henkan_Mode ff22@Muhenkan ff27@Hiragana_Katakana ff1b@Escape"
                                   << QStringList{QString::fromUtf8("変換"), QString::fromUtf8("無変換"),
                                                  QString::fromUtf8("かな"), "Esc"};
    // A keysym no bundle lists: its name, cut.
    QTest::newRow("not listed") << "morva.deu.nls" << "R 1008ff13@XF86AudioRaiseVolume" << QStringList{"XF86", "", "", ""};
}

void TestMappingMode::abbreviationsAreTheInterfaceLanguages()
{
    QFETCH(QString, bundle);
    QFETCH(QString, binding);
    QFETCH(QStringList, legends);
    const KeyLegends got = keyLegends(CXsym(binding.toStdString()), bundleWords(qPrintable(bundle)));
    QCOMPARE((QStringList{got[0], got[1], got[2], got[3]}), legends);
}

void TestMappingMode::legendsFollowBindingsAndTheViewOption()
{
    test::FrameFixture f;
    CItemW *a = f.itemWithScanCode(0x1E);
    auto faceNow = [&f, a] {
        f.view().repaint();
        QCoreApplication::processEvents();
        return a->face(false);
    };
    // On by default.
    QVERIFY(f.frame->commands().action(cmd::KeysymLegends)->isChecked());
    const QImage withLegends = faceNow();
    QVERIFY(!withLegends.isNull());
    // At the screen's scale (CTest runs this at 1 and at 2).
    QCOMPARE(withLegends.devicePixelRatio(), f.view().devicePixelRatioF());
    QCOMPARE(withLegends.deviceIndependentSize(), QSizeF(a->m_rect.size()));

    // Switched off: the face without legends, and the choice remembered.
    QVERIFY(f.frame->commands().trigger(cmd::KeysymLegends));
    QVERIFY(!f.frame->commands().action(cmd::KeysymLegends)->isChecked());
    const QImage plain = faceNow();
    QVERIFY(plain != withLegends);
    QCOMPARE(f.app.settings.value(CMainFrame::kLegendsSetting), std::optional<std::string>("0"));

    // On again: the same face as before.
    QVERIFY(f.frame->commands().trigger(cmd::KeysymLegends));
    QCOMPARE(faceNow(), withLegends);
    QCOMPARE(f.app.settings.value(CMainFrame::kLegendsSetting), std::optional<std::string>("1"));

    // A new binding shows without a restart.
    f.doc().setKeyBinding(*f.doc().keyOfScanCode(0x1E), CXsym("S 62@b 42@B"));
    const QImage rebound = faceNow();
    QVERIFY(rebound != withLegends && rebound != plain);

    // The next window starts as the user left the option.
    QVERIFY(f.frame->commands().trigger(cmd::KeysymLegends));
    f.frame.reset();
    f.frame = std::make_unique<CMainFrame>(f.app.app);
    f.frame->initialUpdate();
    QVERIFY(!f.frame->view()->showsLegends());
    QVERIFY(!f.frame->commands().action(cmd::KeysymLegends)->isChecked());
}

void TestMappingMode::labelsShrinkThenWrapBeforeTheyAreCut_data()
{
    // The room inside caps of the bundled layout (one unit is 40 pixels).
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("width");
    QTest::newRow("a letter") << "A" << 32;
    QTest::newRow("Right Ctrl on a 1.25 unit cap") << "Right Ctrl" << 42;
    QTest::newRow("Left Windows on a 1.25 unit cap") << "Left Windows" << 42;
    QTest::newRow("Num Enter on a one unit cap") << "Num Enter" << 32;
    QTest::newRow("Scroll Lock on a one unit cap") << "Scroll Lock" << 32;
    QTest::newRow("one long word") << "Feststelltaste" << 32;
}

// Whatever fonts the machine has: a label that fits on one line keeps the
// full size; one that does not is shrunk, then wrapped at a blank, and cut
// only when a single word is wider than the cap at the smallest size.
void TestMappingMode::labelsShrinkThenWrapBeforeTheyAreCut()
{
    QFETCH(QString, label);
    QFETCH(int, width);
    const int height = 34;
    const FittedLabel fitted = fitLabel(label, width, height);
    QCOMPARE(fitted.lines.join(' '), label);
    QVERIFY(fitted.font.pixelSize() >= kMinLabelPixelSize && fitted.font.pixelSize() <= kLabelPixelSize);
    auto widthAt = [&label](int size) { return QFontMetrics(pictureFont(size)).horizontalAdvance(label); };
    if (widthAt(kLabelPixelSize) <= width) {
        QCOMPARE(fitted.lines.size(), qsizetype(1));
        QCOMPARE(fitted.font.pixelSize(), kLabelPixelSize);
        return;
    }
    if (widthAt(kMinLabelPixelSize) <= width) {
        QCOMPARE(fitted.lines.size(), qsizetype(1)); // shrunk, not wrapped
        QVERIFY(widthAt(fitted.font.pixelSize() + 1) > width);
    } else if (label.contains(' ')) {
        QCOMPARE(fitted.lines.size(), qsizetype(2));
    }
    // Wrapped lines that can fit at the smallest size do fit.
    const QFontMetrics smallest(pictureFont(kMinLabelPixelSize)), used(fitted.font);
    for (const QString &line : fitted.lines) {
        if (smallest.horizontalAdvance(line) <= width)
            QVERIFY2(used.horizontalAdvance(line) <= width, qPrintable(line));
    }
}

QTEST_MAIN(TestMappingMode)
#include "tst_mapping_mode.moc"
