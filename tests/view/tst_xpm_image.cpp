/*
 * Checks xpmImage against a small hand-written image pixel by pixel, against Qt's own XPM reader
 * for the bundled images, and against broken text, which must give a null image. The bundled
 * images are read from the source tree through MORVA_SOURCE_DIR, so that tree has to be present
 * when the test runs.
 */
#include "view/widgets/xpm_image.h"

#include <QFile>
#include <QTest>

using namespace morva;

namespace {
// The header gives width 2, height 2, two colours and one character per pixel. The dots lie on the
// diagonal, so a reader that mirrors the rows is caught. The comment between the strings must be
// skipped.
const char kTwoByTwo[] = "/* XPM */\nstatic const char *t[] = {\n"
                         "/* width height colours chars */\n"
                         "\"2 2 2 1\",\n\"  c None\",\n\". c #102030\",\n"
                         "\". \",\n\" .\"};\n";

QByteArray imageFile(const char *name)
{
    QFile f(QStringLiteral(MORVA_SOURCE_DIR "/resources/images/") + name);
    // A file that can't be opened gives an empty array, which the caller checks before decoding.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestXpmImage : public QObject {
    Q_OBJECT
private slots:
    void readsPixelsAndTransparency();
    void readsTheBundleImages_data();
    void readsTheBundleImages();
    void incompleteTextGivesANullImage_data();
    void incompleteTextGivesANullImage();
};

void TestXpmImage::readsPixelsAndTransparency()
{
    QImage image = xpmImage(kTwoByTwo);
    QCOMPARE(image.size(), QSize(2, 2));
    QCOMPARE(image.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    // Only alpha is compared here, which leaves the colour of a transparent pixel open.
    QCOMPARE(qAlpha(image.pixel(1, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(0, 1)), 0);
    QCOMPARE(image.pixel(1, 1), qRgb(0x10, 0x20, 0x30));
}

void TestXpmImage::readsTheBundleImages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("icon") << "icon128.xpm" << QSize(32, 32);
    // 13 buttons of 16 pixels make the width of 208.
    QTest::newRow("toolbar: thirteen 16-pixel buttons") << "toolbar128.xpm" << QSize(208, 16);
    QTest::newRow("toolbar at twice the size") << "toolbar128x2.xpm" << QSize(416, 32);
    QTest::newRow("move cursor") << "cursor149.xpm" << QSize(32, 32);
    QTest::newRow("second cursor") << "cursor150.xpm" << QSize(32, 32);
}

void TestXpmImage::readsTheBundleImages()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QByteArray source = imageFile(name.toLatin1().constData());
    QVERIFY(!source.isEmpty());
    QImage image = xpmImage(source);
    QCOMPARE(image.size(), size);
    // The same pixels Qt's file reader gives.
    QImage reference;
    QVERIFY(reference.loadFromData(source, "XPM"));
    // QImage treats images of different formats as unequal, so both are brought to ARGB32 first.
    QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), reference.convertToFormat(QImage::Format_ARGB32));
}

void TestXpmImage::incompleteTextGivesANullImage_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no header numbers") << QByteArray("\"two by two\"");
    QTest::newRow("a row missing") << QByteArray("\"2 2 1 1\",\". c #000000\",\"..\"");
    // The second row has one character where 2 pixels of 1 character need two.
    QTest::newRow("a row too short") << QByteArray("\"2 2 1 1\",\". c #000000\",\"..\",\".\"");
    // Two colours are announced but one is given, so the pixel row stands where the second colour
    // should be.
    QTest::newRow("a colour missing") << QByteArray("\"1 1 2 1\",\". c #000000\",\".\"");
    QTest::newRow("unterminated string") << QByteArray("\"1 1 1 1\",\". c #000000\",\".");
    // The text is complete and its empty row matches the width, yet the result must still be null.
    QTest::newRow("zero width") << QByteArray("\"0 1 1 1\",\". c #000000\",\"\"");
}

void TestXpmImage::incompleteTextGivesANullImage()
{
    QFETCH(QByteArray, source);
    QVERIFY(xpmImage(source).isNull());
}

QTEST_MAIN(TestXpmImage)
#include "tst_xpm_image.moc"
