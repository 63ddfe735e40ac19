#include "bundled_frame.h"
#include "frame_fixture.h"
#include "support/document_test_access.h"

#include "platform/string_ids.h"
#include "view/frame/command_ids.h"
#include "view/dialogs/layout_dialogs.h"
#include "view/frame/frame_layout.h"
#include "view/editors/keysym_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QLocalSocket>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QSysInfo>
#include <QTemporaryDir>

using namespace morva;

namespace {
std::string positionText(const QPoint &p) { return std::to_string(p.x()) + ' ' + std::to_string(p.y()); }
} // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void newFromATemplate();
    void newEmptyKeyboard();
    void newCancelledChangesNothing();
    void newFromAMissingTemplateReportsItsPath();
    void openRemembersRecentFiles();
    void keysymEditorMissingIsReported();
    void registeredMessagesFromOtherPrograms();
    void listensUnderTheDefaultNameOnceDrawn();
    void toolbarSeparatorsStandOnlyBetweenButtons();
    void theAboutBoxClosesWithOk();
    void statusBarShowsTheVersion();
    void theFrameFitsTheKeyboard();
    void theWholeKeyboardShowsOnEveryScreen_data();
    void theWholeKeyboardShowsOnEveryScreen();
    void eachModeShowsTheWholeKeyboard();
    void f1AsksForTheMainWindowAndHelpTopicsForTheIndex();
    void closingAsksAboutUnsavedChanges();
    void sessionCommandsSayWhyTheyAreOff();
    void applyRestoreAndExitThroughTheCommands();
    void newFromTheSessionKeymap();
    void toolbarIconsAreDrawnAtTwiceTheSize();
    void theKeysymDialogOpensOffTheKeysAndWhereTheUserLeftIt();
};

// The layout templates dialog answered with its first template, "small".
static int chooseTheFirstTemplate(QDialog &d)
{
    auto &chooser = static_cast<CAvtempl &>(d);
    chooser.templateList()->setCurrentRow(0);
    chooser.accept();
    return int(QDialog::Accepted);
}

void TestMainFrame::newFromATemplate()
{
    test::FrameFixture f;
    f.app.messages.answers[61226] = MessageAnswer::Yes;
    f.answerDialog = chooseTheFirstTemplate;
    QVERIFY(f.frame->commands().trigger(cmd::FileNew));
    QCOMPARE(f.app.messages.shown.back().helpContext, 61226);
    QCOMPARE(f.app.doc().layoutPath(), f.app.path("small.kbt"));
    // It uses the template's layout file, as the keyboards opened on it do.
    QCOMPARE(f.doc().layoutName(), std::string("small.kbt"));
    QVERIFY(f.app.doc().keyboardPath().empty());
    QVERIFY(f.doc().IsModified());
    QCOMPARE(f.doc().GetTitle(), std::string("Untitled"));
    QCOMPARE(f.doc().keys().size(), size_t(4));
    QCOMPARE(f.doc().keyOfScanCode(0x1E)->m_binding, CXsym());
    QCOMPARE(f.view().items().size(), size_t(4));
    // Saving asks for a file name and keeps the template's layout file as it
    // was; no copy without an extension is written beside it.
    const std::string layoutBefore = f.app.read("small.kbt");
    f.app.prompt.answer = f.app.path("fromtemplate.kbf");
    QVERIFY(f.frame->commands().trigger(cmd::FileSave));
    QVERIFY(f.app.read("fromtemplate.kbf").find("KeyboardLayout=small.kbt\n") != std::string::npos);
    QVERIFY(f.app.read("small.kbt") == layoutBefore);
    QVERIFY(!QFile::exists(QString::fromStdString(f.app.path("small"))));
}

void TestMainFrame::newEmptyKeyboard()
{
    test::FrameFixture f;
    f.app.messages.answers[61226] = MessageAnswer::No;
    QVERIFY(f.frame->commands().trigger(cmd::FileNew));
    QVERIFY(f.doc().keys().empty());
    QVERIFY(f.doc().outlines().empty());
    QVERIFY(f.app.doc().keyboardPath().empty());
    QVERIFY(f.doc().layoutName().empty());
    QVERIFY(!f.doc().IsModified());
}

