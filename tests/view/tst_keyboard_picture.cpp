// The keyboard picture of mapping mode on the bundled keyboards: each cap
// shows what the edited keyboard types and is named so; the desktop's label
// moves to the tool tip and the description, and View > Key Labels on Caps
// brings the labels back.
#include "bundled_frame.h"
#include "frame_fixture.h"

#include "view/editors/keysym_dialog.h"
#include "view/frame/command_ids.h"
#include "picture/key_cap_content.h"

#include <QAccessible>
#include <QPainter>

#include <cstdlib>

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

// The text without its accents: a letter's base, a dead key's circle.
QString withoutAccents(const QString &text)
{
    if (text.startsWith(QChar(0x25CC)))
        return QString(QChar(0x25CC));
    QString base;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            base += c;
    return base;
}

bool hasAccent(const QString &text) { return withoutAccents(text) != text; }

// The pixels of a cap's texts: the face without its rims, so that only
// what the texts draw differs between two of them.
QImage paintedTexts(const KeyFaceLayout &layout, const QSize &size, LabelFonts &fonts)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    KeyFaceStyle style;
    style.face = Qt::white;
    paintKeyFaceLayout(p, layout, style, false, fonts);
    return image;
}

// Pixels that differ clearly (by more than a quarter of the grey scale).
int clearlyDifferent(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
    return count;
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
    void everyAccentIsDrawnAtOneHundredPercent_data();
    void everyAccentIsDrawnAtOneHundredPercent();
    void deadKeysAreToldApart_data();
    void deadKeysAreToldApart();
    void zoomInMakesTheCapsLarger();
    void maximizingEnlargesTheCaps();
    void heldShiftAndAltGrShowTheirLayers();
    void showLayerShowsAColumnLarge_data();
    void showLayerShowsAColumnLarge();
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
    QTest::newRow("a dead key: its accent on a circle, named by the accent")
        << 0x0D << QString::fromUtf8("◌́") << QString::fromUtf8("´")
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
    QCOMPARE(tip, (QStringList{QString::fromUtf8("Key ´ (scan code 0xd)"), "Key label on the desktop: =",
                               QString::fromUtf8("Column 1: ◌́ (dead_acute)"), QString::fromUtf8("Column 2: ◌̀ (dead_grave)"),
                               QString::fromUtf8("Column 3: ◌̧ (dead_cedilla)"), QString::fromUtf8("Column 4: ◌̨ (dead_ogonek)")}));
}

void TestKeyboardPicture::everyAccentIsDrawnAtOneHundredPercent_data()
{
    QTest::addColumn<QString>("keyboard");
    QTest::newRow("German") << "de.kbf";
    QTest::newRow("French") << "fr.kbf";
}

