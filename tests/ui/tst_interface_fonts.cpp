// The interface font for languages written in other letters than Latin.
#include "ui/qt_interface_fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTest>

using namespace morva;

class TestInterfaceFonts : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QApplication::setFont(m_desktop); }
    void latinLanguagesKeepTheDesktopFont_data();
    void latinLanguagesKeepTheDesktopFont();
    void japaneseGetsAJapaneseFontBehindTheDesktopOne();
    void aWritingSystemWithoutAFontIsRefused();

private:
    const QFont m_desktop = QApplication::font();
};

void TestInterfaceFonts::latinLanguagesKeepTheDesktopFont_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"en", "de", "fr", "es"})
        QTest::newRow(locale) << locale;
}

void TestInterfaceFonts::latinLanguagesKeepTheDesktopFont()
{
    QFETCH(QString, locale);
    bool looked = false;
    QtInterfaceFonts fonts([&looked] { looked = true; });
    QVERIFY(fonts.useFor(locale.toStdString()));
    QCOMPARE(QApplication::font(), m_desktop);
    // The font database (and fontconfig behind it) is not even asked.
    QVERIFY(!looked);
}

void TestInterfaceFonts::japaneseGetsAJapaneseFontBehindTheDesktopOne()
{
    if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        QSKIP("no font with Japanese letters is installed (fonts-noto-cjk)");
    int looked = 0;
    QtInterfaceFonts fonts([&looked] { ++looked; });
    QVERIFY(fonts.useFor("ja"));
    QVERIFY(fonts.useFor("ja"));
    QCOMPARE(looked, 1);
    const QStringList families = QApplication::font().families();
    // The desktop's family still comes first and draws Latin text.
    QCOMPARE(families.first(), m_desktop.families().value(0, m_desktop.family()));
    QCOMPARE(families.size(), 2);
    QVERIFY2(QFontDatabase::writingSystems(families.last()).contains(QFontDatabase::Japanese), qPrintable(families.last()));
    // Noto CJK has a family for each region: the Japanese one, sans serif.
    if (QFontDatabase::families().contains("Noto Sans CJK JP"))
        QCOMPARE(families.last(), QString("Noto Sans CJK JP"));
    // Japanese text is drawn with real glyphs, not empty boxes.
    QFontMetrics metrics(QApplication::font());
    for (QChar c : QString("キーボード設定"))
        QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
}

void TestInterfaceFonts::aWritingSystemWithoutAFontIsRefused()
{
    if (!QFontDatabase::families(QFontDatabase::Khmer).isEmpty())
        QSKIP("a Khmer font is installed");
    QtInterfaceFonts fonts;
    QVERIFY(!fonts.useFor("km"));
    QCOMPARE(QApplication::font(), m_desktop);
}

QTEST_MAIN(TestInterfaceFonts)
#include "tst_interface_fonts.moc"
