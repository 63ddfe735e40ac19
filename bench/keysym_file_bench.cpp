// The keysym editor's file: reading, one edit and saving, for the bundled
// file and for a file of 20,000 keysyms. Times should grow with the size
// (the per-keysym figures about equal). Run: build/bench/keysym_file_bench
#include "app/keysym_file.h"
#include "keymap/keysym_names.h"
#include "platform/file_transaction.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <string>

using namespace morva;

namespace {

// 20 sets of 1,000 Unicode keysyms each.
std::string largeFile(int keysyms)
{
    // The set count is fixed, so the sets grow with the total: 1,000 keysyms each for 20,000, but
    // 10,000 each for 200,000.
    const int sets = 20;
    std::string bytes = "[main]\n";
    for (int s = 0; s < sets; ++s)
        bytes += "Set" + std::to_string(s) + "=bench\n";
    for (int s = 0; s < sets; ++s) {
        bytes += "\n[Set" + std::to_string(s) + "]\n";
        // Multiplying before dividing makes each set end where the next begins, so no keysym is
        // lost or repeated even if the total does not divide by 20.
        for (int i = s * keysyms / sets; i < (s + 1) * keysyms / sets; ++i) {
            char line[64];
            // The value is the code point plus 0x1000000, the X11 rule for Unicode keysyms: the
            // first line is U4E00=1004e00. Four digits are a minimum; the last of 200,000 is
            // U35B3F.
            std::snprintf(line, sizeof line, "U%04X=%x\n", 0x4E00 + i, 0x1000000 + 0x4E00 + i);
            bytes += line;
        }
    }
    return bytes;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void measure(const char *what, const std::string &bytes)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("keysyms.ini").toStdString();
    // Work is done on a copy in a temporary directory, which is removed on return. Each save
    // overwrites this copy, so later runs load what the run before saved.
    writeFileAtomically(path, bytes);
    const int runs = 5;
    double load = 0, edit = 0, save = 0;
    size_t keysyms = 0;
    for (int run = 0; run < runs; ++run) {
        KeysymFile file(xkbKeysymFromName);
        std::string reason;
        auto t = std::chrono::steady_clock::now();
        loadKeysymFile(path, file, reason);
        load += msSince(t);
        // Reset for each run, so the count is that of one load and not the sum of five.
        keysyms = 0;
        for (const auto &set : file.sets())
            keysyms += set.keysyms.size();
        t = std::chrono::steady_clock::now();
        // Adds to the first set and removes it again, so the number of keysyms does not grow from
        // run to run.
        file.addKeysym(0, "U017F", "100017f");
        file.removeKeysym(0, "U017F");
        edit += msSince(t);
        t = std::chrono::steady_clock::now();
        if (!saveKeysymFile(path, file, reason))
            std::printf("%s: the save failed: %s\n", what, reason.c_str());
        save += msSince(t);
    }
    // These are means, not medians. The last figure turns milliseconds into microseconds per
    // keysym: 10 ms for 20,000 gives 0.50. An empty file divides by 1.
    std::printf("%-22s %6zu keysyms  load %8.2f ms  add+remove %8.2f ms  save %8.2f ms  (load %.2f us a keysym)\n",
                what, keysyms, load / runs, edit / runs, save / runs, 1000 * load / runs / double(keysyms ? keysyms : 1));
}

} // namespace

int main()
{
    std::string bundled;
    if (!readWholeFile(MORVA_DATA_DIR "/keysyms.ini", bundled)) {
        std::printf("data/keysyms.ini cannot be read\n");
        return 1;
    }
    measure("bundled keysyms.ini", bundled);
    measure("20,000 keysyms", largeFile(20000));
    measure("200,000 keysyms", largeFile(200000));
    return 0;
}
