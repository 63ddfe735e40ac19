// Desktop layouts without an X server, timed: listing every layout and
// variant through libxkbregistry, compiling one with libxkbcommon, binding
// it onto the bundled keyboard, and writing its compose sequences.
// Run: build/bench/desktop_layout_bench
#include "keymap/bundled_keyboard.h"
#include "keymap/compose_export.h"
#include "keymap/desktop_layouts.h"
#include "keymap/keysym_names.h"
#include "keymap/x_apply.h"
#include "keymap/xkb_import.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "median_report.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace morva;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::BundledKeyboard bundled;
    if (!bundled.opened)
        return 1;
    size_t count = 0;
    bench::reportMedian("list every desktop layout and variant", 10, [&count] { count = listDesktopLayouts().size(); });
    std::printf("  (%zu layouts and variants)\n", count);
    XKeyboardState state;
    std::string error;
    for (const char *layout : {"us", "de", "fr"}) {
        const std::string what = std::string("compile ") + layout + " (evdev, pc105)";
        bench::reportMedian(what.c_str(), 20, [&] { compileDesktopLayout({layout, "", ""}, state, error); });
        const std::string bind = std::string("bind ") + layout + " onto 105 keys";
        bench::reportMedian(bind.c_str(), 20, [&] { bindKeysFromState(bundled.app.doc(), state, xkbKeysymName); });
    }
    bench::reportMedian("export the compose sequences", 20, [&] { xcomposeSequences(bundled.app.doc()); });
    return 0;
}
