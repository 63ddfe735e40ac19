/*
 * Does two separate jobs for a locale's compose sequences. copyOfLocaleSequences finds the compose
 * file through the locale tables, and Copier walks it and its includes, gathering the text of the
 * lines that do not clash with the caller's sequences. LocaleCompose instead has libxkbcommon
 * compile the locale's table and answers questions about keysym sequences, running each through a
 * fresh compose state. The two halves share no data.
 */
#include "locale_compose.h"

#include "keymap/keysym_names.h"
#include "keymap/xkb_unref.h"
#include "platform/file_transaction.h"

#include <QString>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace morva {

namespace {
// The locale's own file has depth 0, so files down to depth 8 are read. This is what ends a loop
// of two files that include each other, as copyFile itself only skips a file that includes itself
// directly.
constexpr int kMostIncludes = 8; // deep enough for the locales' files, short of a loop

std::string localeDirectory()
{
    // An empty variable counts as unset.
    const char *dir = std::getenv("XLOCALEDIR");
    return dir && *dir ? dir : "/usr/share/X11/locale";
}

// The other field of the line of the table (locale.alias, compose.dir)
// whose field at `key` (0 or 1) is `value`; the first field may end in ":".
std::string lookUp(const std::string &table, const std::string &value, int key)
{
    // A table that cannot be read gives the same empty answer as one without a match.
    std::string bytes;
    if (readFile(table, bytes) != ReadResult::Read)
        return std::string();
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string fields[2];
        // Both words must have been read before fields[0] is looked into: that guarantees it is
        // not empty, here and for back() below.
        if (!(words >> fields[0] >> fields[1]) || fields[0][0] == '#')
            continue;
        if (fields[0].back() == ':')
            fields[0].pop_back();
        // The first matching line wins. With key 1 and "en_US.UTF-8", the line
        // "en_US.UTF-8/Compose: en_US.UTF-8" gives "en_US.UTF-8/Compose".
        if (fields[key] == value)
            return fields[1 - key];
    }
    return std::string();
}

// Equal sequences begin each other, and an empty shorter one begins everything. The size test must
// come first, or std::equal would read past the end of longer.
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
    // Stops at the colon, so a "<" in the result text is not taken for an event. When none is
    // left, find gives npos, which is not below colon and ends the loop.
    for (size_t open = line.find('<'); open < colon; open = line.find('<', open + 1)) {
        const size_t close = line.find('>', open);
        if (close == std::string::npos || close > colon)
            return {};
        const auto keysym = xkbKeysymFromName(line.substr(open + 1, close - open - 1));
        // One unknown name discards the whole sequence; a partial one could seem to clash with
        // ours. copyFile then keeps such a line as it stands.
        if (!keysym)
            return {};
        keysyms.push_back(*keysym);
    }
    return keysyms;
}

// Holds only references, so the caller's objects must outlive it. All levels of the recursion
// append to the same copy, which puts an include's lines where the include stood.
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
            // A percent sign at the very end has no letter after it and is kept.
            if (raw[i] != '%' || i + 1 == raw.size()) {
                path += raw[i];
                continue;
            }
            // Steps over the letter as well. A letter without a meaning here stands for itself, so
            // "%%" gives "%".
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
                // The result is ignored on purpose: an include that is unreadable or too deep is
                // dropped, and the rest of this file is still copied.
                if (!included.empty() && included != path)
                    copyFile(included, depth + 1);
                continue;
            }
            const std::vector<uint32_t> events = eventsOf(line);
            // Tested both ways: if ours is <Multi_key> <o>, the locale's <Multi_key> <o> <c> goes,
            // and the other way round. Comments and blank lines give no events and are copied.
            if (!events.empty() && std::any_of(ours.begin(), ours.end(), [&](const std::vector<uint32_t> &mine) {
                    return begins(events, mine) || begins(mine, events);
                })) {
                ++copy.replaced;
                continue;
            }
            // The newline is added even if the file's last line had none, so an include's end
            // cannot run into the next line.
            copy.lines += line + "\n";
        }
        return true;
    }
};
} // namespace

std::string localeComposeFile(const std::string &locale)
{
    const std::string dir = localeDirectory();
    // The alias is optional; without one the name is looked up as given.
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
    // The file name is cleared only after the copying, since Copier refers to it for %L. Clearing
    // it makes found() false when the locale's main file cannot be read.
    if (copy.found() && !Copier{copy.file, ours, copy}.copyFile(copy.file, 0))
        copy.file.clear();
    return copy;
}

namespace {
using ComposeState = std::unique_ptr<xkb_compose_state, Unreffing<xkb_compose_state, xkb_compose_state_unref>>;
} // namespace

struct LocaleCompose::Table {
    std::unique_ptr<xkb_context, Unreffing<xkb_context, xkb_context_unref>> context{xkb_context_new(XKB_CONTEXT_NO_FLAGS)};
    std::unique_ptr<xkb_compose_table, Unreffing<xkb_compose_table, xkb_compose_table_unref>> table;

    // Each call starts a new state, so one question leaves nothing behind for the next. The result
    // is null without a table, which the callers take as no match.
    ComposeState fed(const std::vector<uint32_t> &keysyms) const
    {
        ComposeState state(table ? xkb_compose_state_new(table.get(), XKB_COMPOSE_STATE_NO_FLAGS) : nullptr);
        if (state) {
            for (uint32_t keysym : keysyms)
                xkb_compose_state_feed(state.get(), keysym);
        }
        return state;
    }
};

LocaleCompose::LocaleCompose(const std::string &locale) : m(std::make_unique<Table>())
{
    if (locale.empty() || !m->context)
        return;
    xkb_context_set_log_level(m->context.get(), XKB_LOG_LEVEL_CRITICAL);
    // Gives null for a locale without a table; that is not an error here, and the look-ups then
    // find nothing.
    m->table.reset(xkb_compose_table_new_from_locale(m->context.get(), locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS));
}

// Defined here because the unique_ptr's deleter needs the complete Table, which the header only
// declares.
LocaleCompose::~LocaleCompose() = default;

bool LocaleCompose::beginsLonger(const std::vector<uint32_t> &keysyms) const
{
    const ComposeState state = m->fed(keysyms);
    // An empty sequence leaves the state at nothing, not composing, and so gives false.
    return state && xkb_compose_state_get_status(state.get()) == XKB_COMPOSE_COMPOSING;
}

uint32_t LocaleCompose::composed(const std::vector<uint32_t> &keysyms) const
{
    const ComposeState state = m->fed(keysyms);
    if (!state || xkb_compose_state_get_status(state.get()) != XKB_COMPOSE_COMPOSED)
        return 0;
    if (const xkb_keysym_t keysym = xkb_compose_state_get_one_sym(state.get()))
        return keysym;
    char text[64] = {};
    xkb_compose_state_get_utf8(state.get(), text, sizeof text);
    const std::u32string characters = QString::fromUtf8(text).toStdU32String();
    // Counted in whole code points, so a character that takes two UTF-16 units still counts as
    // one. Text of several characters has no single keysym and gives 0.
    return characters.size() == 1 ? xkbKeysymOfCharacter(characters[0]) : 0;
}

} // namespace morva
