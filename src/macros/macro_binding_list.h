#pragma once
// MacroBindingList: the keyboard's macro bindings in file order. Each entry
// keeps its key text ("S1E"), the macro's name and the record (CMacroDescr)
// that shows it; the three stay together by construction.
#include "macros/macro_descr.h"
#include "platform/file_entry_list.h"

#include <string>
#include <vector>

namespace morva {

class MacroBindingList {
public:
    struct Entry {
        std::string keyText;
        std::string macroName;
        CMacroDescr record;
        // Which entry of [Macro_Bindings] it was read from (counted from 0,
        // continuation entries included), so that a save writes it back
        // where it stood; -1 for one added since.
        int origin = -1;
    };

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const Entry &operator[](size_t i) const { return m_entries[i]; }
    FileEntryList<Entry>::const_iterator begin() const { return m_entries.begin(); }
    FileEntryList<Entry>::const_iterator end() const { return m_entries.end(); }

    // keyName is the name of the key the key text's scan code stands for.
    void add(std::string keyText, std::string macroName, const std::string &keyName, int origin = -1);
    // The entry keeps its place in the file. An index past the end changes
    // nothing, here and in erase.
    void replace(size_t i, const std::string &keyText, const std::string &macroName, const std::string &keyName);
    void erase(size_t i);
    void clear() { m_entries.clear(); }
    void reserve(size_t n) { m_entries.reserve(n); }
    // Index of the first entry with exactly this key text; -1 for none.
    int find(const std::string &keyText) const { return m_entries.find(keyText); }
    // The summaries (not the display texts) in lower case, as the macro
    // dialog presets from them.
    void lowerCaseSummaries();

private:
    static Entry makeEntry(std::string keyText, std::string macroName, const std::string &keyName);
    FileEntryList<Entry> m_entries;
};

} // namespace morva
