// Figures of the keysym dialog on the bundled keysym file, each beside a
// bare QListWidget doing the same listing, so the ratio shows what is ours.
//   QT_QPA_PLATFORM=offscreen build/bench/keysym_dialog_bench
#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "support/test_services.h"
#include "view/editors/binding_editor.h"
#include "view/editors/keysym_dialog.h"
#include "view/editors/keysym_search.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

using namespace morva;

namespace {
// Median of the runs, in milliseconds.
double medianMs(int runs, const std::function<void()> &work)
{
    // Needs at least one run, since the middle element is read unconditionally. For 51 runs that
    // is index 25, the 26th smallest; for a single run it is that run's time.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A negative bare time, the default, means there is nothing to compare with, and the ratio is left
// out.
void print(const char *what, double ours, double bare = -1)
{
    if (bare < 0)
        std::printf("%-52s %8.3f ms\n", what, ours);
    else
        std::printf("%-52s %8.3f ms   (bare QListWidget %.3f ms, %.1fx)\n", what, ours, bare, ours / bare);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    test::TestApp t;
    t.app.m_resources.loadFile("MORVA.NLS", {MORVA_RUNTIME_DIR});
    // The services point into the resources owned by t.app, so the strings are loaded before any
    // dialog is built.
    t.services.strings = &t.app.m_resources.strings();
    std::ifstream file(MORVA_DATA_DIR "/keysyms.ini", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    t.app.m_keysyms.loadBytes(bytes.str());
    const KeysymTable &table = t.app.m_keysyms;

    int largest = 0;
    int largestCount = 0;
    for (int c = 0; c < static_cast<int>(table.charsets().size()); ++c) {
        // Counts the names the listing function returns, as the bare list below is filled from the
        // same function. On a tie the earlier set stays.
        int n = keysymNamesOfCharset(table, c).size();
        if (n > largestCount) {
            largest = c;
            largestCount = n;
        }
    }
    std::printf("keysym table: %zu keysyms in %zu character sets; largest set %s with %d\n",
                table.definitions().size(), table.charsets().size(), table.charsets()[largest].c_str(), largestCount);

    CKeysymDlg::Host host;
    CKeysymDlg *first = nullptr;
    // One run only: a second dialog would no longer be the first. Events are processed inside the
    // timing so that the pending showing and painting count too.
    double open = medianMs(1, [&] {
        first = new CKeysymDlg(t.app, host);
        first->show();
        QCoreApplication::processEvents();
    });
    print("opening the dialog the first time", open);
    delete first;

    // A second dialog serves all later figures, so none of them includes building it.
    CKeysymDlg dialog(t.app, host);
    dialog.show();
    CBindingEditor &editor = *dialog.editor();
    QListWidget bare;
    bare.show();
    // Handles the pending show events of both windows now, so that they do not fall into the first
    // timing.
    QCoreApplication::processEvents();

    // Emitting the signal runs the connected handlers as a user's choice would, but does not
    // itself change the box's current index.
    double fill = medianMs(51, [&] { emit editor.charsetBox()->activated(largest); });
    // Collecting the names is timed along with filling the list, so the bare figure is not just
    // the widget's share.
    double bareFill = medianMs(51, [&] {
        bare.clear();
        bare.addItems(keysymNamesOfCharset(table, largest));
    });
    print("filling the list with the largest character set", fill, bareFill);

    double find = medianMs(51, [&] {
        editor.searchField()->setText("NoSuchKeysymPrefix");
        editor.findButton()->click();
    });
    print("a Find that walks every set without a match", find);

    // Two keys with different codes, captions and bindings take turns, so each load replaces what
    // the previous one showed. The flag flips before it is tested, so the first run loads key.
    CKeyW key(1, 0x12, "E");
    key.m_binding = CXsym("R 65@e 45@E 65@e 45@E");
    CKeyW other(2, 0x48, "Num 8");
    other.m_binding = CXsym("N ffb8@KP_8 ffb8@KP_8 0@NoSymbol 0@NoSymbol");
    bool flip = false;
    double load = medianMs(51, [&] {
        dialog.LoadKey((flip = !flip) ? &key : &other);
    });
    print("loading a key into the open dialog", load);
    return 0;
}
