// Timings of the file formats: the keysym definition file, opening and saving
// keyboards, and the plain reading and writing of the same bytes to compare.
#include "app/keysym_table.h"
#include "platform/file_transaction.h"
#include "support/test_services.h"

#include <benchmark/benchmark.h>

#include <QFile>

using namespace morva;

namespace {

std::string readData(const char *name)
{
    std::string bytes;
    readWholeFile(std::string(MORVA_DATA_DIR "/") + name, bytes);
    return bytes;
}

// A keyboard of keyCount keys on a generated layout, with compose sequences
// and macro bindings whose names continue over two entries.
void writeGeneratedKeyboard(test::TestApp &t, int keyCount, int composeCount, int macroCount)
{
    std::vector<test::OutlineSpec> outlines;
    std::vector<std::pair<int, int>> keys;
    for (int i = 0; i < keyCount; ++i) {
        // Codes run from 1 to 0x7F and then jump to 0x101, so 0x80 to 0x100 are not used: key 126
        // gets 0x7F, key 127 gets 0x101 and key 249 gets 0x17B.
        int scan = i < 0x7F ? i + 1 : 0x100 + (i - 0x7F) + 1;
        // Boxes of 4 by 4 units, twenty to a row and edge to edge: key 21 spans (4,4) to (8,8).
        // The last field is the same index that the keys list pairs with the scan code.
        outlines.push_back({(i % 20) * 4, (i / 20) * 4, (i % 20) * 4 + 4, (i / 20) * 4 + 4, scanCodeText(scan), i});
        keys.emplace_back(i, scan);
    }
    t.write("gen.kbt", test::layoutBytes(outlines, keys));
    std::string kbf = "[main]\nKeyboardLayout=gen.kbt\nname=Generated\nlocalnumlock=0\n[keys]\n";
    for (auto [index, scan] : keys)
        kbf += scanCodeText(scan) + "=RS 61@a 41@A e1@aacute c1@Aacute\n";
    kbf += "[compose]\n";
    // The first key cycles through 1 to 0x7F and the second advances after each full cycle, so
    // pairs stay distinct up to 127 * 127 sequences. With 127 sequences the second key is 1
    // throughout; sequence 1999 uses codes 95 and 16.
    for (int i = 0; i < composeCount; ++i)
        kbf += "N" + scanCodeText(1 + i % 0x7F) + "." + scanCodeText(1 + i / 0x7F) + "=S e1@aacute c1@Aacute\n";
    kbf += "[Macro_Bindings]\n";
    for (int i = 0; i < macroCount; ++i) {
        // Eight prefixes share each scan code before it advances, which keeps the keys distinct.
        // Binding 499 has prefix 1 and scan code 63, so 500 bindings stay within the codes of a
        // 120-key keyboard.
        std::string key = std::string(1, "NSC12345"[i % 8]) + scanCodeText(1 + i / 8);
        kbf += key + "=Macro*\n@" + key + ".1=" + std::to_string(i) + "\n";
    }
    t.write("gen.kbf", kbf);
}

void BM_LoadKeysymDefinitionFile(benchmark::State &state)
{
    for (auto _ : state) {
        // A new table for each pass, so that a load starts empty; building and destroying the
        // table is part of the time.
        KeysymTable table;
        table.load(MORVA_DATA_DIR "/keysyms.ini");
        benchmark::DoNotOptimize(table.definitions().size());
    }
}
BENCHMARK(BM_LoadKeysymDefinitionFile)->Unit(benchmark::kMillisecond);

void BM_OpenBundledUsKeyboard(benchmark::State &state)
{
    // The three files are put in place before the loop, so only the opens are timed.
    test::TestApp t;
    for (const char *f : {"us.kbf", "pc105.kbt", "morva.ini"})
        t.write(f, readData(f));
    for (auto _ : state)
        benchmark::DoNotOptimize(t.open("us.kbf"));
}
BENCHMARK(BM_OpenBundledUsKeyboard)->Unit(benchmark::kMillisecond);

void BM_SaveBundledUsKeyboard(benchmark::State &state)
{
    test::TestApp t;
    for (const char *f : {"us.kbf", "pc105.kbt", "morva.ini"})
        t.write(f, readData(f));
    // DoSave writes the document in memory, so the keyboard has to be open first; this open is not
    // timed.
    t.open("us.kbf");
    for (auto _ : state)
        benchmark::DoNotOptimize(t.doc().DoSave(t.path("us.kbf")));
}
BENCHMARK(BM_SaveBundledUsKeyboard)->Unit(benchmark::kMillisecond);

void BM_OpenLargeKeyboard(benchmark::State &state)
{
    test::TestApp t;
    writeGeneratedKeyboard(t, 250, 2000, 500);
    // The first open after this reset names the keys, which happens once. The open below takes
    // that cost before the timed loop starts.
    KeyNamer::resetOnceFlag();
    t.open("gen.kbf");
    for (auto _ : state)
        benchmark::DoNotOptimize(t.open("gen.kbf"));
    // Read after the loop from the document the last open left, so they show how much of the
    // generated keyboard was loaded.
    state.counters["keys"] = static_cast<double>(t.doc().keys().size());
    state.counters["compose"] = static_cast<double>(t.doc().composeSequences().size());
    state.counters["macros"] = static_cast<double>(t.doc().macroBindings().size());
}
BENCHMARK(BM_OpenLargeKeyboard)->Unit(benchmark::kMillisecond);

void BM_SaveLargestKeyboard(benchmark::State &state)
{
    test::TestApp t;
    writeGeneratedKeyboard(t, 120, 127, 500);
    t.open("gen.kbf");
    bool saved = true;
    // DoSave stands left of && so that it still runs after a failure; with the operands swapped,
    // later passes would time nothing.
    for (auto _ : state)
        saved = t.doc().DoSave(t.path("gen.kbf")) && saved;
    if (!saved)
        state.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveLargestKeyboard)->Unit(benchmark::kMillisecond);

// The floor for the two above: reading the same files, and writing them the
// same safe way (temporary, then rename).
void BM_ReadAndWriteTheSameBytes(benchmark::State &state)
{
    test::TestApp t;
    writeGeneratedKeyboard(t, 120, 127, 500);
    std::string kbf = t.read("gen.kbf"), kbt = t.read("gen.kbt");
    for (auto _ : state) {
        // Both strings start empty in each pass, so their allocation counts as part of the
        // reading.
        std::string a, b;
        readWholeFile(t.path("gen.kbf"), a);
        readWholeFile(t.path("gen.kbt"), b);
        // Both files go into one transaction, and they get back the bytes just read, so each pass
        // starts from the same content.
        FileTransaction tx;
        tx.add(t.path("gen.kbf"), a);
        tx.add(t.path("gen.kbt"), b);
        benchmark::DoNotOptimize(tx.commit());
    }
}
BENCHMARK(BM_ReadAndWriteTheSameBytes)->Unit(benchmark::kMillisecond);

// Hand-made keyboards up to the size limit: 4 and 16 MB of compose lines
// (16 MB is the largest file that is opened; the times grow linearly), and
// one 20 MB line, which is refused.
void BM_OpenHugeKeyboard(benchmark::State &state)
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    std::string kbf = test::smallKeyboard("[compose]\n");
    const std::string line = "N1E.1E=S e1@aacute c1@Aacute\n";
    const size_t limit = static_cast<size_t>(state.range(0)) * 1024 * 1024;
    // Stops before the limit is reached: a line has 29 bytes, so the file ends 1 to 29 bytes short
    // of it and the 16 MB case stays within the accepted size.
    while (kbf.size() + line.size() < limit)
        kbf += line;
    t.write("small.kbf", kbf);
    bool opened = true;
    for (auto _ : state)
        opened = t.open("small.kbf") && opened;
    if (!opened)
        state.SkipWithError("the open failed");
    state.counters["MB"] = static_cast<double>(kbf.size()) / (1024 * 1024);
    state.counters["compose"] = static_cast<double>(t.doc().composeSequences().size());
}
// Three fixed passes for each size, in place of the library's own choice of count; the argument is
// the size in MB.
BENCHMARK(BM_OpenHugeKeyboard)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(4)->Arg(16);

void BM_RefuseTwentyMegabyteLine(benchmark::State &state)
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    // The value alone is 20 MB, so the file is over the 16 MB limit whatever the small keyboard
    // adds.
    t.write("small.kbf", test::smallKeyboard("[compose]\nN1E.1E=" + std::string(20 * 1024 * 1024, 'x') + "\n"));
    for (auto _ : state)
        benchmark::DoNotOptimize(t.open("small.kbf"));
}
BENCHMARK(BM_RefuseTwentyMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
