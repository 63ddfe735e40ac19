// What the editor does for one user action on the bundled German keyboard,
// each figure beside one frame (16 ms) and beside a bare QWidget of the same
// size that repaints itself for the same event, so that the part that is
// ours shows. Figures are medians, in milliseconds, repaints included.
//   QT_QPA_PLATFORM=offscreen build/bench/interaction_bench [runs]
#include "platform/string_ids.h"
#include "view/bundled_frame.h"
#include "view/editors/keysym_dialog.h"
#include "view/frame/command_ids.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

using namespace morva;

namespace {
constexpr double kFrameMs = 16.0;

// Wall-clock and processor time of one run, in milliseconds. On a shared
// machine the clock counts the waits for other programs; the processor
// time of this thread does not (nor a save's wait for the disk).
struct Cost {
    double wallMs = 0, cpuMs = 0;
};

double threadCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Medians of the runs; before() is not timed.
Cost medianMs(int runs, const std::function<void()> &work, const std::function<void()> &before = {})
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        const double cpuStart = threadCpuMs();
        work();
        cpu.push_back(threadCpuMs() - cpuStart);
        wall.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// A window that draws a grid of captioned boxes, as many as a keyboard has
// keys, and repaints on every key: the least any editor of this picture does.
class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        for (int i = 0; i < 105; ++i) {
            const QRect box(10 + (i % 15) * 58, 10 + (i / 15) * 58, 54, 54);
            p.drawRect(box);
            p.drawText(box, Qt::AlignCenter, QString::number(i));
        }
    }
    void keyPressEvent(QKeyEvent *) override { update(); }
};

Cost g_bare;

void print(const char *what, Cost c)
{
    std::printf("%-44s %8.3f %8.3f  %5.2f frames  %6.1fx bare\n", what, c.wallMs, c.cpuMs, c.cpuMs / kFrameMs,
                g_bare.cpuMs > 0 ? c.cpuMs / g_bare.cpuMs : 0.0);
}

void notRun(const char *what) { std::printf("%-44s  (command not enabled)\n", what); }
} // namespace

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    test::BundledFrame f("de.kbf");
    if (!f.opened) {
        std::fprintf(stderr, "the bundled keyboard did not open\n");
        return 1;
    }
    const QSize size = f.frame->size();

    BareWindow bare;
    bare.resize(size);
    bare.show();
    QCoreApplication::processEvents();
    g_bare = medianMs(runs, [&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0);
        QApplication::sendEvent(&bare, &down);
        bare.repaint();
    });
    bare.hide();
    std::printf("window %dx%d, %d runs; one frame is %.0f ms; frames and ratios from processor time\n",
                size.width(), size.height(), runs, kFrameMs);
    std::printf("%-44s %8s %8s\n", "", "wall ms", "cpu ms");
    print("bare QWidget: key press and repaint", g_bare);

    auto settle = [&] {
        QCoreApplication::processEvents();
        f.frame->repaint();
    };

    // Two keys in turn, so that every press changes the selection.
    bool second = false;
    print("select a key by pressing it", medianMs(runs, [&] {
              second = !second;
              f.press(second ? Qt::Key_S : Qt::Key_A, second ? 39 : 38);
              settle();
          }));

    // Dialogs built by a command: the time to build one and draw it once.
    f.answerDialog = [](QDialog &d) {
        d.show();
        QCoreApplication::processEvents();
        d.repaint();
        return int(QDialog::Rejected);
    };
    struct Dialog {
        const char *first, *second;
        int id;
    };
    for (const Dialog &d : {Dialog{"open compose sequences, first", "open compose sequences, again", cmd::ComposeSequences},
                            Dialog{"open macros, first", "open macros, again", cmd::Macros},
                            Dialog{"open keyboard settings, first", "open keyboard settings, again", cmd::KeyboardSettings},
                            Dialog{"open find character, first", "open find character, again", cmd::FindCharacter}}) {
        f.frame->commands().update();
        if (!f.frame->commands().action(d.id) || !f.frame->commands().action(d.id)->isEnabled()) {
            notRun(d.first);
            continue;
        }
        print(d.first, medianMs(1, [&] { f.frame->commands().trigger(d.id); }));
        print(d.second, medianMs(runs, [&] { f.frame->commands().trigger(d.id); }));
    }
    f.answerDialog = nullptr;

    // The keysym dialog is modeless: the first open builds it, later ones
    // show the one that was closed.
    f.press(Qt::Key_A, 38);
    auto openKeysyms = [&] {
        f.frame->openKeysymDialog();
        QCoreApplication::processEvents();
        if (CKeysymDlg *d = f.frame->keysymDialog())
            d->repaint();
    };
    print("open keysym dialog, first", medianMs(1, openKeysyms));
    // Closed in between, as the user closes it: the next open builds it anew.
    print("open keysym dialog, again", medianMs(runs, openKeysyms, [&] {
              if (CKeysymDlg *d = f.frame->keysymDialog())
                  d->close();
              QCoreApplication::processEvents();
          }));
    if (CKeysymDlg *d = f.frame->keysymDialog()) {
        print("Apply in the keysym dialog", medianMs(runs, [&] {
                  d->apply();
                  settle();
              }));
        d->close();
    }

    bool design = false;
    print("switch mode (mapping <-> design)", medianMs(runs, [&] {
              design = !design;
              f.frame->commands().trigger(design ? cmd::DesignMode : cmd::MappingMode);
              settle();
          }));

    f.frame->commands().trigger(cmd::DesignMode);
    const CRectTr *outline = f.doc().outlines().empty() ? nullptr : &f.doc().outlines().front();
    if (outline) {
        f.view().selectOutline(outline);
        f.frame->commands().update();
        if (!viewState().arrowMove)
            f.frame->commands().trigger(cmd::ArrowMove);
        bool right = false;
        print("arrow move in design mode", medianMs(runs, [&] {
                  right = !right;
                  QKeyEvent e(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier, right ? 114 : 113, 0, 0);
                  QApplication::sendEvent(&f.view(), &e);
                  settle();
              }));
        f.frame->commands().trigger(cmd::ArrowMove);
    }
    f.frame->commands().trigger(cmd::MappingMode);

    // File > Save, as the user gives it; a save that fails is no figure. The
    // arrow moves changed the layout: it is overwritten, not renamed.
    f.app.messages.answers[sid::LayoutChangedAskNewName] = MessageAnswer::No;
    bool saved = true;
    const Cost save = medianMs(runs, [&] {
        f.doc().SetModifiedFlag();
        f.frame->commands().trigger(cmd::FileSave);
        saved = saved && !f.doc().IsModified();
    });
    if (!saved) {
        std::fprintf(stderr, "File > Save did not save the bundled keyboard (%zu messages, last %d: %s)\n",
                     f.app.messages.shown.size(), f.app.messages.shown.empty() ? 0 : f.app.messages.shown.back().stringId,
                     f.app.messages.shown.empty() ? "" : (f.app.messages.shown.back().args.empty() ? "" : f.app.messages.shown.back().args.front().c_str()));
        return 1;
    }
    print("save the bundled keyboard (File > Save)", save);
    return 0;
}
