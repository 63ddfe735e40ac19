// Opening a keyboard file of nearly the 16 MB an open accepts, in each shape
// that once made the open slow: many sections before [Macro_Bindings], many
// bindings, many keys (with a layout to match). Each should open in well
// under a second. Run: build/bench/open_shapes_bench
#include "support/test_services.h"

#include <benchmark/benchmark.h>

using namespace morva;

namespace {
constexpr size_t kFileBytes = 16 * 1024 * 1024 - 64 * 1024;

std::string hexName(int i)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", i);
    return buffer;
}

std::string mainSection(const std::string &layout)
{
    return "[main]\nKeyboardLayout=" + layout + "\nname=Big\ndesc=Large\nlocalnumlock=0\n";
}

void openAndReport(benchmark::State &state, test::TestApp &t, const std::string &kbf)
{
    t.write("big.kbf", kbf);
    bool opened = true;
    for (auto _ : state)
        opened = t.open("big.kbf") && opened;
    if (!opened)
        state.SkipWithError("the open failed");
    state.counters["MB"] = static_cast<double>(kbf.size()) / (1024.0 * 1024.0);
    state.counters["keys"] = static_cast<double>(t.doc().keys().size());
    state.counters["bindings"] = static_cast<double>(t.doc().macroBindings().size());
}

// Half the file empty section headers, then bindings.
void BM_OpenManySections(benchmark::State &state)
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    std::string kbf = mainSection("small.kbt");
    for (int i = 0; kbf.size() < kFileBytes / 2; ++i)
        kbf += "[s" + std::to_string(i) + "]\n";
    kbf += "[Macro_Bindings]\n";
    for (int i = 0; kbf.size() < kFileBytes; ++i)
        kbf += "N" + hexName(0x1000 + i) + "=M" + std::to_string(i) + "\n";
    openAndReport(state, t, kbf);
}
BENCHMARK(BM_OpenManySections)->Unit(benchmark::kMillisecond)->Iterations(1);

// Bindings only, on the keys of the small layout and on keys it lacks.
void BM_OpenManyBindings(benchmark::State &state)
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    std::string kbf = test::smallKeyboard("[Macro_Bindings]\n");
    for (int i = 0; kbf.size() < kFileBytes; ++i)
        kbf += (i % 2 ? "C1E" : "N" + hexName(0x1000 + i)) + "=Macro" + std::to_string(i) + "\n";
    openAndReport(state, t, kbf);
}
BENCHMARK(BM_OpenManyBindings)->Unit(benchmark::kMillisecond)->Iterations(1);

// A layout of many keys, a binding text and a macro binding for each.
void BM_OpenManyKeys(benchmark::State &state)
{
    test::TestApp t;
    const int keys = 200000;
    std::vector<test::OutlineSpec> outlines;
    std::vector<std::pair<int, int>> scanCodes;
    for (int i = 0; i < keys; ++i) {
        outlines.push_back({(i % 500) * 4, (i / 500) * 4, (i % 500) * 4 + 4, (i / 500) * 4 + 4, "", i});
        scanCodes.emplace_back(i, 0x1000 + i);
    }
    t.write("big.kbt", test::layoutBytes(outlines, scanCodes));
    std::string kbf = mainSection("big.kbt") + "[keys]\n";
    for (int i = 0; i < keys; ++i)
        kbf += hexName(0x1000 + i) + "=R 61@a 41@A 0@NoSymbol 0@NoSymbol\n";
    kbf += "[Macro_Bindings]\n";
    for (int i = 0; kbf.size() < kFileBytes; ++i)
        kbf += "N" + hexName(0x1000 + i % keys) + "=M" + std::to_string(i) + "\n";
    openAndReport(state, t, kbf);
}
BENCHMARK(BM_OpenManyKeys)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
