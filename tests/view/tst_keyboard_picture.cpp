// The keyboard picture of mapping mode on the bundled keyboards: each cap
// shows what the edited keyboard types and is named so; the desktop's label
// moves to the tool tip and the description, and View > Key Labels on Caps
// brings the labels back.
#include "bundled_frame.h"

#include "view/editors/keysym_dialog.h"
#include "view/frame/command_ids.h"
#include "view/keyboard/key_cap_content.h"

#include <QAccessible>

using namespace morva;

namespace {
CItemW *itemOf(CMorvaView &view, int scanCode)
{
    for (const auto &item : view.items())
        if (item->m_scanCode == scanCode)
            return item.get();
    return nullptr;
}

QAccessibleInterface *capOf(CMorvaView &view, int scanCode)
{
    QAccessibleInterface *keyboard = QAccessible::queryAccessibleInterface(&view);
    for (size_t i = 0; i < view.items().size(); ++i)
        if (view.items()[i]->m_scanCode == scanCode)
            return keyboard->child(static_cast<int>(i));
    return nullptr;
}

// What the cap shows once painted.
KeyFaceContent shown(test::BundledFrame &f, int scanCode)
{
    f.view().repaint();
    CItemW *item = itemOf(f.view(), scanCode);
    return item ? item->content() : KeyFaceContent();
}
} // namespace

class TestKeyboardPicture : public QObject {
    Q_OBJECT
private slots:
    void capsShowWhatTheKeyboardTypes_data();
    void capsShowWhatTheKeyboardTypes();
    void keyLabelsOnCapsBringBackTheDesktopsLabels();
    void keyNamesAreTheInterfacesWords_data();
    void keyNamesAreTheInterfacesWords();
    void theToolTipNamesTheLabelAndEveryKeysym();
};

void TestKeyboardPicture::capsShowWhatTheKeyboardTypes_data()
{
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("legends");
    // The German keyboard under a US desktop (whose names and labels say Y and Z).
    QTest::newRow("the key that types z") << 0x15 << "z" << "Z" << QStringList{"", "Z", QString::fromUtf8("←"), QString::fromUtf8("¥")};
    QTest::newRow("the key that types y") << 0x2C << "y" << "Y" << QStringList{"", "Y", QString::fromUtf8("»"), QString::fromUtf8("›")};
    QTest::newRow("an umlaut") << 0x1A << QString::fromUtf8("ü") << QString::fromUtf8("Ü")
                               << QStringList{"", QString::fromUtf8("Ü"), QString::fromUtf8("◌̈"), QString::fromUtf8("◌̊")};
    QTest::newRow("a dead key: its accent, named by its keysym")
        << 0x0D << QString::fromUtf8("◌́") << "dead_acute"
        << QStringList{"", QString::fromUtf8("◌̀"), QString::fromUtf8("◌̧"), QString::fromUtf8("◌̨")};
    QTest::newRow("no character: the key's name") << 0x0E << "Backspace" << "Backspace" << QStringList{"", "", "", ""};
    QTest::newRow("a space is named") << 0x39 << "Space" << "Space" << QStringList{"", "", "", ""};
    QTest::newRow("the Mode_switch key") << 0x138 << "AltGr" << "AltGr" << QStringList{"", "", "", ""};
}

void TestKeyboardPicture::capsShowWhatTheKeyboardTypes()
{
    QFETCH(int, scanCode);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QStringList, legends);
    test::BundledFrame f;
    QVERIFY(f.opened);
    const KeyFaceContent content = shown(f, scanCode);
    QCOMPARE(content.text, text);
    QCOMPARE((QStringList{content.legends[0], content.legends[1], content.legends[2], content.legends[3]}), legends);
    QAccessibleInterface *cap = capOf(f.view(), scanCode);
    QVERIFY(cap);
    QCOMPARE(cap->text(QAccessible::Name), name);
    // Its keysym dialog is titled as the cap names it.
    f.view().selectItemAt(itemOf(f.view(), scanCode)->m_rect.center());
    f.frame->openKeysymDialog();
    QVERIFY(f.frame->keysymDialog());
    QCOMPARE(f.frame->keysymDialog()->windowTitle(),
             QString("Key %1 (scan code %2)").arg(name, "0x" + QString::number(scanCode, 16)));
}

void TestKeyboardPicture::keyLabelsOnCapsBringBackTheDesktopsLabels()
{
    test::BundledFrame f;
    QAccessibleInterface *cap = capOf(f.view(), 0x15);
    // What the desktop calls the key is read with its description.
    QVERIFY2(cap->text(QAccessible::Description).startsWith("Key label on the desktop: Y; "),
             qPrintable(cap->text(QAccessible::Description)));
    QVERIFY(f.frame->commands().trigger(cmd::KeyLabelsOnCaps));
    QVERIFY(f.frame->commands().action(cmd::KeyLabelsOnCaps)->isChecked());
    const KeyFaceContent labelled = shown(f, 0x15);
    QCOMPARE(labelled.text, QString("Y"));
    QCOMPARE(cap->text(QAccessible::Name), QString("Y"));
    QCOMPARE(f.app.settings.value(CMainFrame::kLabelsOnCapsSetting), std::optional<std::string>("1"));
}

void TestKeyboardPicture::keyNamesAreTheInterfacesWords_data()
{
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<QStringList>("names"); // Backspace, Right Shift, Space, Left
    QTest::newRow("English") << "MORVA.NLS" << QStringList{"Backspace", "Right Shift", "Space", "Left"};
    QTest::newRow("French") << "morva.fra.nls"
                            << QStringList{QString::fromUtf8("Retour arrière"), "Maj droite", "Espace", QString::fromUtf8("Flèche gauche")};
    QTest::newRow("German") << "morva.deu.nls"
                            << QStringList{QString::fromUtf8("Rücktaste"), "Umschalt rechts", "Leertaste", "Nach links"};
}

void TestKeyboardPicture::keyNamesAreTheInterfacesWords()
{
    QFETCH(QString, bundle);
    QFETCH(QStringList, names);
    test::BundledFrame f("de.kbf", qPrintable(bundle));
    QStringList shownNames, capNames;
    for (int scanCode : {0x0E, 0x36, 0x39, 0x14B}) {
        shownNames << shown(f, scanCode).text;
        capNames << capOf(f.view(), scanCode)->text(QAccessible::Name);
    }
    QCOMPARE(shownNames, names);
    QCOMPARE(capNames, names);
}

void TestKeyboardPicture::theToolTipNamesTheLabelAndEveryKeysym()
{
    test::BundledFrame f;
    const CKeyW *key = f.doc().keyOfScanCode(0x0D);
    QVERIFY(key);
    const QStringList tip = capToolTip(f.app.services.strings, *key, false, f.view().capWords()).split('\n');
    QCOMPARE(tip, (QStringList{"Key dead_acute (scan code 0xd)", "Key label on the desktop: =",
                               QString::fromUtf8("Column 1: ◌́ (dead_acute)"), QString::fromUtf8("Column 2: ◌̀ (dead_grave)"),
                               QString::fromUtf8("Column 3: ◌̧ (dead_cedilla)"), QString::fromUtf8("Column 4: ◌̨ (dead_ogonek)")}));
}

QTEST_MAIN(TestKeyboardPicture)
#include "tst_keyboard_picture.moc"
