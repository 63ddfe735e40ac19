#pragma once
// ComposeList: the keyboard's compose sequences in file order. Each entry
// keeps its key text and value text exactly as read or entered, and the
// record (CWcomp) that shows it; the three stay together by construction.
#include "compose/compose_records.h"
#include "platform/file_entry_list.h"

#include <string>
#include <vector>

namespace morva {

class KeyNameService;

class ComposeList {
public:
    struct Entry {
        std::string keyText;   // "S1E.30"
        std::string valueText; // binding text
        CWcomp record;
        // Which sequence line of the file it was read from (counted from 0
        // over the compose sections), so that a save writes it back where it
        // stood; -1 for one added since.
        int origin = -1;
    };

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const Entry &operator[](size_t i) const { return m_entries[i]; }
    FileEntryList<Entry>::const_iterator begin() const { return m_entries.begin(); }
    FileEntryList<Entry>::const_iterator end() const { return m_entries.end(); }

    // The record is built from the value text; a value that is not binding
    // text is shown with the default binding and kept as it is.
    void add(const std::string &keyText, const std::string &valueText, const KeyNameService &names, int origin = -1);
    // The entry keeps its place in the file. An index past the end changes
    // nothing, here and in erase.
    void replace(size_t i, const std::string &keyText, const std::string &valueText, const KeyNameService &names);
    void erase(size_t i);
    void clear() { m_entries.clear(); }
    // Index of the first entry with exactly this key text; -1 for none.
    int find(const std::string &keyText) const { return m_entries.find(keyText); }

private:
    static Entry makeEntry(const std::string &keyText, const std::string &valueText, const KeyNameService &names);
    FileEntryList<Entry> m_entries;
};

} // namespace morva
