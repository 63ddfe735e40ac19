/*
 * Renders the icons a MorvaStyle hands out and judges them by their pixels rather than against
 * stored pictures. The toolbar extension arrows and the history arrows are checked by how much ink
 * falls in each half of the image, which shows where they point and whether they are symmetric.
 * Another icon is compared with what the Fusion style gives, to show that it is passed through.
 * The last test puts the style on a real toolbar too narrow for its actions and waits for the
 * extension button. One test changes the application's layout direction, which the others share,
 * and sets it back.
 */
#include "view/widgets/morva_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace morva;

class TestMorvaStyle : public QObject {
    Q_OBJECT
private slots:
    void drawsTheToolbarArrowsItself_data();
    void drawsTheToolbarArrowsItself();
    void drawsTheHistoryArrowsItself_data();
    void drawsTheHistoryArrowsItself();
    void leavesOtherIconsToTheDesktopStyle();
    void wrapsTheStyleItIsGiven();
    void aNarrowToolbarShowsTheArrow();
};

namespace {
// Pixels drawn (not transparent) in each half of the icon.
std::pair<int, int> inkByHalf(const QImage &image, bool leftRight)
{
    // Both directions are split at half the width, so the image has to be square. At 16 by 16,
    // positions 0 to 7 count as first and 8 to 15 as second.
    int first = 0, second = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ((leftRight ? x : y) < image.width() / 2 ? first : second)++;
    return {first, second};
}
} // namespace

void TestMorvaStyle::drawsTheToolbarArrowsItself_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("horizontal toolbar") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << true;
    QTest::newRow("vertical toolbar") << int(QStyle::SP_ToolBarVerticalExtensionButton) << false;
}

void TestMorvaStyle::drawsTheToolbarArrowsItself()
{
    QFETCH(int, icon);
    QFETCH(bool, horizontal);
    MorvaStyle style;
    QIcon arrow = style.standardIcon(QStyle::StandardPixmap(icon));
    QVERIFY(!arrow.isNull());
    // Converted to ARGB32 so that the alpha of a pixel can be read the same way whatever format
    // the pixmap had.
    QImage image = arrow.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(16, 16));
    // Two chevrons side by side (or one above the other): ink in both halves
    // along the toolbar, and the icon the same turned a quarter.
    auto [first, second] = inkByHalf(image, horizontal);
    QVERIFY(first > 4 && second > 4);
    auto [across1, across2] = inkByHalf(image, !horizontal);
    QVERIFY(std::abs(across1 - across2) <= 2); // symmetric across the toolbar
    // Only alpha is compared further down, so the black passed here need not match the colour the
    // style picked.
    QImage other = toolbarExtensionArrow(!horizontal, Qt::black).toImage().convertToFormat(QImage::Format_ARGB32);
    QTransform quarter;
    // Positive angles turn clockwise on screen, where y grows downwards: an arrow to the right
    // would come out pointing down. The vertical icon is turned the other way to land on the
    // horizontal one.
    quarter.rotate(horizontal ? 90 : -90);
    QImage turned = image.transformed(quarter);
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            differing += (qAlpha(turned.pixel(x, y)) > 0) != (qAlpha(other.pixel(x, y)) > 0);
    // Up to 16 of the 256 pixels may differ, which leaves room for edges that are smoothed
    // differently in the two directions.
    QVERIFY(differing <= 16);
}

void TestMorvaStyle::drawsTheHistoryArrowsItself_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("pointsLeft");
    QTest::newRow("back") << int(QStyle::SP_ArrowBack) << false << true;
    QTest::newRow("forward") << int(QStyle::SP_ArrowForward) << false << false;
    // Back and forward swap sides in a right-to-left layout, so this row expects the direction of
    // the plain forward arrow.
    QTest::newRow("back, right to left") << int(QStyle::SP_ArrowBack) << true << false;
    QTest::newRow("forward, right to left") << int(QStyle::SP_ArrowForward) << true << true;
}