// Each accented character and each dead key of the bundled keyboards, at
// the layout's size: drawn at a size where accents show, nothing of it cut,
// and its accent is pixels of its own (the cap without it differs).
void TestKeyboardPicture::everyAccentIsDrawnAtOneHundredPercent()
{
    QFETCH(QString, keyboard);
    test::BundledFrame f(keyboard.toStdString());
    QVERIFY(f.opened);
    QCOMPARE(f.view().scale(), 1.0);
    f.view().repaint();
    LabelFonts fonts;
    int accents = 0;
    QStringList problems;
    for (const auto &item : f.view().items()) {
        KeyFaceStyle style;
        style.scale = item->scale();
        const QRectF rect(QPointF(0, 0), QSizeF(item->m_rect.size()));
        const KeyFaceLayout layout = layoutKeyFace(rect, item->content(), style, fonts);
        const QImage whole = paintedTexts(layout, item->m_rect.size(), fonts);
        for (size_t i = 0; i < layout.texts.size(); ++i) {
            const PlacedText &t = layout.texts[i];
            const QString shown = t.accent.isEmpty() ? t.text : t.text + t.accent;
            if (!hasAccent(t.text) && t.accent.isEmpty())
                continue;
            ++accents;
            const QString where = QString("%1 on the cap of %2").arg(shown).arg(item->m_scanCode, 0, 16);
            if (t.pixelSize < 10)
                problems << where + QString(": %1 pixels").arg(t.pixelSize);
            if (!t.clip.contains(t.ink) || !layout.faceClip.contains(t.ink))
                problems << where + ": cut";
            KeyFaceLayout bare = layout;
            bare.texts[i].text = withoutAccents(t.text);
            bare.texts[i].accent.clear();
            if (clearlyDifferent(whole, paintedTexts(bare, item->m_rect.size(), fonts)) < 3)
                problems << where + ": no accent drawn";
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QVERIFY(accents > 10); // the keyboards have them: the test looked at them
}

void TestKeyboardPicture::deadKeysAreToldApart_data()
{
    QTest::addColumn<bool>("large"); // the cap's own character, not a legend
    QTest::addColumn<qreal>("scale");
    QTest::newRow("legends at 100 %") << false << 1.0;
    QTest::newRow("the character at 100 %") << true << 1.0;
    QTest::newRow("legends at 200 %") << false << 2.0;
}

// dead_acute, dead_grave and dead_cedilla on one cap: each face differs from
// the others in more than a few pixels.
void TestKeyboardPicture::deadKeysAreToldApart()
{
    QFETCH(bool, large);
    QFETCH(qreal, scale);
    const QString dead[] = {QString::fromUtf8("◌́"), QString::fromUtf8("◌̀"), QString::fromUtf8("◌̧")};
    LabelFonts fonts;
    std::vector<QImage> faces;
    for (const QString &accent : dead) {
        KeyFaceContent content;
        if (large) {
            content.text = accent;
            content.character = true;
        } else {
            content.text = "a";
            content.character = true;
            content.legends = {"", accent, "@", ""};
        }
        KeyFaceStyle style;
        style.scale = scale;
        const QSize size(qRound(40 * scale), qRound(40 * scale));
        faces.push_back(paintedTexts(layoutKeyFace(QRectF(QPointF(), QSizeF(size)), content, style, fonts), size, fonts));
    }
    const int enough = qRound(6 * scale * scale);
    QVERIFY(clearlyDifferent(faces[0], faces[1]) >= enough);
    QVERIFY(clearlyDifferent(faces[0], faces[2]) >= enough);
    QVERIFY(clearlyDifferent(faces[1], faces[2]) >= enough);
}

void TestKeyboardPicture::zoomInMakesTheCapsLarger()
{
    test::BundledFrame f;
    CommandTable &commands = f.frame->commands();
    // The keys of a browser and of most editors.
    QCOMPARE(commands.commandOfShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus)), int(cmd::ZoomIn));
    QCOMPARE(commands.commandOfShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal)), int(cmd::ZoomIn));
    QCOMPARE(commands.commandOfShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus)), int(cmd::ZoomOut));
    QCOMPARE(commands.commandOfShortcut(QKeySequence(Qt::CTRL | Qt::Key_0)), int(cmd::ZoomFit));
    auto cap = [&f] {
        f.view().repaint();
        return itemOf(f.view(), 0x1E);
    };
    auto legendSize = [&cap] {
        LabelFonts fonts;
        KeyFaceStyle style;
        style.scale = cap()->scale();
        const KeyFaceLayout layout = layoutKeyFace(QRectF(QPointF(), QSizeF(cap()->m_rect.size())), cap()->content(), style, fonts);
        for (const PlacedText &t : layout.texts)
            if (t.role == 2)
                return t.pixelSize;
        return 0;
    };
    const QSize before = cap()->m_rect.size();
    const int legendBefore = legendSize();
    QVERIFY(commands.trigger(cmd::ZoomIn));
    QVERIFY(cap()->m_rect.width() > before.width() && cap()->m_rect.height() > before.height());
    QVERIFY(legendSize() > legendBefore);
    QCOMPARE(cap()->face(false).deviceIndependentSize(), QSizeF(cap()->m_rect.size()));
    // Larger than the window, the keyboard scrolls; design mode draws the
    // layout at its size, and back in mapping mode the zoom is kept.
    const Rect room = fitRectangle(f.doc().bounds());
    QVERIFY(f.view().minimumWidth() > room.right);
    QVERIFY(commands.trigger(cmd::DesignMode));
    QCOMPARE(f.view().minimumWidth(), room.right);
    QVERIFY(commands.trigger(cmd::MappingMode));
    QVERIFY(f.view().minimumWidth() > room.right);
    QVERIFY(cap()->m_rect.width() > before.width());
    QCOMPARE(f.app.settings.value(CMainFrame::kZoomSetting), std::optional<std::string>("110"));
    QVERIFY(commands.trigger(cmd::ZoomOut));
    QVERIFY(commands.trigger(cmd::ZoomOut));
    QVERIFY(cap()->m_rect.width() < before.width());
    QCOMPARE(f.app.settings.value(CMainFrame::kZoomSetting), std::optional<std::string>("90"));
    // The next window starts at the zoom the user left.
    f.frame.reset();
    f.frame = std::make_unique<CMainFrame>(f.app.app);
    f.frame->initialUpdate();
    QCOMPARE(f.frame->view()->zoom(), 90);
    QVERIFY(f.frame->commands().trigger(cmd::ZoomFit));
    QCOMPARE(f.app.settings.value(CMainFrame::kZoomSetting), std::optional<std::string>("fit"));
    QVERIFY(!f.frame->commands().action(cmd::ZoomFit)->isEnabled());
}

void TestKeyboardPicture::maximizingEnlargesTheCaps()
{
    // A keyboard smaller than the screen, fitted to the window.
    test::FrameFixture f("MORVA.NLS", "fit");
    auto a = [&f] {
        f.view().repaint();
        return f.itemWithScanCode(0x1E);
    };
    const QSize normal = a()->m_rect.size();
    f.frame->showMaximized();
    QTRY_VERIFY(f.frame->isMaximized());
    QTRY_VERIFY(a()->m_rect.width() > normal.width());
    QVERIFY(a()->m_rect.height() > normal.height());
    // The keyboard fills the view's width or its height.
    const Rect room = fitRectangle(f.doc().bounds());
    QVERIFY(qAbs(room.right * a()->scale() - f.view().width()) <= 1 || qAbs(room.bottom * a()->scale() - f.view().height()) <= 1);
    f.frame->showNormal();
    QTRY_COMPARE(a()->m_rect.size(), normal);
}

