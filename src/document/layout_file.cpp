/*
 * Converts between the bytes of a layout file and outlines and keys in memory. Reading follows the
 * file order strictly, the grid step first because each outline is placed in pixels with it, and
 * an early end becomes a false result. Writing puts out the same fields in the same order, so a
 * field added on one side needs its counterpart at the same place on the other.
 */
#include "layout_file.h"

#include "document/archive.h"

namespace morva {

namespace {
// The smallest outline record: grid rectangle, empty caption, key index.
constexpr size_t kMinOutlineBytes = 16 + 1 + 4;
constexpr size_t kKeyBytes = 8;


// Throws ArchiveError where the bytes end early; the error stays inside this reader.
void readLayoutRecords(const std::string &bytes, LayoutContents &into, int screenWidth)
{
    ArchiveReader ar(bytes);
    into.gx = ar.readInt32();
    into.gy = ar.readInt32();
    // The stored step is read even where the screen overrides it, to move past its 8 bytes: a
    // width of 800 gives 13 by 11, while 1280 keeps the file's step.
    switch (screenWidth) {
    case 640: into.gx = 10; into.gy = 8; break;
    case 800: into.gx = 13; into.gy = 11; break;
    case 1024: into.gx = 16; into.gy = 14; break;
    default: break;
    }
    uint32_t outlineCount = ar.readUInt32();
    // The count comes from the file, so it is checked before reserve allocates by it: 100 outlines
    // need at least 2100 bytes.
    ar.requireRecords(outlineCount, kMinOutlineBytes);
    into.outlines.reserve(outlineCount);
    for (uint32_t i = 0; i < outlineCount; ++i) {
        CRectTr outline;
        // Braced initialisers are evaluated left to right: left, top, right, bottom.
        outline.m_grid = {ar.readInt32(), ar.readInt32(), ar.readInt32(), ar.readInt32()};
        outline.pixelsFromGrid(into.gx, into.gy);
        outline.m_caption = ar.readString();
        outline.m_keyIndex = ar.readInt32();
        // Not stored in the file but derived: an outline with a caption counts as assigned.
        outline.m_assigned = outline.m_caption.empty() ? 0 : 1;
        into.bounds = into.bounds.united(outline.m_rect);
        into.outlines.push_back(std::move(outline));
    }
    uint32_t keyCount = ar.readUInt32();
    ar.requireRecords(keyCount, kKeyBytes);
    into.keys.reserve(keyCount);
    for (uint32_t i = 0; i < keyCount; ++i) {
        CKeyW key;
        key.m_keyIndex = ar.readInt32();
        key.m_scanCode = ar.readInt32();
        into.keys.push_back(std::move(key));
    }
}
} // namespace

bool readLayout(const std::string &bytes, LayoutContents &into, int screenWidth)
{
    try {
        readLayoutRecords(bytes, into, screenWidth);
        return true;
    } catch (const ArchiveError &) {
        return false;
    }
}

std::string writeLayout(int gx, int gy, const std::vector<CRectTr> &outlines, const std::vector<CKeyW> &keys)
{
    ArchiveWriter ar;
    ar.writeInt32(gx);
    ar.writeInt32(gy);
    ar.writeInt32(static_cast<int32_t>(outlines.size()));
    // Taken by value, as gridFromPixels works on the outline and the caller's must stay as it is.
    for (CRectTr outline : outlines) {
        outline.gridFromPixels(gx, gy);
        ar.writeInt32(outline.m_grid.left);
        ar.writeInt32(outline.m_grid.top);
        ar.writeInt32(outline.m_grid.right);
        ar.writeInt32(outline.m_grid.bottom);
        ar.writeString(outline.m_caption);
        ar.writeInt32(outline.m_keyIndex);
    }
    ar.writeInt32(static_cast<int32_t>(keys.size()));
    for (const CKeyW &key : keys) {
        ar.writeInt32(key.m_keyIndex);
        ar.writeInt32(key.m_scanCode);
    }
    return ar.bytes();
}

} // namespace morva