void TestMainFrame::newCancelledChangesNothing()
{
    test::FrameFixture f;
    QVERIFY(f.frame->commands().trigger(cmd::FileNew)); // the double answers Cancel
    QCOMPARE(f.app.messages.ids(), std::vector<int>{61226});
    QCOMPARE(f.doc().keys().size(), size_t(4));
    QCOMPARE(f.app.doc().keyboardPath(), f.app.path("small.kbf"));
}

void TestMainFrame::newFromAMissingTemplateReportsItsPath()
{
    test::FrameFixture f;
    f.app.messages.answers[61226] = MessageAnswer::Yes;
    f.answerDialog = [&f](QDialog &d) {
        auto &chooser = static_cast<CAvtempl &>(d);
        chooser.templateList()->setCurrentRow(0);
        QFile::remove(QString::fromStdString(f.app.path("small.kbt")));
        chooser.accept();
        return int(QDialog::Accepted);
    };
    f.frame->commands().trigger(cmd::FileNew);
    QCOMPARE(f.app.messages.ids().back(), 61730);
    QCOMPARE(f.app.messages.shown.back().args, std::vector<std::string>{f.app.path("small.kbt")});
    QVERIFY(f.doc().keys().empty());
}

void TestMainFrame::openRemembersRecentFiles()
{
    test::FrameFixture f;
    f.app.write("other.kbf", test::smallKeyboard());
    f.app.prompt.answer = f.app.path("other.kbf");
    f.frame->say(QStringLiteral("Saved small.kbf."));
    QVERIFY(f.frame->commands().trigger(cmd::FileOpen));
    QCOMPARE(f.app.prompt.asked.at(0).flags & PromptFileMustExist, unsigned(PromptFileMustExist));
    QCOMPARE(f.doc().GetPathName(), f.app.path("other.kbf"));
    // What was said of the keyboard before is not said of this one.
    QCOMPARE(f.frame->statusBar()->currentMessage(), QString());
    QCOMPARE(f.frame->recentFiles().files().front(), f.app.path("other.kbf"));
    QVERIFY(f.frame->files().openKeyboard(f.app.path("small.kbf")));
    QCOMPARE(f.frame->recentFiles().files(), (std::vector<std::string>{f.app.path("small.kbf"), f.app.path("other.kbf")}));
    // The File menu holds the two files, in their place, and no empty
    // entries for the others (assistive technology would list them).
    QMenu *file = f.frame->menuBar()->actions().at(0)->menu();
    QStringList entries;
    for (QAction *a : file->actions())
        entries << (a->isSeparator() ? QString("-") : a->text());
    QCOMPARE(entries, (QStringList{"&New...", "&Open...", "&Save", "Save &As...", "-", "New from &Desktop Layout...",
                                   "New from &Windows Layout...", "Export &Compose File...", "&Export for Windows...",
                                   "&Install for the Desktop...", "&Uninstall from the Desktop...",
                                   "New from Session &Keymap...", "Appl&y to Session", "&Restore Session Keymap", "-",
                                   "&Print...", "Export Pic&ture...", "-", "&1 small.kbf", "&2 other.kbf", "-", "E&xit"}));
    QVERIFY(!file->actions().contains(f.frame->commands().action(cmd::FileMru1 + 2)));
}

void TestMainFrame::keysymEditorMissingIsReported()
{
    test::FrameFixture f;
    // A build without an editor of its own looks for the suite's library.
    f.frame->keysymEditor = nullptr;
    QVERIFY(f.frame->commands().trigger(cmd::KeysymEditor));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{61232});
    QCOMPARE(f.app.messages.shown[0].args, std::vector<std::string>{f.app.dir() + "/Dovrel.so"});
    QCOMPARE(f.app.messages.shown[0].icon, MessageIcon::Question);
}

