/*
 * Parses the text bundle into a map from id to string and fills numbered inserts when a text is
 * asked for. Parsing skips lines it cannot use instead of failing. A lookup that finds nothing
 * yields the id in decimal, and format passes that result through formatInserts like any other
 * text.
 */
#include "string_table.h"

#include <cctype>

namespace morva {

StringTable StringTable::parse(const std::string &bytes)
{
    StringTable table;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        std::string line = bytes.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? bytes.size() : nl + 1;
        // Accepts CRLF files: the carriage return would otherwise end up in the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos || tab == 0)
            continue;
        int id = 0;
        bool digits = true;
        for (size_t i = 0; i < tab; ++i) {
            // The limit is tested before a digit is added, so id never exceeds 10000009 and cannot
            // overflow.
            if (!std::isdigit(static_cast<unsigned char>(line[i])) || id > 1000000) {
                digits = false;
                break;
            }
            id = id * 10 + (line[i] - '0');
        }
        if (!digits)
            continue;
        std::string text;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            // A backslash ending the line is kept as it is.
            if (line[i] == '\\' && i + 1 < line.size()) {
                char e = line[++i];
                text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                text += line[i];
            }
        }
        // A repeated id replaces the earlier text.
        table.m_texts[id] = text;
    }
    return table;
}

std::string StringTable::text(int id) const
{
    auto it = m_texts.find(id);
    return it == m_texts.end() ? std::to_string(id) : it->second;
}

std::string StringTable::format(int id, const std::vector<std::string> &args) const
{
    return formatInserts(text(id), args);
}

std::string formatInserts(const std::string &text, const std::vector<std::string> &args)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            char n = text[i + 1];
            if (n == '%') {
                out += '%';
                ++i;
                continue;
            }
            // One digit counts: "%10" is the first argument followed by "0". An insert without an
            // argument vanishes.
            if (n >= '1' && n <= '9') {
                size_t index = static_cast<size_t>(n - '1');
                if (index < args.size())
                    out += args[index];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace morva
