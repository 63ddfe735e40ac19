// Opening a keyboard file of the largest size an open accepts, in each shape
// that once made the open slow: many sections before [Macro_Bindings], many
// bindings, many keys (with a layout to match). Each should open in a few
// milliseconds. Run: build/bench/open_shapes_bench
#include "platform/file_limits.h"
#include "support/open_shapes.h"

#include <benchmark/benchmark.h>

using namespace morva;

namespace {
void openAndReport(benchmark::State &state, test::OpenShape shape)
{
    test::TestApp t;
    test::writeOpenShape(t, shape, sizeLimit(FileKind::Keyboard));
    bool opened = true;
    for (auto _ : state)
        opened = t.open("big.kbf") && opened;
    if (!opened)
        state.SkipWithError("the open failed");
    state.counters["KB"] = static_cast<double>(t.read("big.kbf").size()) / 1024.0;
    state.counters["keys"] = static_cast<double>(t.doc().keys().size());
    state.counters["bindings"] = static_cast<double>(t.doc().macroBindings().size());
}

void BM_OpenManySections(benchmark::State &state) { openAndReport(state, test::OpenShape::ManySections); }
BENCHMARK(BM_OpenManySections)->Unit(benchmark::kMillisecond);

void BM_OpenManyBindings(benchmark::State &state) { openAndReport(state, test::OpenShape::ManyBindings); }
BENCHMARK(BM_OpenManyBindings)->Unit(benchmark::kMillisecond);

void BM_OpenManyKeys(benchmark::State &state) { openAndReport(state, test::OpenShape::ManyKeys); }
BENCHMARK(BM_OpenManyKeys)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
