#pragma once
// The help file: topics keyed by context number. A topic starts with a line
// "@topic <context> <title>"; its HTML runs to the next topic.
#include <cstdint>
#include <map>
#include <string>

namespace morva {

struct HelpTopic {
    std::string title;
    std::string html;
};

class HelpFile {
public:
    static HelpFile parse(const std::string &bytes);
    bool load(const std::string &path);
    // The topic, with "@INDEX@" replaced by links to every topic; nothing
    // when the context has no topic.
    const HelpTopic *topic(uint32_t context) const;
    std::string renderedHtml(uint32_t context) const;
    const std::map<uint32_t, HelpTopic> &topics() const { return m_topics; }

private:
    std::map<uint32_t, HelpTopic> m_topics;
};

} // namespace morva
