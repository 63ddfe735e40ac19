#pragma once
// FileEntryList: the entries of one keyboard-file section in file order, as
// the compose sequences and the macro bindings keep them. An entry has a key
// text it is found by and an origin: which entry of the section it was read
// from (-1 for one added since), so that a save writes it back where it
// stood. An index past the end changes nothing, for replace and erase alike:
// a list shown in a dialog may be shorter than the row the dialog still
// names, and that must neither crash nor touch another entry.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace morva {

template <class Entry>
class FileEntryList {
public:
    using const_iterator = typename std::vector<Entry>::const_iterator;

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const Entry &operator[](size_t i) const { return m_entries[i]; }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    void reserve(size_t n) { m_entries.reserve(n); }
    void add(Entry entry, int origin)
    {
        entry.origin = origin;
        m_entries.push_back(std::move(entry));
    }
    // The entry keeps its origin. False (and nothing changed) past the end.
    bool replace(size_t i, Entry entry)
    {
        if (i >= m_entries.size())
            return false;
        entry.origin = m_entries[i].origin;
        m_entries[i] = std::move(entry);
        return true;
    }
    // False (and nothing changed) past the end.
    bool erase(size_t i)
    {
        if (i >= m_entries.size())
            return false;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    void clear() { m_entries.clear(); }
    // Index of the first entry with exactly this key text; -1 for none.
    int find(const std::string &keyText) const
    {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].keyText == keyText)
                return static_cast<int>(i);
        }
        return -1;
    }
    // Every entry, to change what is shown of it (never its key or origin).
    template <class Change>
    void forEach(Change change)
    {
        for (Entry &entry : m_entries)
            change(entry);
    }

private:
    std::vector<Entry> m_entries;
};

} // namespace morva