void TestMainFrame::registeredMessagesFromOtherPrograms()
{
    test::FrameFixture f;
    f.app.write("keysyms.ini", "[main]\nLatin-1=x\n[Latin-1]\nnewsym=1\n");
    const QString name = QString("Morva-test-%1").arg(QCoreApplication::applicationPid());
    QVERIFY(f.frame->endpoint().listen(name));
    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(2000));
    // A burst of notices is answered at once and reloads the table once,
    // after the burst.
    QByteArray burst = "STRINGMODIF\n";
    for (int i = 0; i < 500; ++i)
        burst += "KEYSYMEDITOR\n";
    socket.write(burst);
    QVERIFY(socket.waitForBytesWritten(2000));
    const int reloadsBefore = f.app.app.keysymReloads();
    const QByteArray expected = "0\n" + QByteArray("1\n").repeated(500);
    QTRY_VERIFY_WITH_TIMEOUT(socket.bytesAvailable() >= expected.size(), 10000);
    const QByteArray answers = socket.readAll();
    QCOMPARE(answers.count('\n'), 501);
    QCOMPARE(answers, expected);
    QTRY_VERIFY(f.app.app.m_keysyms.find("newsym"));
    // Every notice is answered, so none is still to be read; what could
    // follow is a reload still waiting for the end of the burst.
    QTRY_VERIFY(!f.frame->endpoint().keysymReloadPending());
    QCOMPARE(f.app.app.keysymReloads(), reloadsBefore + 1);
}

void TestMainFrame::listensUnderTheDefaultNameOnceDrawn()
{
    // A private runtime folder of this test's own, so that no other editor
    // holds the name.
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        test::FrameFixture f;
        QTRY_VERIFY(f.frame->endpoint().listening());
        QLocalSocket socket;
        socket.connectToServer(runtime.path() + "/Morva");
        QVERIFY(socket.waitForConnected(2000));
    }
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

void TestMainFrame::toolbarSeparatorsStandOnlyBetweenButtons()
{
    test::FrameFixture f;
    for (bool design : {false, true}) {
        f.frame->switchMode(design);
        const QList<QAction *> actions = f.frame->findChild<QToolBar *>("toolbar")->actions();
        QVERIFY(!actions.isEmpty());
        QVERIFY(!actions.first()->isSeparator());
        QVERIFY(!actions.last()->isSeparator());
        for (qsizetype i = 1; i < actions.size(); ++i)
            QVERIFY2(!(actions[i]->isSeparator() && actions[i - 1]->isSeparator()), qPrintable(QString::number(i)));
    }
}

// At a scale factor of 1.5 or 2 the icons take the image drawn at twice the
// size, not the small one blown up.
void TestMainFrame::toolbarIconsAreDrawnAtTwiceTheSize()
{
    test::FrameFixture f;
    for (bool design : {false, true}) {
        f.frame->switchMode(design);
        for (QAction *a : f.frame->findChild<QToolBar *>("toolbar")->actions()) {
            if (a->isSeparator())
                continue;
            const QList<QSize> sizes = a->icon().availableSizes();
            QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)), qPrintable(a->text()));
            const QImage big = a->icon().pixmap(QSize(16, 16), 2.0).toImage();
            QCOMPARE(big.size(), QSize(32, 32));
        }
    }
}

void TestMainFrame::theKeysymDialogOpensOffTheKeysAndWhereTheUserLeftIt()
{
    const char *setting = CMainFrame::kKeysymDialogPositionSetting;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        test::FrameFixture f;
        f.frame->setGeometry(QRect(screen.topLeft() + QPoint(10, 40), QSize(240, 200)));
        f.frame->openKeysymDialog();
        QWidget *dialog = f.frame->keysymDialog();
        QVERIFY(dialog && dialog->isVisible());
        QScrollArea *area = f.frame->findChild<QScrollArea *>("keyboardArea");
        const QRect keys(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
        QVERIFY(!dialog->frameGeometry().intersects(keys));
        QVERIFY(screen.contains(dialog->frameGeometry().topLeft()));
        QVERIFY(!f.app.settings.own.count(setting)); // placed, not moved: nothing to remember
        dialog->move(screen.topLeft() + QPoint(123, 45));
        QCOMPARE(f.app.settings.own[setting], positionText(screen.topLeft() + QPoint(123, 45)));
    }
    {
        test::FrameFixture f;
        f.app.settings.own[setting] = positionText(screen.topLeft() + QPoint(123, 45));
        f.frame->openKeysymDialog();
        QCOMPARE(f.frame->keysymDialog()->pos(), screen.topLeft() + QPoint(123, 45));
    }
    {
        // A place on no screen (a screen since unplugged) is forgotten.
        test::FrameFixture f;
        f.app.settings.own[setting] = "40000 40000";
        f.frame->openKeysymDialog();
        QVERIFY(screen.contains(f.frame->keysymDialog()->pos()));
    }
}

