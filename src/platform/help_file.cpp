/*
 * Splits a help text into topics at its "@topic " lines and keeps them by context number. load
 * replaces the topics held only once the file was read, so a failed load leaves the old ones;
 * renderedHtml looks its topic up through topic and builds the page from it.
 */
#include "help_file.h"

#include "platform/file_limits.h"
#include "platform/file_transaction.h"

#include <cstdlib>

namespace morva {

HelpFile HelpFile::parse(const std::string &bytes)
{
    HelpFile file;
    HelpTopic *current = nullptr;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        std::string line = bytes.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? bytes.size() : nl + 1;
        if (line.rfind("@topic ", 0) == 0) {
            char *end = nullptr;
            unsigned long context = std::strtoul(line.c_str() + 7, &end, 10);
            // The number ends at the first character that is no digit: "@topic 12 Saving" gives 12
            // and "Saving", while "@topic 12" gives an empty title.
            std::string title = *end == ' ' ? std::string(end + 1) : std::string();
            // A context that comes twice starts afresh, so the later topic wins. Map elements stay
            // where they are as others are added, so the pointer holds.
            current = &file.m_topics[static_cast<uint32_t>(context)];
            *current = HelpTopic{title, std::string()};
        } else if (current) {
            // Lines before the first topic belong to none and are dropped.
            current->html += line + "\n";
        }
    }
    return file;
}

bool HelpFile::load(const std::string &path)
{
    std::string bytes;
    if (readFile(path, bytes, sizeLimit(FileKind::Help)) != ReadResult::Read)
        return false;
    *this = parse(bytes);
    return true;
}

const HelpTopic *HelpFile::topic(uint32_t context) const
{
    auto it = m_topics.find(context);
    return it == m_topics.end() ? nullptr : &it->second;
}

std::string HelpFile::renderedHtml(uint32_t context) const
{
    const HelpTopic *t = topic(context);
    if (!t)
        return std::string();
    std::string html = "<h2>" + t->title + "</h2>\n" + t->html;
    size_t at = html.find("@INDEX@");
    // Only the first marker is replaced, and the topic shown is left out of its own list.
    if (at != std::string::npos) {
        std::string index = "<ul>";
        for (const auto &[ctx, topic] : m_topics) {
            if (ctx != context)
                index += "<li><a href=\"topic:" + std::to_string(ctx) + "\">" + topic.title + "</a></li>";
        }
        index += "</ul>";
        html.replace(at, 7, index);
    }
    return html;
}

} // namespace morva
