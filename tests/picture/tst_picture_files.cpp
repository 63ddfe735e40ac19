// Pictures of the bundled keyboards as files, read back by what reads the
// format: the SVG parsed, every legend a text element on its cap; the PDF's
// text as poppler's pdftotext finds it, its sizes on paper from the boxes it
// gives; the PNG's size for its resolution, and its caps the very faces the
// editor draws.
#include "document/keyboard.h"
#include "picture/key_cap_content.h"
#include "picture/keyboard_picture.h"
#include "picture/picture_files.h"
#include "picture/picture_fonts.h"
#include "support/bundled_keyboard.h"
#include "view/keyboard/key_face.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>
#include <QTransform>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>

using namespace morva;
using namespace morva::test;

namespace {

// The file line gets a fixed name and date, so the picture's text does not change with the day the
// test runs.
PictureWords wordsOf(const BundledKeyboard &k)
{
    PictureWords words;
    words.strings = k.app.services.strings;
    words.capWords = CapWords(words.strings);
    words.fileLine = pictureFileLine(words.strings, "de.kbf", QDate(2024, 5, 1));
    return words;
}

// The locale is set here instead of being left to its default, and
// theCheatSheetListsWhatTheDeadKeysMake passes the same one to cheatSheetOf. A test that needs an
// edited keyboard builds its KeyboardPicture itself, since this takes the one in the document.
std::unique_ptr<KeyboardPicture> pictureOf(BundledKeyboard &k, bool cheatSheet = true)
{
    PictureOptions options;
    options.cheatSheet = cheatSheet;
    options.locale = "en_US.UTF-8";
    return std::make_unique<KeyboardPicture>(k.doc().keyboard(), wordsOf(k), options);
}

// A failure only prints a warning here and does not fail the test. The callers notice it from the
// bytes: readSvg leaves parsed false, the PDF lacks its %PDF start, the PNG loads as a null image.
QByteArray fileOf(const KeyboardPicture &picture, PictureFormat format, const PictureFileOptions &options = {})
{
    std::string bytes, why;
    if (!pictureFile(picture, format, options, bytes, why))
        qWarning("no picture: %s", why.c_str());
    return QByteArray::fromStdString(bytes);
}

// The PNG at a resolution, read back (null when it was not made).
QImage pngOf(const KeyboardPicture &picture, int dpi)
{
    PictureFileOptions options;
    options.dpi = dpi;
    QImage png;
    png.loadFromData(fileOf(picture, PictureFormat::Png, options), "PNG");
    // Faces are converted to this same format before they are compared, because QImage's equality
    // also asks for equal formats.
    return png.convertToFormat(QImage::Format_RGB32);
}

// A text element of an SVG: its characters and where its baseline starts,
// in the picture's units (the generator puts each in a group with its
// transformation).
struct SvgText {
    QString text;
    QPointF at;
    QString family;
};

// Reads only the form matrix(a,b,c,d,e,f), in the order QTransform's constructor takes:
// matrix(1,0,0,1,30,40) moves by 30 and 40. A missing attribute, another kind of transformation or
// a wrong count of numbers gives the identity.
QTransform transformOf(const QString &attribute)
{
    static const QRegularExpression matrix("matrix\\(([^)]*)\\)");
    const auto m = matrix.match(attribute);
    if (!m.hasMatch())
        return {};
    const QStringList v = m.captured(1).split(',');
    if (v.size() != 6)
        return {};
    return QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(), v[5].toDouble());
}

struct SvgContents {
    std::vector<SvgText> texts;
    int images = 0, elements = 0;
    bool parsed = false;
};

// Walks the elements with a stack of transformations, its top being the one from the current
// element's units to the picture's. Each start pushes and each end pops, so the identity at the
// bottom stays for the whole of a well-formed file.
SvgContents readSvg(const QByteArray &svg)
{
    SvgContents out;
    QXmlStreamReader xml(svg);
    std::vector<QTransform> transforms{QTransform()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++out.elements;
            const QTransform own = transformOf(xml.attributes().value("transform").toString());
            // QTransform applies the left factor first: the element's own, then its parents'.
            // Under a group with matrix(2,0,0,2,10,0), a text at x 5, y 3 that has no
            // transformation of its own starts at 20, 6.
            transforms.push_back(own * transforms.back());
            if (xml.name() == u"image")
                ++out.images;
            if (xml.name() == u"text") {
                // Position, transformation and family are all taken before the text is read, as
                // reading it moves the parser on and the attributes are then gone. An absent x or
                // y counts as 0.
                const QPointF at(xml.attributes().value("x").toDouble(), xml.attributes().value("y").toDouble());
                const QTransform where = transforms.back();
                const QString family = xml.attributes().value("font-family").toString();
                out.texts.push_back({xml.readElementText(), where.map(at), family});
                // readElementText has already consumed the end tag, so the branch below never sees
                // it and the pop must happen here. Without it every later text would be placed by
                // this one's transformation.
                transforms.pop_back();
            }
        } else if (xml.isEndElement()) {
            transforms.pop_back();
        }
    }
    // The loop also ends at the first error, so reaching the end proves nothing by itself. Empty
    // input counts as an error too, and so does an element nested inside a text.
    out.parsed = !xml.hasError();
    return out;
}