void TestMorvaStyle::drawsTheHistoryArrowsItself()
{
    QFETCH(int, icon);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, pointsLeft);
    MorvaStyle style;
    QWidget widget;
    widget.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The widget is passed for its layout direction; the application's own is still left to right
    // at this point, so the right-to-left rows fail if the widget is ignored.
    QIcon arrow = style.standardIcon(QStyle::StandardPixmap(icon), nullptr, &widget);
    QVERIFY(!arrow.isNull());
    // Sharp on screens scaled twice as well.
    QVERIFY(arrow.availableSizes().contains(QSize(16, 16)));
    QVERIFY(arrow.availableSizes().contains(QSize(32, 32)));
    QImage image = arrow.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    // The head holds more ink than the tail; the arrow is level.
    auto [left, right] = inkByHalf(image, true);
    // The margin of 3 pixels keeps an evenly spread shape from passing as an arrow. On failure
    // both counts are printed.
    QVERIFY2(pointsLeft ? left > right + 3 : right > left + 3, qPrintable(QString("%1 %2").arg(left).arg(right)));
    auto [top, bottom] = inkByHalf(image, false);
    QVERIFY(std::abs(top - bottom) <= 3);
    // The same arrow without a widget, in the application's direction.
    QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QImage fromApplication = style.standardIcon(QStyle::StandardPixmap(icon)).pixmap(16, 16).toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
    // Set back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the tests after it with a mirrored application.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(fromApplication, image);
}

void TestMorvaStyle::leavesOtherIconsToTheDesktopStyle()
{
    // An icon every style draws: the one the base style gives, pixel for pixel.
    MorvaStyle style("Fusion");
    // The factory gives a new style that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    QIcon fromBase = fusion->standardIcon(QStyle::SP_TitleBarCloseButton);
    QIcon ours = style.standardIcon(QStyle::SP_TitleBarCloseButton);
    // Two null icons would give equal, empty images, and the comparison below would then prove
    // nothing.
    QVERIFY(!fromBase.isNull() && !ours.isNull());
    QCOMPARE(ours.pixmap(16, 16).toImage(), fromBase.pixmap(16, 16).toImage());
}

void TestMorvaStyle::wrapsTheStyleItIsGiven()
{
    // The style a user chose with -style or QT_STYLE_OVERRIDE stays theirs.
    QCOMPARE(MorvaStyle("Windows").baseStyle()->name().toLower(), QString("windows"));
    // The temporary style lives until the end of the whole expression, long enough for its base
    // style to be asked for the name. Lower case makes the check independent of how the style
    // spells itself.
    QCOMPARE(MorvaStyle("Fusion").baseStyle()->name().toLower(), QString("fusion"));
}

void TestMorvaStyle::aNarrowToolbarShowsTheArrow()
{
    // Declared before the window, so it is destroyed after it and outlives both the window and the
    // toolbar that use it.
    MorvaStyle style; // a widget does not own the style it is given
    QWidget window;
    window.setStyle(&style);
    auto *bar = new QToolBar(&window);
    // A style set on a widget does not reach its children, so the bar has to be given it as well.
    bar->setStyle(window.style());
    // Twenty labelled actions do not fit into 120 pixels, which forces the bar to overflow.
    for (int i = 0; i < 20; ++i)
        bar->addAction(QString("Action %1").arg(i));
    window.resize(120, 40);
    // The window has no layout that would size the bar, so it is given its narrow width by hand.
    bar->resize(120, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The object name is the one Qt gives its own extension button; there is no public accessor
    // for it.
    QToolButton *extension = bar->findChild<QToolButton *>("qt_toolbar_ext_button");
    QVERIFY(extension);
    // The button may appear only once the layout has run from the event loop, so the check is
    // repeated until it holds or times out.
    QTRY_VERIFY(extension->isVisible());
    QVERIFY(!extension->icon().isNull());
}

QTEST_MAIN(TestMorvaStyle)
#include "tst_morva_style.moc"