void TestMainFrame::theAboutBoxClosesWithOk()
{
    test::FrameFixture f;
    int result = -1;
    f.frame->execDialog = [&result](QDialog &d) {
        auto *buttons = d.findChild<QDialogButtonBox *>();
        if (!buttons || !buttons->button(QDialogButtonBox::Ok))
            return int(QDialog::Rejected);
        buttons->button(QDialogButtonBox::Ok)->click();
        result = d.result();
        return result;
    };
    QVERIFY(f.frame->commands().trigger(cmd::AppAbout));
    QCOMPARE(result, int(QDialog::Accepted));
}

void TestMainFrame::statusBarShowsTheVersion()
{
    test::FrameFixture f;
    QApplication::setApplicationVersion("15.0.1.0");
    f.frame->onIdle();
    // The platform as it is: the system and the processor the editor runs on.
    const QString line = f.frame->statusBar()->currentMessage();
    QVERIFY2(line.endsWith(", version 15.0.1.0") && line.contains(QSysInfo::currentCpuArchitecture()), qPrintable(line));
#ifdef Q_OS_LINUX
    QVERIFY2(line.startsWith("Morva for Linux "), qPrintable(line));
#endif
}

void TestMainFrame::theWholeKeyboardShowsOnEveryScreen_data()
{
    // The free area of common screens (a panel of 32 pixels at the top).
    // Start-up fits the window before it is shown; opening a file fits the
    // shown window.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("hidden");
    for (QSize size : {QSize(1024, 568), QSize(1280, 688), QSize(1366, 736), QSize(1920, 1048)}) {
        const QByteArray name = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height() + 32);
        QTest::newRow(name + " at start-up") << size << true;
        QTest::newRow(name + " shown") << size << false;
    }
}

// The bundled keyboard is 900 by 300 pixels: every one of these screens
// holds it with the read-out, so all of it shows at once, beside a read-out
// of its full height. A keyboard larger than the screen keeps the frame on
// the screen and scrolls, never losing a key.
void TestMainFrame::theWholeKeyboardShowsOnEveryScreen()
{
    QFETCH(QSize, screen);
    QFETCH(bool, hidden);
    test::FrameFixture f;
    f.app.screen.area = {0, 32, screen.width(), screen.height()};
    const QRect free(0, 32, screen.width(), screen.height());
    DocumentTestAccess::setBounds(f.doc(), Rect{10, 10, 900, 300});
    if (hidden)
        f.frame->hide();
    f.frame->setGeometry(screen.width() / 3, screen.height() / 3, screen.width() / 3, screen.height() / 3);
    f.frame->fitFrameToKeyboard();
    f.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
    QTRY_VERIFY(free.contains(f.frame->frameGeometry()));
    auto *area = f.frame->findChild<QScrollArea *>("keyboardArea");
    // The view is never smaller than the keyboard (it may be wider: the
    // menus, toolbar and read-out need their width).
    QTRY_COMPARE(f.view().height(), 310);
    QVERIFY(f.view().width() >= 910);
    QTRY_VERIFY(area->viewport()->height() >= 310 && area->viewport()->width() >= 910);
    QVERIFY(!area->verticalScrollBar()->isVisible() && !area->horizontalScrollBar()->isVisible());
    // The window is the keyboard's size, not the screen's.
    QVERIFY2(f.frame->height() < screen.height() - 40, qPrintable(QString::number(f.frame->height())));
    auto *readout = f.frame->findChild<QSplitter *>()->widget(1);
    QVERIFY2(readout->height() >= paneHeights(1000, FrameFitting::dialogBaseUnit(), false, 0).lower,
             qPrintable(QString::number(readout->height())));

    // Larger than any screen: on the screen, and scrolled.
    DocumentTestAccess::setBounds(f.doc(), Rect{10, 10, screen.width() + 500, screen.height() + 400});
    f.frame->fitFrameToKeyboard();
    QTRY_VERIFY(free.contains(f.frame->frameGeometry()));
    QCOMPARE(f.view().size(), QSize(screen.width() + 510, screen.height() + 410));
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible() && area->verticalScrollBar()->isVisible());
}