// The text must match exactly and its baseline must start on the cap; how far it runs to the right
// is not looked at. The cap becomes a QRectF so that fractional positions are compared unrounded.
bool hasTextIn(const SvgContents &svg, const QString &text, const QRect &cap)
{
    for (const SvgText &t : svg.texts)
        if (t.text == text && QRectF(cap).contains(t.at))
            return true;
    return false;
}

// pdftotext's output: the text, or (bbox) the words with their boxes.
QString pdfToText(const QByteArray &pdf, const QStringList &options)
{
    // Deleted again when this object goes, so it has to live until pdftotext has finished.
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(pdf);
    // The other process reads the file by name and would miss whatever is still in this one's
    // buffer.
    file.flush();
    QProcess p;
    p.start("pdftotext", options + QStringList{file.fileName(), "-"});
    // A program that does not start, takes over 30 seconds or reports an error gives an empty
    // text, which the callers' counts of pages and words then reject.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext ends each page with a form feed, the last one too, so two pages give 2 and an empty
// text gives 0.
int pdfPages(const QString &text) { return static_cast<int>(text.count(QChar('\f'))); }

} // namespace

// Qt Test runs initTestCase first and the other tests only if it passes; a slot ending in _data
// supplies the rows for the test it is named after. The class has no members, and each test opens
// its own keyboard.
class TestPictureFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theSvgHoldsEveryLegendAsTextOnItsCap();
    void aNameWiderThanItsCapEndsAtItsEdgeInTheSvg();
    void thePdfsTextHoldsTheCapsAndTheCheatSheet_data();
    void thePdfsTextHoldsTheCapsAndTheCheatSheet();
    void printedTextIsNoSmallerThanSixPoints_data();
    void printedTextIsNoSmallerThanSixPoints();
    void thePngHasTheSizeItsResolutionAsks_data();
    void thePngHasTheSizeItsResolutionAsks();
    void thePngsCapsAreTheFacesTheEditorDraws_data();
    void thePngsCapsAreTheFacesTheEditorDraws();
    void theCheatSheetListsWhatTheDeadKeysMake();
};

void TestPictureFiles::initTestCase()
{
    QProcess probe;
    probe.start("pdftotext", {"-v"});
    // Only whether the program starts and ends matters; its exit code is not looked at.
    QVERIFY2(probe.waitForFinished(10000), "pdftotext (poppler-utils) is needed to read the PDFs back");
}

void TestPictureFiles::theSvgHoldsEveryLegendAsTextOnItsCap()
{
    BundledKeyboard k("de.kbf");
    QVERIFY(k.opened);
    const auto picture = pictureOf(k);
    const SvgContents svg = readSvg(fileOf(*picture, PictureFormat::Svg));
    QVERIFY(svg.parsed);
    QVERIFY(svg.elements > 100);
    // An image element would mean that something was drawn as pixels, where no legend can be read
    // as text.
    QCOMPARE(svg.images, 0);
    // The German keyboard's own: ß and ü large, @ and € AltGr's legends.
    const std::pair<const char *, int> own[] = {{"ß", 0x0C}, {"ü", 0x1A}, {"@", 0x10}, {"€", 0x12}};
    for (const auto &[character, scanCode] : own)
        QVERIFY2(hasTextIn(svg, QString::fromUtf8(character), picture->capRect(scanCode)), character);
    // And every character and legend of every cap, a dead key's accent
    // drawn apart from its circle.
    int checked = 0;
    for (const CKeyW &key : k.doc().keys()) {
        const QRect cap = picture->capRect(key.m_scanCode);
        // A key the picture has no cap for has an empty rectangle, and there is nothing to look
        // for.
        if (cap.isEmpty())
            continue;
        const KeyFaceContent content = keyFaceContent(key, CapOptions(), CapWords(k.app.services.strings));
        QStringList shown(content.legends.begin(), content.legends.end());
        // The main text is looked for only when it is a character. A name may be cut to an
        // ellipsis in the SVG, and an exact match would then fail.
        if (content.character)
            shown << content.text;
        for (const QString &text : shown) {
            // U+25CC is the dotted circle that carries a dead key's accent. The two are separate
            // text elements, so no single one equals the combined text.
            if (text.isEmpty() || text.startsWith(QChar(0x25CC)))
                continue;
            QVERIFY2(hasTextIn(svg, text, cap), qPrintable(text + " on the cap of " + QString::fromStdString(key.m_keyName)));
            ++checked;
        }
    }
    // Guards against a loop that skips nearly everything and so passes without having checked
    // much.
    QVERIFY(checked > 150);
    // Drawn in the desktop's sans serif face wherever the SVG is shown.
    for (const SvgText &t : svg.texts)
        QVERIFY2(t.family.endsWith(", sans-serif"), qPrintable(t.text + " in " + t.family));
}

