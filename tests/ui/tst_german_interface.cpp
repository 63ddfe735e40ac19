// Under every translated bundle (German, French, Spanish, Japanese) every
// text the editor shows comes from the bundle, from Qt's translation into
// that language, or from the keyboard being edited, and no text is cut.
// Each window is opened and every title, label, button, heading, tool tip
// and menu entry in it is checked; a text built into the program shows up
// as a failure naming the window and the text, and so does a control too
// small for its text.
#include "app/help_request.h"
#include "app/qt_translations.h"
#include "binding/xsym.h"
#include "compose/compose_list.h"
#include "macros/macro_chooser_record.h"
#include "macros/macro_store.h"
#include "platform/help_file.h"
#include "platform/string_ids.h"
#include "ui/help_window.h"
#include "ui/qt_file_prompt.h"
#include "ui/qt_interface_fonts.h"
#include "ui/qt_message_service.h"
#include "view/compose/compose_dialog.h"
#include "view/dialogs/layout_dialogs.h"
#include "view/dialogs/layout_name_dialog.h"
#include "view/dialogs/desktop_layout_dialog.h"
#include "view/dialogs/install_dialogs.h"
#include "view/dialogs/print_preview_dialog.h"
#include "view/editors/try_keyboard_dialog.h"
#include "view/editors/compose_wizard.h"
#include "view/editors/keysym_dialog.h"
#include "view/editors/keysym_file_editor.h"
#include "view/frame/command_ids.h"
#include "view/frame/modifier_views.h"
#include "view/frame_fixture.h"
#include "view/macros/macro_binding_dialog.h"
#include "view/macros/macro_chooser.h"
#include "view/macros/macro_dialog.h"
#include "view/widgets/dialog_ids.h"
#include "view/editors/key_capture_dialog.h"
#include "view/widgets/key_words.h"
#include "view/widgets/sortable_list.h"
#include "view/widgets/local_text.h"
#include "view/widgets/mnemonic_text.h"

#include <QAccessible>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWizard>

using namespace morva;
using namespace morva::test;

namespace {

// Qt's standard texts the editor's windows use, as (context, English source).
const std::pair<const char *, const char *> kQtTexts[] = {
    {"QPlatformTheme", "OK"},       {"QPlatformTheme", "Cancel"},   {"QPlatformTheme", "&Yes"},
    {"QPlatformTheme", "&No"},      {"QPlatformTheme", "Help"},     {"QPlatformTheme", "Apply"},
    {"QPlatformTheme", "Close"},    {"QWizard", "< &Back"},         {"QWizard", "&Next >"},
    {"QWizard", "&Finish"},         {"QWizard", "Cancel"},          {"QWizard", "&Help"},
    {"QWizard", "Go Back"},         {"QWizard", "Continue"},        {"QWizard", "Commit"},
    {"QWizard", "Done"},            {"QPlatformTheme", "Save"},
};

// Every text of the window and its children that a user reads.
QStringList shownTexts(QWidget &root)
{
    QStringList texts{root.windowTitle()};
    QList<QWidget *> widgets = root.findChildren<QWidget *>();
    widgets.prepend(&root);
    for (QWidget *w : widgets) {
        texts << w->toolTip() << w->statusTip() << w->whatsThis() << w->accessibleName() << w->accessibleDescription();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            texts << group->title();
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            texts << edit->placeholderText();
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        if (auto *tree = qobject_cast<QTreeWidget *>(w))
            for (int i = 0; i < tree->columnCount(); ++i)
                texts << tree->headerItem()->text(i);
        if (auto *wizard = qobject_cast<QWizard *>(w))
            for (int id : wizard->pageIds())
                texts << wizard->page(id)->title() << wizard->page(id)->subTitle();
        for (QAction *a : w->actions())
            texts << a->text() << a->toolTip();
        if (auto *menu = qobject_cast<QMenu *>(w))
            texts << menu->title();
    }
    texts.removeAll(QString());
    return texts;
}

// The controls of the window whose text does not fit them: narrower or
// lower than their text needs (a wrapping label: lower than its text at its
// width).
QStringList cutTexts(QWidget &root)
{
    QStringList cut;
    QList<QWidget *> widgets = root.findChildren<QWidget *>();
    widgets.prepend(&root);
    for (QWidget *w : widgets) {
        if (!w->isVisible())
            continue;
        QString text;
        auto *label = qobject_cast<QLabel *>(w);
        if (label && !label->text().isEmpty())
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w); button && !qobject_cast<QToolButton *>(w))
            text = button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            text = group->title();
        if (text.isEmpty())
            continue;
        const QSize need = w->minimumSizeHint();
        bool fits = w->width() >= need.width() && w->height() >= need.height();
        if (label && label->wordWrap())
            fits = w->height() >= label->heightForWidth(w->width());
        if (!fits)
            cut << QString("%1 \"%2\" is %3x%4, needs %5x%6")
                       .arg(w->metaObject()->className(), text)
                       .arg(w->width()).arg(w->height()).arg(need.width()).arg(need.height());
    }
    return cut;
}

