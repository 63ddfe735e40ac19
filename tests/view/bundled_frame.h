#pragma once
// The editor's main frame on a bundled keyboard (data/), with the bundled
// keysym definition table and layout, scripted services and a real bundle.
#include "support/bundled_keyboard.h"
#include "view/frame/main_frame.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>

namespace morva::test {

struct BundledFrame : BundledKeyboard {
    // zoom: the view's setting at start, "100" the layout's own size.
    explicit BundledFrame(const std::string &keyboard = "de.kbf", const char *bundle = "MORVA.NLS", const char *zoom = "100")
        : BundledKeyboard(keyboard, bundle)
    {
        app.settings.setValue(CMainFrame::kZoomSetting, zoom);
        frame = std::make_unique<CMainFrame>(app.app);
        frame->execDialog = [this](QDialog &d) { return answerDialog ? answerDialog(d) : int(QDialog::Rejected); };
        frame->initialUpdate();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        frame->view()->setFocus();
    }
    ~BundledFrame()
    {
        frame.reset();
        viewState() = ViewState();
    }
    CMorvaView &view() { return *frame->view(); }
    // A physical key as the X server delivers it: its X keycode.
    void press(int qtKey, quint32 xKeycode)
    {
        QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, xKeycode, 0, 0);
        QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, xKeycode, 0, 0);
        QApplication::sendEvent(&view(), &down);
        QApplication::sendEvent(&view(), &up);
    }
    // The lines of the saved keyboard file that differ from the original.
    QStringList changedLines(const std::string &keyboard = "de.kbf") const
    {
        const QStringList before = QString::fromStdString(original).split('\n');
        const QStringList after = QString::fromStdString(app.read(keyboard)).split('\n');
        QStringList changed;
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
            const QString a = i < before.size() ? before[i] : QString();
            const QString b = i < after.size() ? after[i] : QString();
            if (a != b)
                changed << a + " => " + b;
        }
        return changed;
    }
    std::unique_ptr<CMainFrame> frame;
    std::function<int(QDialog &)> answerDialog;
};

} // namespace morva::test
