#pragma once
// A main frame on a small keyboard, with scripted services and the real
// resource bundle.
#include "support/test_services.h"
#include "view/frame/main_frame.h"
#include "view/keyboard/morva_view.h"

#include "view/keyboard/view_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QTest>

namespace morva::test {

// The controls of a window a user can reach with the keyboard but that
// assistive technology would announce without a name.
inline QStringList unnamedControls(QWidget &root)
{
    QStringList unnamed;
    for (QWidget *w : root.findChildren<QWidget *>()) {
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&root))
            continue;
        QString name = w->accessibleName();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            name += button->text();
        if (name.remove('&').trimmed().isEmpty())
            unnamed << w->objectName() + " " + w->metaObject()->className();
    }
    return unnamed;
}

struct FrameFixture {
    // Keys: Esc 0x1 (index 0), A 0x1E (1), Right Ctrl 0x11D (2), Print Screen 0x137 (3);
    // one unassigned outline (index 4).
    // zoom: the view's setting, at start "100", the layout's own size, at
    // which the tests place clicks and compare rectangles.
    explicit FrameFixture(const char *bundle = "MORVA.NLS", const char *zoom = "100")
    {
        app.settings.setValue(CMainFrame::kZoomSetting, zoom);
        app.app.m_resources.loadFile(bundle, {MORVA_RUNTIME_DIR});
        app.services.strings = &app.app.m_resources.strings();
        app.write("small.kbt", layoutBytes({{1, 1, 5, 5, "Esc", 0}, {6, 1, 10, 5, "A", 1}, {11, 1, 17, 5, "Right Ctrl", 2},
                                            {18, 1, 22, 5, "Prnt Scrn", 3}, {1, 6, 5, 10, "", 4}},
                                           {{0, 0x1}, {1, 0x1E}, {2, 0x11D}, {3, 0x137}}));
        app.write("small.kbf", smallKeyboard());
        app.write("morva.ini", "[US]\nA=Alpha\n");
        KeyNamer::resetOnceFlag();
        bool opened = app.open("small.kbf");
        Q_ASSERT(opened);
        frame = std::make_unique<CMainFrame>(app.app);
        frame->execDialog = [this](QDialog &d) { return answerDialog ? answerDialog(d) : int(QDialog::Rejected); };
        frame->initialUpdate();
        frame->resize(400, 300);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        view().setFocus();
    }
    ~FrameFixture()
    {
        frame.reset();
        viewState() = ViewState();
    }
    CMorvaView &view() { return *frame->view(); }
    CMorvaDoc &doc() { return app.doc(); }
    // A key event as the X server delivers it: the X keycode as native scan code.
    void key(QEvent::Type type, int qtKey, quint32 xKeycode, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(type, qtKey, mods, xKeycode, 0, 0);
        QApplication::sendEvent(&view(), &e);
    }
    void press(int qtKey, quint32 xKeycode, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        key(QEvent::KeyPress, qtKey, xKeycode, mods);
        key(QEvent::KeyRelease, qtKey, xKeycode, mods);
    }
    CItemW *itemWithScanCode(int scan)
    {
        for (const auto &item : view().items())
            if (item->m_scanCode == scan)
                return item.get();
        return nullptr;
    }
    TestApp app;
    std::unique_ptr<CMainFrame> frame;
    std::function<int(QDialog &)> answerDialog;
};

} // namespace morva::test
