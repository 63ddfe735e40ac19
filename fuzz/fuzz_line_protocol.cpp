// The endpoint's line protocol: however the bytes are cut into reads, the
// same lines come out, none holds a line break or exceeds the limit.
#include "platform/line_splitter.h"

#include <cstdlib>
#include <vector>

using namespace morva;

namespace {
constexpr qsizetype kMaxLine = 64; // small, so that the fuzzer reaches it

std::vector<QByteArray> linesOf(const char *data, qsizetype size, const std::vector<qsizetype> &cuts)
{
    LineSplitter splitter(kMaxLine);
    std::vector<QByteArray> lines;
    auto collect = [&lines](const QByteArray &line) { lines.push_back(line); };
    qsizetype at = 0;
    for (qsizetype cut : cuts) {
        qsizetype n = std::min(cut, size - at);
        splitter.feed(data + at, n, collect);
        at += n;
    }
    splitter.feed(data + at, size - at, collect);
    return lines;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte seeds the cuts: reads of 1 to 16 bytes.
    std::vector<qsizetype> cuts;
    unsigned seed = data[0];
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = static_cast<qsizetype>(size - 1);
    for (qsizetype total = 0; total < length;) {
        seed = seed * 1103515245u + 12345u;
        qsizetype cut = 1 + (seed >> 16) % 16;
        cuts.push_back(cut);
        total += cut;
    }
    const std::vector<QByteArray> whole = linesOf(bytes, length, {});
    const std::vector<QByteArray> pieces = linesOf(bytes, length, cuts);
    if (whole != pieces)
        std::abort();
    for (const QByteArray &line : whole) {
        if (line.contains('\n') || line.size() > kMaxLine)
            std::abort();
    }
    return 0;
}
