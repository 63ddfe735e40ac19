#include "key_name_words.h"

namespace morva {

std::optional<std::string> findKeyNameWord(const std::string &table, const std::string &keyName)
{
    if (keyName.empty())
        return std::nullopt;
    size_t start = 0;
    while (start <= table.size()) {
        size_t end = table.find('|', start);
        if (end == std::string::npos)
            end = table.size();
        const size_t eq = table.find('=', start);
        if (eq != std::string::npos && eq > start && eq < end && table.compare(start, eq - start, keyName) == 0)
            return table.substr(eq + 1, end - eq - 1);
        start = end + 1;
    }
    return std::nullopt;
}

std::string keyNameWord(const std::string &table, const std::string &keyName)
{
    return findKeyNameWord(table, keyName).value_or(keyName);
}

} // namespace morva