// Waits for the next modal window, hands it to check, then closes it.
void onNextModal(std::function<void(QWidget &)> check)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        check(*modal);
        // Escape, as a user would: a message box answers with its escape button.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    timer->start();
}

} // namespace

class TestTranslatedInterface : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void qtSpeaksTheLanguageToo();
    void mainWindowAndItsMenus();
    void everyDialog();
    void messageBoxes();
    void filePrompt();
    void helpIsInTheLanguage();
    void theBundlesHoldTheSameTexts();
    void modifierAndKeyNamesAreGerman();

private:
    // Texts that are neither in the language nor from the bundle, each with the window it showed in.
    QStringList foreignTexts(QWidget &window) const;
    // Every text of the window is the language's, and each fits its control.
    void expectOwnTexts(QWidget &window);
    bool isAllowed(const QString &text) const;
    bool isBundleText(const QString &text) const;
    QString text(int id) const { return QString::fromLocal8Bit(m_frame->app.app.text(id)); }

    std::unique_ptr<FrameFixture> m_frame;
    std::unique_ptr<QTranslator> m_qt;
    const QFont m_desktopFont = QApplication::font();
    QList<QRegularExpression> m_bundle; // the bundle's texts, %1 ... as wildcards
    QSet<QString> m_plain;              // menus, Qt's translations, the keyboard's own data
};

void TestTranslatedInterface::initTestCase_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("locale");        // string 119 of the bundle
    QTest::addColumn<QStringList>("qtButtons"); // Qt's Yes, No, Cancel and Help in the language
    QTest::addColumn<QString>("gridHelp");      // words of the help on the Grid dialog
    QTest::newRow("German") << "deu" << "de" << QStringList{"&Ja", "&Nein", "Abbrechen", "Hilfe"} << "Rasterschritt";
    QTest::newRow("French") << "fra" << "fr" << QStringList{"&Oui", "&Non", "Annuler", "Aide"} << "pas de grille";
    QTest::newRow("Spanish") << "esp" << "es" << QStringList{"&Sí", "&No", "Cancelar", "Ayuda"} << "paso horizontal y vertical";
    QTest::newRow("Japanese") << "jpn" << "ja" << QStringList{"はい(&Y)", "いいえ(&N)", "キャンセル", "ヘルプ"} << "グリッド間隔";
}

