#pragma once
// The program's texts by string id, with numbered inserts (%1, %2, ...).
#include <map>
#include <string>
#include <vector>

namespace morva {

class StringTable {
public:
    // Lines "id<TAB>text"; "\n", "\t" and "\\" in the text are escapes.
    static StringTable parse(const std::string &bytes);
    void set(int id, std::string text) { m_texts[id] = std::move(text); }
    bool contains(int id) const { return m_texts.count(id) > 0; }
    // The text, or the id itself when the bundle lacks it.
    std::string text(int id) const;
    std::string format(int id, const std::vector<std::string> &args) const;
    bool empty() const { return m_texts.empty(); }
    const std::map<int, std::string> &texts() const { return m_texts; }

private:
    std::map<int, std::string> m_texts;
};

// Replaces %1 ... %9 by the arguments ("%%" gives "%").
std::string formatInserts(const std::string &text, const std::vector<std::string> &args);

} // namespace morva
