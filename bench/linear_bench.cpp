// The inputs that once took quadratic time, each at a size and at ten times
// that size: the second figure should be about ten times the first.
#include "app/keysym_table.h"
#include "support/test_services.h"

#include <benchmark/benchmark.h>

using namespace morva;

namespace {

std::string hexName(int i)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", i);
    return buffer;
}

// Saving a keyboard with this many macro bindings.
void BM_SaveMacroBindings(benchmark::State &state)
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    std::string section = "[Macro_Bindings]\n";
    for (int i = 0; i < state.range(0); ++i)
        section += "N" + hexName(0x1000 + i) + "=Macro" + std::to_string(i) + "\n";
    t.write("small.kbf", test::smallKeyboard(section));
    t.open("small.kbf");
    bool saved = true;
    for (auto _ : state) {
        t.doc().SetModifiedFlag();
        saved = t.doc().DoSave(t.path("small.kbf")) && saved;
    }
    if (!saved)
        state.SkipWithError("the save failed");
    state.counters["bindings"] = static_cast<double>(t.doc().macroBindings().size());
}
BENCHMARK(BM_SaveMacroBindings)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(4000)->Arg(40000);

// Opening a keyboard whose old [strings] section is converted to macros.
void BM_ConvertOldStrings(benchmark::State &state)
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    std::string strings = "[strings]\n";
    for (int i = 0; i < state.range(0); ++i)
        strings += "N" + hexName(0x1000 + i) + "=text " + std::to_string(i) + "\n";
    const std::string kbf = test::smallKeyboard(strings);
    size_t converted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.write("small.kbf", kbf);
        t.write("macros.ini", "");
        state.ResumeTiming();
        t.open("small.kbf");
        converted = t.doc().macroBindings().size();
    }
    state.counters["converted"] = static_cast<double>(converted);
}
BENCHMARK(BM_ConvertOldStrings)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(4000)->Arg(40000);

// Opening a layout of this many outlines, one key each.
void BM_OpenManyOutlines(benchmark::State &state)
{
    test::TestApp t;
    std::vector<test::OutlineSpec> outlines;
    std::vector<std::pair<int, int>> keys;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        outlines.push_back({(i % 100) * 4, (i / 100) * 4, (i % 100) * 4 + 4, (i / 100) * 4 + 4, "", i});
        keys.emplace_back(i, 1 + i % 0x7F);
    }
    t.write("many.kbt", test::layoutBytes(outlines, keys));
    t.write("many.kbf", "[main]\nKeyboardLayout=many.kbt\nname=Many\n");
    bool opened = t.open("many.kbf"); // the first open also names the keys once
    for (auto _ : state)
        opened = t.open("many.kbf") && opened;
    if (!opened)
        state.SkipWithError("the open failed");
    state.counters["outlines"] = static_cast<double>(t.doc().outlines().size());
}
BENCHMARK(BM_OpenManyOutlines)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(800)->Arg(8000);

// Loading a keysym file whose character sets are listed in reverse order.
void BM_LoadReversedCharsets(benchmark::State &state)
{
    std::string bytes = "[main]\n";
    for (int i = static_cast<int>(state.range(0)); i > 0; --i)
        bytes += "Set" + std::to_string(i) + "=keysymdef.h\n";
    for (auto _ : state) {
        KeysymTable table;
        table.loadBytes(bytes);
        benchmark::DoNotOptimize(table.charsets().size());
    }
}
BENCHMARK(BM_LoadReversedCharsets)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(20000)->Arg(200000);

// Opening a keyboard with one line of this many kilobytes.
void BM_OpenLongLine(benchmark::State &state)
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    const size_t bytes = static_cast<size_t>(state.range(0)) * 1024;
    t.write("small.kbf", test::smallKeyboard("[compose]\nN1E.1E=" + std::string(bytes, 'x') + "\n"));
    for (auto _ : state)
        benchmark::DoNotOptimize(t.open("small.kbf"));
}
BENCHMARK(BM_OpenLongLine)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(90)->Arg(900);

} // namespace

BENCHMARK_MAIN();