// The SVG generator cannot clip: a name no narrower font fits on its cap
// ends there in an ellipsis, where the editor and the PNG cut it.
void TestPictureFiles::aNameWiderThanItsCapEndsAtItsEdgeInTheSvg()
{
    BundledKeyboard k("de.kbf");
    QVERIFY(k.opened);
    // A copy, so the edit below reaches the picture but not the open document.
    Keyboard keyboard = k.doc().keyboard();
    const int scanCode = 0x1E; // A, a cap of one unit
    bool found = false;
    for (CKeyW &key : keyboard.keys)
        if (key.m_scanCode == scanCode) {
            // The other three places hold NoSymbol, so the name is the one text expected on this
            // cap.
            key.setBindingFromText("R ff2a@Zenkaku_Hankaku 0@NoSymbol 0@NoSymbol 0@NoSymbol");
            found = true;
        }
    QVERIFY(found);
    PictureOptions options;
    options.cheatSheet = false;
    const KeyboardPicture picture(keyboard, wordsOf(k), options);
    const QRect cap = picture.capRect(scanCode);
    const SvgContents svg = readSvg(fileOf(picture, PictureFormat::Svg));
    QVERIFY(svg.parsed);
    QStringList onCap;
    for (const SvgText &t : svg.texts) {
        // Asked of every text in the picture, not just those on the cap, so the rest of the name
        // may not turn up elsewhere either.
        QVERIFY2(!t.text.contains("Hankaku"), qPrintable(t.text + " is drawn whole"));
        if (QRectF(cap).contains(t.at))
            onCap << t.text;
    }
    // Exactly one text may start on the cap, and at least five letters must survive: "Zenkaku…"
    // would pass, "Zen…" would not.
    QVERIFY2(onCap.size() == 1 && onCap.front().startsWith("Zenka") && onCap.front().endsWith(QChar(0x2026)),
             qPrintable(onCap.join(", ")));
}

void TestPictureFiles::thePdfsTextHoldsTheCapsAndTheCheatSheet_data()
{
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<bool>("cheatSheet");
    QTest::addColumn<QStringList>("lines"); // expressions, each matched by a line of the text
    // A positive number is the exact count; -1 asks only for more than one page.
    QTest::addColumn<int>("pages");
    QTest::newRow("German: its characters") << "de.kbf" << false
                                            << QStringList{"German", "ß", "ü", "@", "€", "AltGr \\(Mode_switch\\)"} << 1;
    QTest::newRow("German: what its dead keys make")
        << "de.kbf" << true << QStringList{"Dead key ´", "e\\s+é", "Dead key ` \\(Shift\\+´\\)"} << -1;
    // The entries' keys and results stand in columns, hence \s+ between them for any width of gap.
    // The plus signs are escaped because these are expressions.
    QTest::newRow("US compose: its sequences and macros")
        << "us-compose.kbf" << true
        << QStringList{"Compose sequences", "Right Alt then A\\s+á", "Right Alt then Shift\\+A\\s+Á",
                       "Shift\\+Right Alt then A\\s+ä", "Right Alt then S\\s+ß", "Macro bindings", "Ctrl\\+F1\\s+Signature",
                       "Shift\\+F1\\s+Address"}
        << 2;
    QTest::newRow("US: no cheat sheet to add") << "us.kbf" << true << QStringList{"Esc"} << 1;
}

