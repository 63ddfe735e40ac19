// Applying the bundled keyboard to the X server of $DISPLAY, reading it
// back as a keyboard and restoring the server's keymap, timed.
// Run under a server of its own: Xvfb :5 -noreset & DISPLAY=:5 build/bench/x_session_bench
#include "keymap/keysym_names.h"
#include "keymap/x_apply.h"
#include "platform/xcb/xcb_keyboard.h"
#include "keymap/bundled_keyboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace morva;

// Reads the server's keymap once as the state to put back, then runs twenty rounds of three timed
// steps: apply the document's keymap, import the server's state into the document, restore the
// saved state. The document is not reset between rounds, so from the second round on it applies
// what the previous import bound. Figures are printed only after the last round.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::BundledKeyboard bundled;
    if (!bundled.opened)
        return 1;
    test::TestApp &t = bundled.app;
    XcbKeyboardServer server;
    if (!server.unavailableReason().empty()) {
        std::fprintf(stderr, "x_session_bench: %s\n", server.unavailableReason().c_str());
        return 1;
    }
    std::string error;
    XKeyboardState saved;
    // Must come before the first write, or the state restored later would be the bench's own.
    if (!server.read(saved, error))
        return 1;
    std::vector<double> apply, import, restore;
    for (int round = 0; round < 20; ++round) {
        QElapsedTimer timer;
        timer.start();
        XKeyboardState current;
        server.read(current, error);
        // The keymap is combined with the state just read, so the apply figure covers a read and a
        // write.
        server.write(stateWithKeymap(current, xKeymapOf(t.doc())), error);
        apply.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        XKeyboardState session;
        server.read(session, error);
        bindKeysFromState(t.doc(), session, xkbKeysymName);
        import.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        // Restoring in every round lets the next apply start from the saved keymap again.
        if (!server.write(saved, error)) {
            std::fprintf(stderr, "x_session_bench: %s\n", error.c_str());
            return 1;
        }
        restore.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(apply.begin(), apply.end());
    std::sort(import.begin(), import.end());
    std::sort(restore.begin(), restore.end());
    // With 20 sorted times, index 10 is the eleventh smallest, the upper of the two middle ones.
    std::printf("apply-x, 105 keys: median %.2f ms, worst %.2f ms\n", apply[apply.size() / 2], apply.back());
    std::printf("import-x, 105 keys: median %.2f ms, worst %.2f ms\n", import[import.size() / 2], import.back());
    std::printf("restore, whole keymap: median %.2f ms, worst %.2f ms\n", restore[restore.size() / 2], restore.back());
    return 0;
}