// Design mode's read-out is taller than mapping mode's: the window fits
// itself to the mode, so neither puts keys behind scrollbars where the
// screen has room; a view scrolled in one mode is shown from its start in
// the other, Esc included.
void TestMainFrame::eachModeShowsTheWholeKeyboard()
{
    test::BundledFrame f("us.kbf");
    QVERIFY(f.opened);
    f.app.screen.area = {0, 32, 1280, 688};
    f.frame->fitFrameToKeyboard();
    QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
    auto *area = f.frame->findChild<QScrollArea *>("keyboardArea");
    auto wholeKeyboardShown = [area, &f] {
        return area->viewport()->width() >= f.view().width() && area->viewport()->height() >= f.view().height()
               && area->verticalScrollBar()->value() == 0 && area->horizontalScrollBar()->value() == 0;
    };
    QTRY_VERIFY(wholeKeyboardShown());
    QVERIFY(f.frame->commands().trigger(cmd::DesignMode));
    QTRY_VERIFY2(wholeKeyboardShown(), qPrintable(QString("viewport %1x%2, view %3x%4").arg(area->viewport()->width())
                 .arg(area->viewport()->height()).arg(f.view().width()).arg(f.view().height())));
    // Scrolled in design mode (a window made smaller by hand), then back.
    f.frame->resize(f.frame->width() - 300, f.frame->height() - 150);
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0 && area->horizontalScrollBar()->maximum() > 0);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    QVERIFY(f.frame->commands().trigger(cmd::MappingMode));
    QTRY_VERIFY(wholeKeyboardShown());
}

void TestMainFrame::f1AsksForTheMainWindowAndHelpTopicsForTheIndex()
{
    test::FrameFixture f;
    f.frame->activateWindow();
    QTest::keyClick(f.frame.get(), Qt::Key_F1);
    QVERIFY(f.frame->commands().trigger(cmd::HelpIndex));
    QCOMPARE(f.app.help.requests.size(), size_t(2));
    QCOMPARE(f.app.help.requests[0].second, 0x20080u + 1000000u);
    QCOMPARE(f.app.help.requests[1].second, 1123202u);
}

void TestMainFrame::theFrameFitsTheKeyboard()
{
    test::FrameFixture f;
    // Keys from (10, 10) to (220, 100): the margin of 10 is kept right and below.
    QCOMPARE(f.doc().bounds(), (Rect{10, 10, 220, 100}));
    f.frame->fitFrameToKeyboard();
    // The height follows the keyboard; the width cannot go below what the
    // menus, toolbar and read-out need.
    QTRY_COMPARE(f.view().height(), 110);
    QCOMPARE(f.view().width(), std::max(230, f.frame->minimumSizeHint().width()));
    // From a frame too small for the read-out (as the first window starts),
    // the read-out takes its height back after the fit: a taller keyboard
    // still keeps its own height.
    DocumentTestAccess::setBounds(f.doc(), Rect{10, 10, 220, 300});
    f.frame->resize(f.frame->minimumSizeHint().width(), 120);
    f.frame->fitFrameToKeyboard();
    QTRY_COMPARE(f.view().height(), 310);

    // A maximised frame is left alone.
    f.frame->showMaximized();
    QTRY_VERIFY(f.frame->isMaximized());
    const QSize maximised = f.frame->size();
    f.frame->fitFrameToKeyboard();
    QCOMPARE(f.frame->size(), maximised);
}