void TestPictureFiles::thePdfsTextHoldsTheCapsAndTheCheatSheet()
{
    QFETCH(QString, keyboard);
    QFETCH(bool, cheatSheet);
    QFETCH(QStringList, lines);
    QFETCH(int, pages);
    BundledKeyboard k(keyboard.toStdString());
    QVERIFY(k.opened);
    const QByteArray pdf = fileOf(*pictureOf(k, cheatSheet), PictureFormat::Pdf);
    QVERIFY(pdf.startsWith("%PDF"));
    // With -layout a line keeps its columns side by side, so an entry's keys and its result stay
    // together for the expressions.
    const QString text = pdfToText(pdf, {"-layout"});
    if (pages > 0)
        QCOMPARE(pdfPages(text), pages);
    else
        QVERIFY(pdfPages(text) > 1);
    for (const QString &line : lines)
        QVERIFY2(text.contains(QRegularExpression(line)), qPrintable(line + " is not in\n" + text.left(3000)));
}

void TestPictureFiles::printedTextIsNoSmallerThanSixPoints_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("page");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::newRow("A4, landscape") << QPageSize::A4 << QPageLayout::Landscape;
    QTest::newRow("Letter, landscape") << QPageSize::Letter << QPageLayout::Landscape;
    // So narrow that the caps' smallest labels would be 4 points.
    QTest::newRow("A4, portrait") << QPageSize::A4 << QPageLayout::Portrait;
}

void TestPictureFiles::printedTextIsNoSmallerThanSixPoints()
{
    QFETCH(QPageSize::PageSizeId, page);
    QFETCH(QPageLayout::Orientation, orientation);
    BundledKeyboard k("de.kbf");
    QVERIFY(k.opened);
    const auto picture = pictureOf(k);
    // Painted straight through paintPages and not with fileOf, so that the test chooses the paper,
    // its orientation and the margins.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(QPageLayout(QPageSize(page), orientation, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        // The inner scope ends the painter first and then the writer, which completes the PDF.
        // Only after that may the buffer be read.
        QPainter painter(&writer);
        picture->paintPages(painter, writer);
    }
    // pdftotext's box of a word is its font's height from ascent to descent.
    const QFontMetricsF em(pictureFont(1000));
    // The height of a word's box for a font of size 1. If it came to 1.2, a box 7.2 points high
    // would mean 6 point text.
    const qreal height = (em.ascent() + em.descent()) / 1000;
    static const QRegularExpression word("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<");
    const QString boxes = pdfToText(pdf.data(), {"-bbox"});
    // A start value above any size expected, which would also remain if no word were found; the
    // count of words below rules that out.
    qreal smallest = 1000;
    QString smallestWord;
    int words = 0;
    for (auto m = word.globalMatch(boxes); m.hasNext(); ++words) {
        const auto w = m.next();
        const qreal points = (w.captured(4).toDouble() - w.captured(2).toDouble()) / height;
        if (points < smallest) {
            smallest = points;
            smallestWord = w.captured(5);
        }
    }
    QVERIFY(words > 300);
    // The slack of 0.05 absorbs rounding in the boxes: with a limit of 6, a word measured at 5.96
    // passes and one at 5.94 fails.
    QVERIFY2(smallest >= kSmallestPrintedPoints - 0.05, qPrintable(QString("%1 is %2 pt").arg(smallestWord).arg(smallest)));
}

void TestPictureFiles::thePngHasTheSizeItsResolutionAsks_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("48 dpi") << 48;
    QTest::newRow("72 dpi") << 72;
    QTest::newRow("96 dpi: the editor at 100 %") << 96;
    QTest::newRow("144 dpi") << 144;
    QTest::newRow("192 dpi: the editor at a scale factor of 2") << 192;
}

void TestPictureFiles::thePngHasTheSizeItsResolutionAsks()
{
    QFETCH(int, dpi);
    BundledKeyboard k("de.kbf");
    QVERIFY(k.opened);
    const auto picture = pictureOf(k);
    const QImage png = pngOf(*picture, dpi);
    QVERIFY(!png.isNull());
    const QSize size = picture->canvasSize();
    // Layout units are 1/96 inch and a started pixel counts as a whole one: 1001 units at 144 dpi
    // are 1501.5, so 1502 pixels.
    QCOMPARE(png.size(), QSize(int(std::ceil(size.width() * dpi / 96.0)), int(std::ceil(size.height() * dpi / 96.0))));
    // PNG stores its resolution per metre, and an inch is 0.0254 m: 96 dpi becomes 3779.5, rounded
    // to 3780.
    QCOMPARE(png.dotsPerMeterX(), int(std::lround(dpi / 0.0254)));
    // The whole picture at that size: it and the 96 dpi picture, the
    // larger brought down to the smaller's size, differ only by the
    // softening of the scaling.
    QImage a = png, b = pngOf(*picture, kPictureDpi);
    // From here a is the smaller, so b is only ever scaled down, whether the row's resolution lies
    // below or above 96.
    if (a.width() > b.width())
        std::swap(a, b);
    // The aspect ratio is ignored because both sides were rounded up separately; the loop below
    // needs exactly equal sizes.
    b = b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A pixel can add up to 765, so three million of them could already overflow 32 bits.
    qint64 difference = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // The mean per colour channel, on the scale of 0 to 255.
    const double mean = double(difference) / (3.0 * a.width() * a.height());
    QVERIFY2(mean < 12, qPrintable(QString("the picture differs by %1 a channel on average").arg(mean)));
    // The keyboard is wider than a page of text, and its tray under the title.
    QVERIFY(picture->trayRect().width() > 900);
    QVERIFY(picture->trayRect().top() > 40);
}

