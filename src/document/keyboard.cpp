#include "document/keyboard.h"

#include "binding/scan_code.h"

#include <string_view>

namespace morva {

const CKeyW *Keyboard::keyOfScanCode(int scanCode) const
{
    for (const CKeyW &key : keys) {
        if (key.m_scanCode == scanCode)
            return &key;
    }
    return nullptr;
}

CKeyW *Keyboard::keyOfScanCode(int scanCode)
{
    return const_cast<CKeyW *>(static_cast<const Keyboard *>(this)->keyOfScanCode(scanCode));
}

const CKeyW *Keyboard::keyWithKeyIndex(int keyIndex) const
{
    for (const CKeyW &key : keys) {
        if (key.m_keyIndex == keyIndex)
            return &key;
    }
    return nullptr;
}

CKeyW *Keyboard::keyWithKeyIndex(int keyIndex)
{
    return const_cast<CKeyW *>(static_cast<const Keyboard *>(this)->keyWithKeyIndex(keyIndex));
}

const CRectTr *Keyboard::outlineWithKeyIndex(int keyIndex) const
{
    for (const CRectTr &outline : outlines) {
        if (outline.m_keyIndex == keyIndex)
            return &outline;
    }
    return nullptr;
}

CRectTr *Keyboard::outlineWithKeyIndex(int keyIndex)
{
    return const_cast<CRectTr *>(static_cast<const Keyboard *>(this)->outlineWithKeyIndex(keyIndex));
}

std::unordered_map<int, const CRectTr *> Keyboard::outlinesByKeyIndex() const
{
    std::unordered_map<int, const CRectTr *> byIndex;
    byIndex.reserve(outlines.size());
    for (const CRectTr &outline : outlines)
        byIndex.emplace(outline.m_keyIndex, &outline);
    return byIndex;
}

std::unordered_map<int, CRectTr *> Keyboard::outlinesByKeyIndex()
{
    std::unordered_map<int, CRectTr *> byIndex;
    byIndex.reserve(outlines.size());
    for (CRectTr &outline : outlines)
        byIndex.emplace(outline.m_keyIndex, &outline);
    return byIndex;
}

void Keyboard::placeAllOutlines()
{
    bounds = Rect();
    for (CRectTr &outline : outlines) {
        outline.pixelsFromGrid(gx, gy);
        bounds = bounds.united(outline.m_rect);
    }
}

void Keyboard::storeAllOutlinesInGrid()
{
    for (CRectTr &outline : outlines)
        outline.gridFromPixels(gx, gy);
}

void Keyboard::claimOutlineKeyIndices()
{
    // A layout file may give an outline any index up to 2^31; a table that
    // long would take gigabytes. Only the indices up to the number of
    // outlines can be the lowest free one, so the table ends there and
    // takeFreeKeyIndex looks past it for the outlines of larger indices.
    const size_t span = outlines.size() + 1;
    if (indexInUse.size() < span)
        indexInUse.resize(span, 0);
    for (const CRectTr &outline : outlines) {
        if (outline.m_keyIndex >= 0 && static_cast<size_t>(outline.m_keyIndex) < indexInUse.size())
            indexInUse[static_cast<size_t>(outline.m_keyIndex)] = 1;
    }
}

int Keyboard::takeFreeKeyIndex()
{
    for (size_t i = 0; i < indexInUse.size(); ++i) {
        if (!indexInUse[i]) {
            indexInUse[i] = 1;
            return static_cast<int>(i);
        }
    }
    // Past the table, an outline of the file may hold the next index.
    for (;;) {
        indexInUse.push_back(1);
        const int index = static_cast<int>(indexInUse.size() - 1);
        if (!outlineWithKeyIndex(index))
            return index;
    }
}

void Keyboard::releaseKeyIndex(int keyIndex)
{
    if (keyIndex >= 0 && static_cast<size_t>(keyIndex) < indexInUse.size())
        indexInUse[static_cast<size_t>(keyIndex)] = 0;
}

std::vector<std::string> Keyboard::macroKeyNames() const
{
    // A name that two keys share (0x2B and 0x56 are both named "\" on many
    // keyboards) is told apart by the scan code beside it.
    struct ScanCodesOfName {
        int first;
        bool several;
    };
    std::unordered_map<std::string_view, ScanCodesOfName> scanCodesOfName;
    scanCodesOfName.reserve(keys.size());
    for (const CKeyW &key : keys) {
        auto [named, fresh] = scanCodesOfName.try_emplace(key.m_keyName, ScanCodesOfName{key.m_scanCode, false});
        if (!fresh && named->second.first != key.m_scanCode)
            named->second.several = true;
    }
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (const CKeyW &key : keys) {
        names.push_back(key.m_keyName);
        if (scanCodesOfName.at(key.m_keyName).several)
            names.back() += " (" + scanCodeText(key.m_scanCode) + ")";
    }
    return names;
}

std::unordered_map<int, std::string> Keyboard::macroKeyNamesByScanCode() const
{
    std::unordered_map<int, std::string> byScanCode;
    byScanCode.reserve(keys.size());
    std::vector<std::string> names = macroKeyNames();
    for (size_t i = 0; i < keys.size(); ++i)
        byScanCode.try_emplace(keys[i].m_scanCode, std::move(names[i]));
    return byScanCode;
}

size_t approximateBytes(const Keyboard &keyboard)
{
    // The element objects plus the texts they own; the records beside
    // compose sequences and macro bindings hold about as much text again.
    size_t bytes = sizeof(Keyboard) + keyboard.settings.name.size() + keyboard.settings.description.size();
    for (const CRectTr &outline : keyboard.outlines)
        bytes += sizeof(CRectTr) + outline.m_caption.size();
    for (const CKeyW &key : keyboard.keys)
        bytes += sizeof(CKeyW) + key.m_keyName.size() + key.m_keyLabel.size();
    for (const ComposeList::Entry &entry : keyboard.compose)
        bytes += sizeof(ComposeList::Entry) + 2 * (entry.keyText.size() + entry.valueText.size());
    for (const MacroBindingList::Entry &entry : keyboard.macroBindings)
        bytes += sizeof(MacroBindingList::Entry) + 2 * (entry.keyText.size() + entry.macroName.size());
    return bytes + keyboard.indexInUse.size() * sizeof(uint32_t);
}

} // namespace morva
