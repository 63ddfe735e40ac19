/*
 * Checks that key faces rendered ahead of time are given out only while they still match what the
 * caller wants. startTwoKeys() orders faces for keys 3 and 7, and take() must then return an image
 * when key, size, text and colour all agree with the order. Otherwise, and for a face already
 * taken or cleared, it returns a null image.
 */
#include "view/face_prerender.h"
#include "view/fonts.h"

#include <QTest>

using namespace morva;

class TestFacePrerender : public QObject {
    Q_OBJECT
private slots:
    void aFaceIsHandedOutOnlyForWhatItWasRenderedFor_data();
    void aFaceIsHandedOutOnlyForWhatItWasRenderedFor();
    void eachFaceIsHandedOutOnce();
    void aFaceOfZeroSizeIsNull();
};

namespace {
const QColor kFace(200, 200, 160);

void startTwoKeys(FacePrerender &prerender)
{
    std::map<int, FaceOrder> orders;
    orders[3] = FaceOrder{QSize(40, 40), "Alpha"};
    orders[7] = FaceOrder{QSize(60, 30), "Shift"};
    prerender.start(std::move(orders), pictureFont(10), kFace);
}
} // namespace

void TestFacePrerender::aFaceIsHandedOutOnlyForWhatItWasRenderedFor_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("handedOut");
    // The row the others are measured against: each of them changes one thing from it.
    QTest::newRow("as ordered") << 7 << QSize(60, 30) << "Shift" << kFace << true;
    QTest::newRow("label changed since") << 7 << QSize(60, 30) << "Umschalt" << kFace << false;
    QTest::newRow("outline resized since") << 7 << QSize(60, 40) << "Shift" << kFace << false;
    QTest::newRow("system colours changed since") << 7 << QSize(60, 30) << "Shift" << QColor(Qt::gray) << false;
    QTest::newRow("key not ordered") << 5 << QSize(60, 30) << "Shift" << kFace << false;
}

void TestFacePrerender::aFaceIsHandedOutOnlyForWhatItWasRenderedFor()
{
    QFETCH(int, key);
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(bool, handedOut);
    FacePrerender prerender;
    startTwoKeys(prerender);
    QImage face = prerender.take(key, FaceOrder{size, text}, colour);
    QCOMPARE(!face.isNull(), handedOut);
    // The prepared face must equal a direct render pixel for pixel, or a key would look different
    // depending on which way its picture was made.
    if (handedOut)
        QCOMPARE(face, renderKeyFace(size.width(), size.height(), text, colour, Qt::black));
}

void TestFacePrerender::eachFaceIsHandedOutOnce()
{
    FacePrerender prerender;
    startTwoKeys(prerender);
    QVERIFY(prerender.pending());
    QVERIFY(!prerender.take(3, FaceOrder{QSize(40, 40), "Alpha"}, kFace).isNull());
    QVERIFY(prerender.take(3, FaceOrder{QSize(40, 40), "Alpha"}, kFace).isNull());
    // Key 7 has not been taken, so there is still something pending.
    QVERIFY(prerender.pending());
    prerender.clear();
    QVERIFY(!prerender.pending());
    // Key 7 was never taken before, so the null image here is the work of clear() and not of an
    // earlier take().
    QVERIFY(prerender.take(7, FaceOrder{QSize(60, 30), "Shift"}, kFace).isNull());
}

void TestFacePrerender::aFaceOfZeroSizeIsNull()
{
    FacePrerender prerender;
    std::map<int, FaceOrder> orders;
    orders[1] = FaceOrder{QSize(0, 20), "Flat"};
    prerender.start(std::move(orders), pictureFont(10), kFace);
    QVERIFY(prerender.take(1, FaceOrder{QSize(0, 20), "Flat"}, kFace).isNull());
}

QTEST_MAIN(TestFacePrerender)
#include "tst_face_prerender.moc"
