#include "view/frame/frame_layout.h"
#include "view/keyboard/key_message.h"

#include <QKeyEvent>
#include <QTest>

using namespace morva;

Q_DECLARE_METATYPE(morva::Rect)

class TestFrameLayout : public QObject {
    Q_OBJECT
private slots:
    void paneHeightsForADialogBaseUnit_data();
    void paneHeightsForADialogBaseUnit();
    void fittingGrowsByTheSmallerMargin_data();
    void fittingGrowsByTheSmallerMargin();
    void keyEventsBecomeScanCodes_data();
    void keyEventsBecomeScanCodes();
};

void TestFrameLayout::paneHeightsForADialogBaseUnit_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("design");
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<int>("lower");
    QTest::newRow("mapping, unit 16") << 500 << 16 << false << 500 - 104 - 17 << 104;
    QTest::newRow("design, unit 16") << 500 << 16 << true << 500 - 84 - 17 << 84;
    QTest::newRow("too low for twice the row") << 200 << 16 << false << 200 - 4 - 17 << 4;
    QTest::newRow("low frame gives the row 4") << 60 << 8 << false << 60 - 4 - 17 << 4;
    QTest::newRow("smaller than row and scroll bar") << 15 << 1 << false << 0 << 6;
}

void TestFrameLayout::paneHeightsForADialogBaseUnit()
{
    QFETCH(int, available);
    QFETCH(int, unit);
    QFETCH(bool, design);
    QFETCH(int, keyboard);
    QFETCH(int, lower);
    PaneHeights h = paneHeights(available, unit, design, 17);
    QCOMPARE(h.keyboard, keyboard);
    QCOMPARE(h.lower, lower);
}

void TestFrameLayout::fittingGrowsByTheSmallerMargin_data()
{
    QTest::addColumn<Rect>("bounds");
    QTest::addColumn<Rect>("fitted");
    QTest::newRow("the example") << Rect{12, 8, 400, 150} << Rect{4, 0, 408, 158};
    QTest::newRow("all zero stays") << Rect{} << Rect{};
    QTest::newRow("at the origin") << Rect{0, 10, 50, 60} << Rect{0, 10, 50, 60};
}

void TestFrameLayout::fittingGrowsByTheSmallerMargin()
{
    QFETCH(Rect, bounds);
    QFETCH(Rect, fitted);
    QCOMPARE(fitRectangle(bounds), fitted);
}

void TestFrameLayout::keyEventsBecomeScanCodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<uint>("xKeycode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<bool>("system");
    QTest::addColumn<int>("virtualKey");
    const int press = QEvent::KeyPress, release = QEvent::KeyRelease;
    QTest::newRow("letter A") << press << int(Qt::Key_A) << 38u << 0 << true << 0x1E << false << 0;
    QTest::newRow("Esc") << press << int(Qt::Key_Escape) << 9u << 0 << true << 0x1 << false << 0;
    QTest::newRow("right Ctrl is extended") << press << int(Qt::Key_Control) << 105u << 0 << true << 0x11D << false << 0;
    QTest::newRow("keypad Enter is extended") << press << int(Qt::Key_Enter) << 104u << 0 << true << 0x11C << false << 0;
    QTest::newRow("Num Lock") << press << int(Qt::Key_NumLock) << 77u << 0 << true << 0x145 << false << 0;
    QTest::newRow("Pause") << press << int(Qt::Key_Pause) << 127u << 0 << true << 0x45 << false << 0;
    QTest::newRow("left arrow") << press << int(Qt::Key_Left) << 113u << 0 << true << 0x14B << false << 37;
    QTest::newRow("with Alt: system key") << press << int(Qt::Key_A) << 38u << int(Qt::AltModifier) << true << 0x1E << true << 0;
    QTest::newRow("F10: system key") << press << int(Qt::Key_F10) << 76u << 0 << true << 0x44 << true << 0;
    QTest::newRow("releases give nothing") << release << int(Qt::Key_A) << 38u << 0 << false << 0 << false << 0;
    QTest::newRow("Print Screen press gives nothing") << press << int(Qt::Key_Print) << 107u << 0 << false << 0 << false << 0;
    QTest::newRow("Print Screen release is 0x137") << release << int(Qt::Key_Print) << 107u << 0 << true << 0x137 << false << 0x2C;
}

void TestFrameLayout::keyEventsBecomeScanCodes()
{
    QFETCH(int, type);
    QFETCH(int, qtKey);
    QFETCH(uint, xKeycode);
    QFETCH(int, modifiers);
    QFETCH(bool, valid);
    QFETCH(int, scanCode);
    QFETCH(bool, system);
    QFETCH(int, virtualKey);
    QKeyEvent e(QEvent::Type(type), qtKey, Qt::KeyboardModifiers(modifiers), xKeycode, 0, 0);
    KeyMessage m = keyMessageFromEvent(e);
    QCOMPARE(m.valid, valid);
    if (!valid)
        return;
    QCOMPARE(m.scanCode, scanCode);
    QCOMPARE(m.system, system);
    QCOMPARE(m.virtualKey, virtualKey);
}

QTEST_APPLESS_MAIN(TestFrameLayout)
#include "tst_frame_layout.moc"