void TestTranslatedInterface::init()
{
    QFETCH_GLOBAL(QString, code);
    QFETCH_GLOBAL(QString, locale);
    // The editor's own font choice: a Japanese interface draws with a CJK font.
    QVERIFY(QtInterfaceFonts().useFor(locale.toStdString()));
    m_frame = std::make_unique<FrameFixture>(qPrintable("morva." + code + ".nls"));
    CMorvaApp &app = m_frame->app.app;
    QCOMPARE(QString::fromStdString(app.m_resources.languageCode()), code);
    QCOMPARE(QString::fromStdString(app.text(sid::BundleLocale)), locale);
    m_qt = installQtTranslations(app.text(sid::BundleLocale));

    m_bundle.clear();
    m_plain.clear();
    for (const auto &[id, text] : app.m_resources.strings().texts()) {
        // Accessible names are labels without their mnemonic and colon.
        m_plain << withoutMnemonic(QString::fromLocal8Bit(text)).remove(QRegularExpression(R"(\s*:$)"));
        QString pattern = QRegularExpression::escape(QString::fromLocal8Bit(text));
        pattern.replace(QRegularExpression(R"(\\%\d)"), ".*");
        // "Taste " and the like are prefixes of a key's name.
        m_bundle << QRegularExpression("^" + pattern + (text.ends_with(' ') ? ".*" : "") + "$",
                                       QRegularExpression::DotMatchesEverythingOption);
    }
    // The menus and tool tips of the bundle.
    std::function<void(const QJsonValue &)> walk = [&](const QJsonValue &v) {
        if (v.isString()) {
            // An action's tool tip is its text without "&" and "...".
            QString text = v.toString();
            m_plain << text << withoutMnemonic(text) << withoutMnemonic(text).remove(QRegularExpression(R"(\.\.\.$)"));
        }
        for (const QJsonValue &child : v.isArray() ? v.toArray() : QJsonArray())
            walk(child);
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            walk(it.value());
    };
    walk(QJsonDocument::fromJson(app.m_resources.resource("menus.json")).object());
    for (const auto &[context, source] : kQtTexts)
        m_plain << QCoreApplication::translate(context, source);
    // What the keyboard itself holds: labels, keysyms, files; its keys' names
    // as the interface shows them.
    for (const auto &key : m_frame->doc().keys()) {
        m_plain << keyWord(app, key.m_keyName) << local(key.m_keyLabel);
        for (const std::string &name : key.m_binding.m_keysymName)
            m_plain << local(name);
    }
    m_plain << "Morva" << "small.kbf" << "small.kbf[*] - Morva";
}

void TestTranslatedInterface::cleanup()
{
    m_frame.reset();
    m_qt.reset();
    QApplication::setFont(m_desktopFont);
}

bool TestTranslatedInterface::isAllowed(const QString &text) const
{
    if (isBundleText(text))
        return true;
    // An accessible name may join two texts: a button's and its field's
    // ("Press the key... First key").
    const QStringList parts = text.split(' ');
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (isBundleText(parts.mid(0, i).join(' ')) && isBundleText(parts.mid(i).join(' ')))
            return true;
    return false;
}

bool TestTranslatedInterface::isBundleText(const QString &text) const
{
    if (m_plain.contains(text) || !text.contains(QRegularExpression("[A-Za-z]{2}")))
        return true;
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    if (std::all_of(words.begin(), words.end(), [this](const QString &w) { return m_plain.contains(w); }))
        return true;
    for (const QRegularExpression &re : m_bundle)
        if (re.match(text).hasMatch())
            return true;
    return false;
}

QStringList TestTranslatedInterface::foreignTexts(QWidget &window) const
{
    QStringList foreign;
    for (const QString &text : shownTexts(window))
        if (!isAllowed(text))
            foreign << text;
    foreign.removeDuplicates();
    return foreign;
}

void TestTranslatedInterface::expectOwnTexts(QWidget &window)
{
    const QStringList foreign = foreignTexts(window);
    QVERIFY2(foreign.isEmpty(), qPrintable(window.metaObject()->className() + QString(": ") + foreign.join(" | ")));
    // Sizes are those of the window as it shows.
    const bool shown = window.isVisible();
    if (!shown) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Texts set since the last layout pass are laid out first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QStringList cut = cutTexts(window);
    if (!shown)
        window.hide();
    QVERIFY2(cut.isEmpty(), qPrintable(window.metaObject()->className() + QString(": ") + cut.join(" | ")));
}

void TestTranslatedInterface::qtSpeaksTheLanguageToo()
{
    QFETCH_GLOBAL(QStringList, qtButtons);
    // Qt's translation is installed: standard buttons read in the language.
    QVERIFY(m_qt);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), qtButtons[0]);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtButtons[2]);
    // The check itself catches an English text.
    QLabel english("Layouts in use by the keyboard files:");
    QCOMPARE(foreignTexts(english), QStringList{"Layouts in use by the keyboard files:"});
}

void TestTranslatedInterface::mainWindowAndItsMenus()
{
    CMainFrame &frame = *m_frame->frame;
    m_frame->press(Qt::Key_A, 38); // the read-out shows a key
    expectOwnTexts(frame);
    frame.commands().trigger(cmd::DesignMode);
    expectOwnTexts(frame);
    frame.commands().trigger(cmd::MappingMode);
    // The main window's own headings are there, in the language.
    QVERIFY(shownTexts(frame).contains(text(sid::ReadoutColumn1)));
    QVERIFY(shownTexts(frame).contains(text(sid::ReadoutModifiers)));
    // The read-out names A's modifier by the bundle's word.
    m_frame->press(Qt::Key_A, 38);
    QVERIFY(shownTexts(frame).contains(withoutMnemonic(text(sid::RepeatBox))));
}

