// Try the Keyboard, timed: a physical key press (its X keycode, as the
// desktop delivers it) to the character in the field, through the whole
// window and through the keyboard state alone, dead key and compose
// sequence included; compiling the keyboard again after an edit; and
// installing and uninstalling it for the desktop.
// Run: QT_QPA_PLATFORM=offscreen build/bench/try_keyboard_bench
#include "keymap/bundled_keyboard.h"
#include "keymap/compose_export.h"
#include "keymap/keyboard_trial.h"
#include "keymap/xkb_install.h"
#include "view/editors/try_keyboard_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include "median_report.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace morva;

namespace {
// The keycode travels as the event's native scan code, with Qt::Key_unknown and no text, so the
// receiver has only that number to work out a character from. sendEvent delivers at once and
// returns after the handlers have run, which keeps their work inside the timed round.
void send(QWidget *field, int keycode, bool down)
{
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, quint32(keycode), 0, 0);
    QApplication::sendEvent(field, &event);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    test::BundledKeyboard bundled("de.kbf");
    if (!bundled.opened)
        return 1;
    CMorvaDoc &doc = bundled.app.doc();
    // Added before the first follow, so that the sequence is part of each keyboard handed to a
    // trial below.
    doc.addComposeSequence("N138.1E", "N 10001fb@U01FB 0@NoSymbol 0@NoSymbol 0@NoSymbol");
    const std::string locale = composeLocale();

    KeyboardTrial trial;
    std::string error;
    bench::reportMedian("compile the keyboard and its compose sequences", 20, [&] {
        // A new trial each round has no earlier follow to build on, so each round pays for the
        // first one in full.
        KeyboardTrial fresh;
        fresh.follow(doc, locale, error);
    });
    // This untimed call gives the shared trial its keyboard; the rounds below then repeat it with
    // the document unchanged, and the key presses after them need it.
    trial.follow(doc, locale, error);
    bench::reportMedian("follow an unchanged keyboard (after any edit)", 50, [&] { trial.follow(doc, locale, error); });
    bench::reportMedian("keystroke to character, keyboard state (Q)", 2000, [&] {
        trial.press(24);
        trial.release(24);
    });
    bench::reportMedian("keystroke to character, keyboard state (AltGr+Q)", 2000, [&] {
        // 108 stays down around the whole stroke of 24 and is released last, so the next round
        // starts with no key held.
        trial.press(108);
        trial.press(24);
        trial.release(24);
        trial.release(108);
    });
    bench::reportMedian("dead key and letter (´ e)", 2000, [&] {
        trial.press(21);
        trial.release(21);
        trial.press(26);
        trial.release(26);
    });

    CTryKeyboardDlg dialog(bundled.app.app, doc);
    dialog.show();
    QWidget *field = dialog.field();
    bench::reportMedian("keystroke to character in the window (Q, field updated)", 2000, [&] {
        send(field, 24, true);
        send(field, 24, false);
        // Keeps the cost of a growing text out of the figures: from an empty field and at one
        // character a round, the 501st round clears it.
        if (dialog.field()->text().size() > 500)
            dialog.field()->clear();
    });
    bench::reportMedian("compose sequence in the window (Right Alt, A)", 1000, [&] {
        // Each key is released before the next goes down: 108 comes first in a sequence here, not
        // held as in the AltGr round above.
        for (int keycode : {108, 38}) {
            send(field, keycode, true);
            send(field, keycode, false);
        }
        if (dialog.field()->text().size() > 500)
            dialog.field()->clear();
    });

    QTemporaryDir folder;
    bench::reportMedian("install for the desktop and uninstall", 20, [&] {
        installXkbLayout(doc, folder.path().toStdString(), "morva_bench", "Bench");
        uninstallXkbLayout(folder.path().toStdString(), "morva_bench");
    });
    return 0;
}