// The keyboard's own Shift and Mode_switch keys, held, show the columns
// they select; let go, or with the focus gone, the plain one again.
void TestKeyboardPicture::heldShiftAndAltGrShowTheirLayers()
{
    test::BundledFrame f;
    auto key = [&f](QEvent::Type type, int qtKey, quint32 xKeycode) {
        QKeyEvent e(type, qtKey, Qt::NoModifier, xKeycode, 0, 0);
        QApplication::sendEvent(&f.view(), &e);
    };
    auto showsOfZ = [&f] {
        const KeyFaceContent c = shown(f, 0x15);
        return QStringList{c.text, c.legends[0], c.legends[1], c.legends[2], c.legends[3]};
    };
    QCOMPARE(showsOfZ(), (QStringList{"z", "", "Z", QString::fromUtf8("←"), QString::fromUtf8("¥")}));
    key(QEvent::KeyPress, Qt::Key_Shift, 50); // Shift_L
    QCOMPARE(f.view().layer(), 2);
    QCOMPARE(showsOfZ(), (QStringList{"Z", "z", "", QString::fromUtf8("←"), QString::fromUtf8("¥")}));
    key(QEvent::KeyPress, Qt::Key_AltGr, 108); // the keyboard's Mode_switch key
    QCOMPARE(f.view().layer(), 4);
    QCOMPARE(showsOfZ().first(), QString::fromUtf8("¥"));
    key(QEvent::KeyRelease, Qt::Key_Shift, 50);
    QCOMPARE(f.view().layer(), 3);
    QCOMPARE(showsOfZ().first(), QString::fromUtf8("←"));
    key(QEvent::KeyRelease, Qt::Key_AltGr, 108);
    QCOMPARE(showsOfZ().first(), QString("z"));
    // A key held while the view loses the focus is let go there.
    key(QEvent::KeyPress, Qt::Key_Shift, 50);
    QCOMPARE(f.view().layer(), 2);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&f.view(), &out);
    QCOMPARE(f.view().layer(), 1);
}

void TestKeyboardPicture::showLayerShowsAColumnLarge_data()
{
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inherited");
    QTest::addColumn<QString>("binding"); // the key's binding first; empty: as the file has it
    QTest::newRow("AltGr on the German Q") << "de.kbf" << 3 << 0x10 << "@" << false << "";
    QTest::newRow("Shift with AltGr on the German Q") << "de.kbf" << 4 << 0x10 << QString::fromUtf8("Ω") << false << "";
    QTest::newRow("Shift on the German 2") << "de.kbf" << 2 << 0x03 << "\"" << false << "";
    // The X server fills empty columns: the second group from the first,
    // a letter's shifted column with its capital.
    const QString onlyA = "R 61@a 0@NoSymbol 0@NoSymbol 0@NoSymbol";
    QTest::newRow("Shift on a lone letter") << "us.kbf" << 2 << 0x1E << "A" << true << onlyA;
    QTest::newRow("AltGr on a lone letter") << "us.kbf" << 3 << 0x1E << "a" << true << onlyA;
    QTest::newRow("Shift with AltGr on a lone letter") << "us.kbf" << 4 << 0x1E << "A" << true << onlyA;
    QTest::newRow("AltGr on a letter and its capital") << "us.kbf" << 4 << 0x1E << "A" << true
                                                       << "R 61@a 41@A 0@NoSymbol 0@NoSymbol";
    QTest::newRow("Shift on a key without a shifted keysym") << "de.kbf" << 2 << 0x39 << "Space" << true << "";
}

void TestKeyboardPicture::showLayerShowsAColumnLarge()
{
    QFETCH(QString, keyboard);
    QFETCH(int, layer);
    QFETCH(int, scanCode);
    QFETCH(QString, text);
    QFETCH(bool, inherited);
    QFETCH(QString, binding);
    test::BundledFrame f(keyboard.toStdString());
    if (!binding.isEmpty())
        QVERIFY(f.doc().setKeyBinding(scanCode, CXsym(binding.toStdString())));
    QAction *command = f.frame->commands().action(cmd::ShowLayer1 + layer - 1);
    QVERIFY(command && command->isCheckable());
    // As the menu entry runs it: from the event loop.
    command->trigger();
    QTRY_VERIFY(!f.frame->commands().action(cmd::ShowLayer1)->isChecked());
    QVERIFY(command->isChecked());
    const KeyFaceContent content = shown(f, scanCode);
    QCOMPARE(content.text, text);
    QCOMPARE(content.inherited, inherited);
    // The layer's own column is no legend.
    QCOMPARE(content.legends[size_t(layer - 1)], QString());
    // Back to the plain layer.
    f.frame->commands().action(cmd::ShowLayer1)->trigger();
    QTRY_COMPARE(f.view().layer(), 1);
}

QTEST_MAIN(TestKeyboardPicture)
#include "tst_keyboard_picture.moc"
