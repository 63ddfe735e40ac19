#include "document/document_state.h"

namespace morva {

size_t approximateBytes(const DocumentState &state)
{
    // The element objects plus the texts they own; the records beside
    // compose sequences and macro bindings hold about as much text again.
    size_t bytes = sizeof(DocumentState);
    for (const OutlineState &outline : state.outlines)
        bytes += sizeof(OutlineState) + outline.caption.size();
    for (const KeyState &key : state.keys)
        bytes += sizeof(KeyState) + key.keyName.size() + key.keyLabel.size();
    for (const ComposeList::Entry &entry : state.compose)
        bytes += sizeof(ComposeList::Entry) + 2 * (entry.keyText.size() + entry.valueText.size());
    for (const MacroBindingList::Entry &entry : state.macroBindings)
        bytes += sizeof(MacroBindingList::Entry) + 2 * (entry.keyText.size() + entry.macroName.size());
    bytes += state.indexInUse.size() * sizeof(uint32_t);
    return bytes;
}

} // namespace morva