void TestMainFrame::closingAsksAboutUnsavedChanges()
{
    test::FrameFixture f;
    f.doc().SetModifiedFlag();
    f.app.messages.answers[61247] = MessageAnswer::Cancel;
    QVERIFY(!f.frame->close());
    f.app.messages.answers[61247] = MessageAnswer::No;
    std::string before = f.app.read("small.kbf");
    QVERIFY(f.frame->close());
    QCOMPARE(f.app.read("small.kbf"), before);
}

void TestMainFrame::sessionCommandsSayWhyTheyAreOff()
{
    test::FrameFixture f; // no X server wired
    f.frame->onIdle();
    for (int id : {cmd::ApplyToSession, cmd::RestoreSessionKeymap, cmd::NewFromSessionKeymap}) {
        QAction *a = f.frame->commands().action(id);
        QVERIFY(!a->isEnabled());
        QCOMPARE(a->toolTip(), QString::fromStdString(f.app.services.strings->text(sid::XSessionNoDisplay)));
        QVERIFY(!a->toolTip().isEmpty());
    }
    QVERIFY(!f.frame->commands().trigger(cmd::ApplyToSession));
    QVERIFY(f.app.messages.shown.empty());
    QVERIFY(f.frame->menuBar()->actions().at(0)->menu()->toolTipsVisible());
}

void TestMainFrame::applyRestoreAndExitThroughTheCommands()
{
    test::FrameFixture f;
    f.app.services.xServer = &f.app.xServer;
    f.app.xServer.state.keysymsPerKeycode = 1;
    f.app.xServer.state.keysyms.assign(248, 0);
    auto *restore = f.frame->commands().action(cmd::RestoreSessionKeymap);
    f.frame->onIdle();
    QVERIFY(f.frame->commands().action(cmd::ApplyToSession)->isEnabled());
    QVERIFY(!restore->isEnabled());

    // The small keyboard has no Return: asked, confirmed, applied.
    f.app.messages.answers[sid::XSessionCannotType] = MessageAnswer::Yes;
    QVERIFY(f.frame->commands().trigger(cmd::ApplyToSession));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::XSessionCannotType});
    QCOMPARE(f.app.xServer.written.size(), size_t(1));
    QCOMPARE(f.app.xServer.state.keysym(38, 0), 0x61u);
    QVERIFY(restore->isEnabled());
    QVERIFY(f.frame->commands().trigger(cmd::RestoreSessionKeymap));
    QCOMPARE(f.app.xServer.state.keysym(38, 0), 0u);
    QVERIFY(!restore->isEnabled());

    // Closing with the keyboard applied: Cancel stays, Yes restores and closes.
    QVERIFY(f.frame->commands().trigger(cmd::ApplyToSession));
    f.app.messages.answers[sid::XSessionRestoreAtExit] = MessageAnswer::Cancel;
    QVERIFY(!f.frame->close());
    f.app.messages.answers[sid::XSessionRestoreAtExit] = MessageAnswer::Yes;
    QVERIFY(f.frame->close());
    QCOMPARE(f.app.xServer.state.keysym(38, 0), 0u);
}

void TestMainFrame::newFromTheSessionKeymap()
{
    test::FrameFixture f;
    f.app.services.xServer = &f.app.xServer;
    XKeyboardState &state = f.app.xServer.state;
    state.keysymsPerKeycode = 2;
    state.keysyms.assign(248 * 2, 0);
    state.keysyms[(38 - 8) * 2] = 0x62; // the A key types b
    state.keysyms[(38 - 8) * 2 + 1] = 0x42;
    f.answerDialog = chooseTheFirstTemplate;
    QVERIFY(f.frame->commands().trigger(cmd::NewFromSessionKeymap));
    QCOMPARE(f.doc().layoutName(), std::string("small.kbt"));
    QVERIFY(f.doc().GetPathName().empty());
    QCOMPARE(f.doc().keyOfScanCode(0x1E)->m_binding.bindingText(), std::string("N 62@b 42@B 62@b 42@B"));
    QCOMPARE(f.view().items().size(), size_t(4)); // the view shows the new keyboard
    QVERIFY(f.app.messages.shown.empty()); // every key has an X keycode
}

QTEST_MAIN(TestMainFrame)
#include "tst_main_frame.moc"
