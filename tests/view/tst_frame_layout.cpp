/*
 * Checks the calculations behind the main window against tables of worked cases: how its height is
 * split into panes, how a rectangle grows, which scan code a Qt key event gives, where the keysym
 * dialog opens and whether a saved position reads back. A slot ending in _data fills the table,
 * and Qt Test then runs the slot of the same name once for each row. The functions under test take
 * and return plain values, so no window is opened and no row depends on another.
 */
#include "view/frame/frame_layout.h"
#include "view/frame/dialog_placement.h"
#include "view/keyboard/key_message.h"
#include "view/keyboard/morva_view.h"

#include <QKeyEvent>
#include <QTest>

using namespace morva;

// Qt Test keeps the table's values by their meta-type, so Rect has to be declared to it before
// addColumn and QFETCH use it.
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
    void theKeysymDialogOpensOffTheKeyCaps_data();
    void theKeysymDialogOpensOffTheKeyCaps();
    void aRememberedPlaceReadsBack_data();
    void aRememberedPlaceReadsBack();
};

// The 17 taken off besides the lower pane is the scroll bar's height, which the test passes in.
// With 500 available and unit 16 the lower pane gets 104 in mapping mode, which leaves 500 - 104 -
// 17 = 379 for the keyboard.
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
    // 15 - 6 - 17 is -8; the keyboard height stops at 0 and does not go negative.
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

// The amount is the smaller of left and top: 12 and 8 give 8, so each side moves out by 8 and the
// result is 4, 0, 408, 158. A rectangle that touches either axis has a margin of 0 and stays as it
// is.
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

// For plain keys the X keycode is the scan code plus 8, so 38 gives 0x1E. Extended keys add 0x100,
// as right Ctrl does with 0x11D.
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
    // Num Lock carries the extended bit and Pause does not, which is what tells 0x145 from 0x45.
    QTest::newRow("Num Lock") << press << int(Qt::Key_NumLock) << 77u << 0 << true << 0x145 << false << 0;
    QTest::newRow("Pause") << press << int(Qt::Key_Pause) << 127u << 0 << true << 0x45 << false << 0;
    QTest::newRow("left arrow") << press << int(Qt::Key_Left) << 113u << 0 << true << 0x14B << false << 37;
    QTest::newRow("with Alt: system key") << press << int(Qt::Key_A) << 38u << int(Qt::AltModifier) << true << 0x1E << true << 0;
    QTest::newRow("F10: system key") << press << int(Qt::Key_F10) << 76u << 0 << true << 0x44 << true << 0;
    QTest::newRow("releases give nothing") << release << int(Qt::Key_A) << 38u << 0 << false << 0 << false << 0;
    // Print Screen is taken on its release, the reverse of the other keys here, so its press must
    // give nothing or the key would count twice.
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

// Places keep 4 pixels off what they avoid: right of the window 100 + 900 + 4 = 1004, left of it
// 1000 - 600 - 4 = 396, below the keyboard 60 + 260 + 4 = 324 and above the window 600 - 500 - 4 =
// 96.
void TestFrameLayout::theKeysymDialogOpensOffTheKeyCaps_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("keyboard");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<QRect>("cap"); // the cap the dialog edits
    QTest::addColumn<QRect>("screen");
    const QRect full(0, 0, 1920, 1080);
    // On a 1920x1080 screen. The keyboard fills the window but for its menus and its lower pane.
    QTest::newRow("room on the right") << QRect(100, 100, 900, 430) << QRect(105, 160, 890, 260) << QSize(600, 500)
                                       << QPoint(1004, 100) << QRect() << full;
    QTest::newRow("window on the right: on its left") << QRect(1000, 100, 900, 430) << QRect(1005, 160, 890, 260)
                                                       << QSize(600, 500) << QPoint(396, 100) << QRect() << full;
    QTest::newRow("wide window: below the keyboard") << QRect(0, 0, 1900, 430) << QRect(5, 60, 1890, 260)
                                                     << QSize(600, 500) << QPoint(0, 324) << QRect() << full;
    QTest::newRow("window at the bottom: above it") << QRect(0, 600, 1900, 430) << QRect(5, 660, 1890, 260)
                                                    << QSize(600, 500) << QPoint(0, 96) << QRect() << full;
    // No place is free of the keyboard: the one on the screen that covers least of it.
    QTest::newRow("full-screen window: least covered") << QRect(0, 0, 1920, 1080) << QRect(0, 60, 1920, 700)
                                                       << QSize(600, 500) << QPoint(0, 580) << QRect() << full;
    // A 1280x720 screen filled by the window: the dialog covers part of the
    // keyboard wherever it goes, but not the cap it edits.
    const QRect small(0, 0, 1280, 720);
    // In the lower left corner the dialog would span x 0 to 585 and y 330 to 720 and cover the cap
    // at 330, 340. So it goes to the right: 1280 - 585 = 695 and 720 - 390 = 330.
    QTest::newRow("720 pixels, E on the left") << QRect(0, 0, 1280, 690) << QRect(5, 60, 1270, 400) << QSize(585, 390)
                                               << QPoint(695, 330) << QRect(330, 340, 40, 40) << small;
    QTest::newRow("720 pixels, a key on the right") << QRect(0, 0, 1280, 690) << QRect(5, 60, 1270, 400)
                                                    << QSize(585, 390) << QPoint(0, 330) << QRect(1100, 400, 40, 40)
                                                    << small;
}

void TestFrameLayout::theKeysymDialogOpensOffTheKeyCaps()
{
    QFETCH(QRect, window);
    QFETCH(QRect, keyboard);
    QFETCH(QSize, dialog);
    QFETCH(QPoint, expected);
    QFETCH(QRect, cap);
    QFETCH(QRect, screen);
    const QPoint placed = placeBesideKeyboard(window, keyboard, dialog, screen, cap);
    QCOMPARE(placed, expected);
    QVERIFY(screen.contains(QRect(placed, dialog)));
    // A null cap intersects nothing, so this check matters in the rows that give one.
    QVERIFY(!QRect(placed, dialog).intersects(cap));
}

void TestFrameLayout::aRememberedPlaceReadsBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("corner") << "123 45" << true << QPoint(123, 45);
    // A screen to the left of the main one has negative coordinates, so a minus sign has to be
    // read.
    QTest::newRow("left of a second screen") << "-1280 0" << true << QPoint(-1280, 0);
    QTest::newRow("one number") << "123" << false << QPoint();
    QTest::newRow("words") << "left top" << false << QPoint();
    QTest::newRow("trailing text") << "1 2 3" << false << QPoint();
    QTest::newRow("empty") << "" << false << QPoint();
}

void TestFrameLayout::aRememberedPlaceReadsBack()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(QPoint, position);
    const auto read = positionFromSetting(value.toStdString());
    QCOMPARE(read.has_value(), valid);
    if (valid) {
        QCOMPARE(*read, position);
        // Writing the position and reading it again gives the same value, so both functions agree
        // on the format.
        QCOMPARE(positionFromSetting(positionSetting(*read)), read);
    }
}

// Runs without an application object, so tests added here must not create widgets.
QTEST_APPLESS_MAIN(TestFrameLayout)
#include "tst_frame_layout.moc"