void TestTranslatedInterface::everyDialog()
{
    CMainFrame &frame = *m_frame->frame;
    CMorvaApp &app = m_frame->app.app;
    CMorvaDoc &doc = m_frame->doc();
    int seen = 0;
    m_frame->answerDialog = [&](QDialog &d) {
        ++seen;
        expectOwnTexts(d);
        return int(QDialog::Rejected);
    };
    frame.commands().trigger(cmd::AppAbout);
    QCOMPARE(seen, 1);

    m_frame->press(Qt::Key_A, 38);
    frame.commands().trigger(cmd::KeysymDialog);
    QVERIFY(frame.keysymDialog());
    expectOwnTexts(*frame.keysymDialog());

    CAvtempl templates(app);
    expectOwnTexts(templates);
    CGridSet grid(app, 10, 10);
    expectOwnTexts(grid);
    CSetting settings(app);
    expectOwnTexts(settings);
    CLdirDlg layoutName(app);
    expectOwnTexts(layoutName);
    CCompDlg compose(app, doc);
    expectOwnTexts(compose);
    ComposeList none;
    CPropSh wizard(app, none, local(app.text(sid::ComposeSequenceCaption)));
    wizard.show();
    expectOwnTexts(wizard);
    CFirstKey first(app, &wizard);
    expectOwnTexts(first);
    CSecKey second(app, &wizard);
    expectOwnTexts(second);
    CMacroDialog macros(app, doc);
    expectOwnTexts(macros);
    CRecordKey binding(app, doc);
    expectOwnTexts(binding);
    MacroStore store(doc.profile(), doc.macroStorePath());
    MacroChooserRecord record(app.text(sid::MacroBindingCaption), doc.keyboardPath(), "");
    CMacroChooser chooser(app, store, record);
    expectOwnTexts(chooser);
    CMacroEditDlg editor(app);
    expectOwnTexts(editor);
    CKeysymFileEditor keysymEditor(app, app.keysymFilePath());
    QVERIFY(keysymEditor.load());
    expectOwnTexts(keysymEditor);
    CDesktopLayoutDialog desktopLayouts(app, {});
    expectOwnTexts(desktopLayouts);
    CTryKeyboardDlg tryKeyboard(app, doc);
    expectOwnTexts(tryKeyboard);
    CInstallDialog install(app, doc, "/home/user/.config/xkb");
    expectOwnTexts(install);
    CUninstallDialog uninstall(app, {{"morva_small", "Small", "small.kbf"}}, "/home/user/.config/xkb", "morva_small");
    expectOwnTexts(uninstall);
    QPrinter printer;
    CPrintPreviewDlg preview(app, printer, [](QPrinter &) {});
    expectOwnTexts(preview);

    // A refusal inside a dialog is a bundle text, not a literal.
    grid.findChildren<QLineEdit *>().first()->setText("3");
    grid.accept();
    QVERIFY(!m_frame->app.messages.shown.empty());
    for (const MessageRequest &r : m_frame->app.messages.shown)
        QVERIFY2(r.stringId != 0 && r.literalText.empty(), r.literalText.c_str());
}

void TestTranslatedInterface::messageBoxes()
{
    bool helped = false;
    QtMessageService service(m_frame->app.services, [&helped](int) { helped = true; });
    QStringList buttons;
    onNextModal([&](QWidget &box) {
        expectOwnTexts(box);
        for (QAbstractButton *b : box.findChildren<QAbstractButton *>())
            buttons << b->text();
    });
    MessageRequest request = messageById(sid::SaveChanges, MessageIcon::Question, {"small.kbf"});
    request.buttons = MessageButtons::YesNoCancel;
    request.helpContext = 0x20095;
    QCOMPARE(service.show(request), MessageAnswer::Cancel);
    QFETCH_GLOBAL(QStringList, qtButtons);
    buttons.sort();
    qtButtons.sort();
    QCOMPARE(buttons, qtButtons);
}

