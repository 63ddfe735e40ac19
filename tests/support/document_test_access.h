#pragma once
// State no operation of the document sets, for tests that stand in for a
// window size or a hand-made layout file.
#include "document/morva_doc.h"

namespace morva {

struct DocumentTestAccess {
    static void setBounds(CMorvaDoc &doc, const Rect &bounds) { doc.m_keyboard.bounds = bounds; }
    static CKeyW &key(CMorvaDoc &doc, size_t index) { return doc.m_keyboard.keys.at(index); }
    static size_t keyIndexTableSize(const CMorvaDoc &doc) { return doc.m_keyboard.indexInUse.size(); }
};

} // namespace morva
