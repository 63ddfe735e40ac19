#include "locale_compose.h"

#include "keymap/keysym_names.h"
#include "platform/file_transaction.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace morva {

namespace {
constexpr int kMostIncludes = 8; // deep enough for the locales' files, short of a loop

std::string localeDirectory()
{
    const char *dir = std::getenv("XLOCALEDIR");
    return dir && *dir ? dir : "/usr/share/X11/locale";
}

// The other field of the line of the table (locale.alias, compose.dir)
// whose field at `key` (0 or 1) is `value`; the first field may end in ":".
std::string lookUp(const std::string &table, const std::string &value, int key)
{
    std::string bytes;
    if (readFile(table, bytes) != ReadResult::Read)
        return std::string();
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string fields[2];
        if (!(words >> fields[0] >> fields[1]) || fields[0][0] == '#')
            continue;
        if (fields[0].back() == ':')
            fields[0].pop_back();
        if (fields[key] == value)
            return fields[1 - key];
    }
    return std::string();
}

bool begins(const std::vector<uint32_t> &longer, const std::vector<uint32_t> &shorter)
{
    return shorter.size() <= longer.size() && std::equal(shorter.begin(), shorter.end(), longer.begin());
}

// The keysyms of a line's events ("<Multi_key> <o> <c> : ..."); empty for
// a line that is no sequence or names a keysym this program does not know.
std::vector<uint32_t> eventsOf(const std::string &line)
{
    std::vector<uint32_t> keysyms;
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return keysyms;
    for (size_t open = line.find('<'); open < colon; open = line.find('<', open + 1)) {
        const size_t close = line.find('>', open);
        if (close == std::string::npos || close > colon)
            return {};
        const auto keysym = xkbKeysymFromName(line.substr(open + 1, close - open - 1));
        if (!keysym)
            return {};
        keysyms.push_back(*keysym);
    }
    return keysyms;
}

struct Copier {
    const std::string &localeFile;
    const std::vector<std::vector<uint32_t>> &ours;
    LocaleCopy &copy;

    // The include's file: %H the home folder, %L the locale's file, %S the
    // system's locale folder.
    std::string includedPath(const std::string &line) const
    {
        const size_t open = line.find('"'), close = line.rfind('"');
        if (open == std::string::npos || close <= open)
            return std::string();
        const std::string raw = line.substr(open + 1, close - open - 1);
        std::string path;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '%' || i + 1 == raw.size()) {
                path += raw[i];
                continue;
            }
            const char c = raw[++i];
            const char *home = std::getenv("HOME");
            path += c == 'H' ? std::string(home ? home : "") : c == 'L' ? localeFile : c == 'S' ? localeDirectory()
                                                                                                : std::string(1, c);
        }
        return path;
    }

    bool copyFile(const std::string &path, int depth)
    {
        std::string bytes;
        if (depth > kMostIncludes || readFile(path, bytes) != ReadResult::Read)
            return false;
        std::istringstream lines(bytes);
        for (std::string line; std::getline(lines, line);) {
            const size_t start = line.find_first_not_of(" \t");
            if (start != std::string::npos && line.compare(start, 7, "include") == 0) {
                const std::string included = includedPath(line);
                if (!included.empty() && included != path)
                    copyFile(included, depth + 1);
                continue;
            }
            const std::vector<uint32_t> events = eventsOf(line);
            if (!events.empty() && std::any_of(ours.begin(), ours.end(), [&](const std::vector<uint32_t> &mine) {
                    return begins(events, mine) || begins(mine, events);
                })) {
                ++copy.replaced;
                continue;
            }
            copy.lines += line + "\n";
        }
        return true;
    }
};
} // namespace

std::string localeComposeFile(const std::string &locale)
{
    const std::string dir = localeDirectory();
    std::string resolved = lookUp(dir + "/locale.alias", locale, 0);
    if (resolved.empty())
        resolved = locale;
    const std::string file = lookUp(dir + "/compose.dir", resolved, 1);
    if (file.empty())
        return std::string();
    return file[0] == '/' ? file : dir + "/" + file;
}

LocaleCopy copyOfLocaleSequences(const std::string &locale, const std::vector<std::vector<uint32_t>> &ours)
{
    LocaleCopy copy;
    copy.locale = locale;
    copy.file = localeComposeFile(locale);
    if (copy.found() && !Copier{copy.file, ours, copy}.copyFile(copy.file, 0))
        copy.file.clear();
    return copy;
}

} // namespace morva