void TestTranslatedInterface::filePrompt()
{
    QtFilePrompt prompt;
    QString title;
    QStringList buttons;
    onNextModal([&](QWidget &dialog) {
        title = dialog.windowTitle();
        for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
            if (b->isVisible())
                buttons << b->text();
    });
    FilePromptRequest request;
    request.title = m_frame->app.app.text(sid::OpenTitle);
    request.filterDescription = m_frame->app.app.text(sid::KeyboardFileFilter);
    request.initialDirectory = m_frame->app.dir();
    request.open = true;
    std::string chosen;
    QVERIFY(!prompt.prompt(request, chosen));
    QFETCH_GLOBAL(QStringList, qtButtons);
    QCOMPARE(title, text(sid::OpenTitle));
    QVERIFY2(buttons.contains(qtButtons[2]), qPrintable(buttons.join(" | ")));
    QVERIFY2(!buttons.contains("Cancel"), qPrintable(buttons.join(" | ")));
}

void TestTranslatedInterface::helpIsInTheLanguage()
{
    QFETCH_GLOBAL(QString, code);
    QFETCH_GLOBAL(QString, gridHelp);
    CMorvaApp &app = m_frame->app.app;
    m_frame->app.directories.dirs[InstallDirectory] = MORVA_RUNTIME_DIR;
    app.WinHelp(kDialogHelpBase + did::GridStep);
    QCOMPARE(m_frame->app.help.requests.size(), size_t(1));
    const std::string path = m_frame->app.help.requests[0].first;
    QCOMPARE(QString::fromStdString(path), QString(MORVA_RUNTIME_DIR "/solden.%1.hlp").arg(code));

    HelpWindow help(&m_frame->app.services);
    help.showContext(path, m_frame->app.help.requests[0].second);
    QVERIFY(help.window());
    expectOwnTexts(*help.window());
    QCOMPARE(help.window()->windowTitle(), text(sid::HelpTitle));
    QString shown = help.window()->findChild<QTextBrowser *>()->toPlainText();
    QVERIFY2(shown.contains(gridHelp), qPrintable(shown));
    // A context without a topic says so in the language, above the index.
    help.showContext(path, 42);
    shown = help.window()->findChild<QTextBrowser *>()->toPlainText();
    const QString noTopic = QString::fromLocal8Bit(app.m_resources.strings().format(sid::NoHelpTopic, {"42"}));
    QVERIFY2(shown.startsWith(noTopic), qPrintable(shown));
    HelpFile file;
    QVERIFY(file.load(path));
    QVERIFY(shown.contains(QString::fromStdString(file.topic(1123202)->title)));

    // Where no help in the language is installed, the suite's own file serves.
    m_frame->app.write("solden.hlp", "@topic 1123202 Index\n<p>x</p>\n");
    m_frame->app.directories.dirs[InstallDirectory] = m_frame->app.dir();
    app.WinHelp(kDialogHelpBase + did::GridStep);
    QCOMPARE(m_frame->app.help.requests.back().first, m_frame->app.path("solden.hlp"));
}

void TestTranslatedInterface::theBundlesHoldTheSameTexts()
{
    // A text added to one language only would show its id in the other.
    ResourceLibrary english;
    QVERIFY(english.loadFile("MORVA.NLS", {MORVA_RUNTIME_DIR}));
    const auto &translation = m_frame->app.app.m_resources.strings().texts();
    QStringList missing;
    for (const auto &[id, text] : english.strings().texts())
        if (!translation.count(id))
            missing << QString::number(id);
    for (const auto &[id, text] : translation)
        if (!english.strings().contains(id))
            missing << QString::number(id);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));

    QFETCH_GLOBAL(QString, code);
    HelpFile base, translated;
    QVERIFY(base.load(MORVA_RUNTIME_DIR "/solden.hlp"));
    QVERIFY(translated.load((MORVA_RUNTIME_DIR "/solden." + code + ".hlp").toStdString()));
    for (const auto &[context, topic] : base.topics())
        QVERIFY2(translated.topic(context), qPrintable(QString::fromStdString(topic.title)));
    QCOMPARE(translated.topics().size(), base.topics().size());
}

