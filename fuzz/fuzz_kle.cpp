// The keyboard-layout editor reader and its outlines: any bytes either read
// or are refused with a reason; the outlines made of what reads never
// overlap and make a layout file that reads back whole; the keys written
// as JSON read back as many.
#include "document/layout_file.h"
#include "document/outline_placement.h"
#include "keymap/kle_file.h"
#include "keymap/kle_import.h"
#include "platform/key_names.h"

#include <cstdlib>

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    (void)kleStrictJson(bytes);
    KleKeyboard kle;
    std::string error;
    if (!readKle(bytes, kle, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    KleKeyboard again;
    if (!readKle(writeKle(kle), again, error) || again.keys.size() != kle.keys.size())
        std::abort();
    KleImport imported;
    if (!layoutOfKle(kle, PcKeyNames(), imported, error))
        return 0;
    const LayoutContents &layout = imported.layout;
    std::vector<Rect> placed;
    for (const CRectTr &outline : layout.outlines) {
        if (overlapsAny(outline.m_grid, placed))
            std::abort();
        placed.push_back(outline.m_grid);
    }
    const std::string file = writeLayout(layout.gx, layout.gy, layout.outlines, layout.keys);
    LayoutContents read;
    if (!readLayout(file, read, 0) || read.outlines.size() != layout.outlines.size()
        || writeLayout(read.gx, read.gy, read.outlines, read.keys) != file)
        std::abort();
    return 0;
}