void TestPictureFiles::thePngsCapsAreTheFacesTheEditorDraws_data()
{
    QTest::addColumn<int>("dpi");
    // Only whole ratios, so that every cap edge falls on a pixel. At 144 dpi a cap at 101 would
    // start at 151.5 and could not be compared exactly.
    QTest::newRow("1x") << 96;
    QTest::newRow("2x") << 192;
}

void TestPictureFiles::thePngsCapsAreTheFacesTheEditorDraws()
{
    QFETCH(int, dpi);
    BundledKeyboard k("de.kbf");
    QVERIFY(k.opened);
    const auto picture = pictureOf(k);
    const QImage png = pngOf(*picture, dpi);
    QVERIFY(!png.isNull());
    const qreal ratio = dpi / 96.0;
    KeyFaceKit kit;
    KeyFaceStyle style;
    // pictureOf leaves the face at its default, so the expected caps must be drawn with that same
    // default.
    style.face = PictureOptions().face;
    int compared = 0;
    for (const CKeyW &key : k.doc().keys()) {
        const QRect cap = picture->capRect(key.m_scanCode);
        if (cap.isEmpty())
            continue;
        const KeyFaceContent content = keyFaceContent(key, CapOptions(), CapWords(k.app.services.strings));
        const QImage face = renderKeyFace(cap.width(), cap.height(), content, style, ratio, kit).convertToFormat(QImage::Format_RGB32);
        // The cap's place in the PNG's pixels: at 2x a cap at 101, 60 starts at 202, 120. The size
        // comes from the rendered face, so both images match in extent.
        const QRect pixels(QPoint(int(cap.left() * ratio), int(cap.top() * ratio)), face.size());
        // Every pixel must be equal, without tolerance.
        QVERIFY2(png.copy(pixels) == face, key.m_keyName.c_str());
        ++compared;
    }
    // Keys without a cap are skipped above, so the count is what shows that the whole keyboard was
    // compared.
    QCOMPARE(compared, 105);
}

void TestPictureFiles::theCheatSheetListsWhatTheDeadKeysMake()
{
    BundledKeyboard k("de.kbf");
    QVERIFY(k.opened);
    const auto sections = cheatSheetOf(k.doc().keyboard(), k.app.services.strings, CapWords(k.app.services.strings), "en_US.UTF-8");
    // Finds the section by its exact title and the entry by its exact keys, so "e" and "E" are
    // different entries. The first entry with those keys decides; a missing section or entry gives
    // false.
    auto makes = [&](const QString &title, const QString &keys, const QString &result) {
        for (const CheatSheetSection &s : sections)
            if (s.title == title)
                for (const CheatSheetEntry &e : s.entries)
                    if (e.keys == keys)
                        return e.result == result;
        return false;
    };
    QVERIFY(makes(QString::fromUtf8("Dead key ´"), "e", QString::fromUtf8("é")));
    QVERIFY(makes(QString::fromUtf8("Dead key ´"), "E", QString::fromUtf8("É")));
    QVERIFY(makes(QString::fromUtf8("Dead key ` (Shift+´)"), "a", QString::fromUtf8("à")));
    QVERIFY(makes(QString::fromUtf8("Dead key ^"), "o", QString::fromUtf8("ô")));
    // The German keyboard has no compose sequences or macros of its own.
    for (const CheatSheetSection &s : sections)
        QCOMPARE(s.kind, CheatSheetSection::Kind::DeadKey);
}

// The tests measure fonts and paint, which needs a GUI application object, so the guiless main
// would not do.
QTEST_MAIN(TestPictureFiles)
#include "tst_picture_files.moc"