void TestTranslatedInterface::modifierAndKeyNamesAreGerman()
{
    QFETCH_GLOBAL(QString, code);
    if (code != "deu")
        QSKIP("the expected words are the German bundle's");
    // A sequence and a macro on Right Ctrl, which German calls "Strg rechts".
    m_frame->app.write("small.kbf",
                       smallKeyboard("[compose]\nS11D.1E=S e9@eacute\n[Macro_Bindings]\nC11D=Greeting\n"));
    m_frame->app.write("macros.ini", "[Macros]\nGreeting=Hallo!\n");
    QVERIFY(m_frame->app.open("small.kbf"));
    CMorvaApp &app = m_frame->app.app;
    CMorvaDoc &doc = m_frame->doc();
    CMainFrame &frame = *m_frame->frame;
    frame.initialUpdate();

    // Every text of the windows, their lists' rows and the caps' descriptions.
    QStringList texts;
    auto take = [&texts](QWidget &window) {
        texts << shownTexts(window);
        for (auto *tree : window.findChildren<QTreeWidget *>())
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                for (int c = 0; c < tree->columnCount(); ++c)
                    texts << tree->topLevelItem(i)->text(c);
        for (auto *list : window.findChildren<QListWidget *>())
            if (list->objectName() == "keyList")
                for (int i = 0; i < list->count(); ++i)
                    texts << list->item(i)->text();
    };

    CCompDlg compose(app, doc);
    take(compose);
    QCOMPARE(compose.list()->topLevelItem(0)->text(0), QString("Umschalt [Strg rechts] + [A]"));
    QCOMPARE(compose.list()->topLevelItem(0)->text(1), QString("é"));
    QVERIFY(compose.list()->topLevelItem(0)->text(2).startsWith("Umschalt eacute"));

    CMacroDialog macros(app, doc);
    take(macros);
    QCOMPARE(macros.list()->topLevelItem(0)->text(1), QString("Steuerung"));
    QCOMPARE(macros.list()->topLevelItem(0)->text(2), QString("[Strg rechts]"));
    CRecordKey binding(app, doc);
    binding.initialize();
    take(binding);
    QVERIFY(!binding.keyList()->findItems("Strg rechts", Qt::MatchExactly).isEmpty());
    QVERIFY(!binding.keyList()->findItems("Druck", Qt::MatchExactly).isEmpty());

    // The read-out and the keysym dialog name the key and its scan code in German.
    m_frame->press(Qt::Key_Control, 105);
    QVERIFY(frame.commands().trigger(cmd::KeysymDialog));
    QVERIFY(frame.keysymDialog());
    QCOMPARE(frame.keysymDialog()->windowTitle(), QString("Taste Strg rechts (Scancode 0x11d)"));
    take(*frame.keysymDialog());
    take(frame);
    const CModx *readout = frame.findChild<CModx *>();
    QVERIFY(readout);
    QCOMPARE(readout->field(1050), QString("Strg rechts (Scancode 0x11d)"));
    QCOMPARE(readout->field(1007), QString("Strg rechts"));
    for (int control : {1007, 1019, 1015, 1016, 1017, 1009, 1050})
        texts << readout->field(control);
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&m_frame->view());
    for (int i = 0; i < view->childCount(); ++i)
        texts << view->child(i)->text(QAccessible::Description);
    QVERIFY2(texts.contains("Tastenbeschriftung des Desktops: Alpha; Spalte 1: a; Spalte 2: A; Spalte 3: NoSymbol; "
                            "Spalte 4: NoSymbol; Modifikatoren: Wiederholen"),
             qPrintable(texts.join(" | ")));

    // Try the Keyboard names the modifiers held in the words of the key dialogs.
    CTryKeyboardDlg tryKeyboard(app, doc);
    QKeyEvent rightCtrl(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, 105, 0, 0);
    QApplication::sendEvent(tryKeyboard.field(), &rightCtrl);
    QCOMPARE(tryKeyboard.modifiers()->text(), QString("Umschalttasten: Steuerung"));
    take(tryKeyboard);

    // No English modifier or key name is left anywhere; AltGr is the same word in every language.
    const QRegularExpression english(R"(\b(None|Shift|Control|Lock|Repeat|Right Ctrl|Prnt Scrn|scan code)\b)");
    QStringList found;
    for (const QString &text : texts)
        if (english.match(text).hasMatch())
            found << text;
    QVERIFY2(found.isEmpty(), qPrintable(found.join(" | ")));
}

QTEST_MAIN(TestTranslatedInterface)
#include "tst_german_interface.moc"
