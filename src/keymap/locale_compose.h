#pragma once
// The locale's compose table, as the desktop's input method reads it:
// looked up through libxkbcommon (what a dead key or Multi_key and the keys
// after it make), and its own compose file (libX11's, /usr/share/X11/locale)
// found as libxkbcommon finds it (locale.alias, then compose.dir;
// $XLOCALEDIR first), its sequences copied without those a keyboard's
// replace. A sequence of the locale that begins with one of the keyboard's,
// or with which one begins, would be kept over it by the input method; the
// copy leaves them out so that the keyboard's type. libxkbcommon 1.5 can
// neither list a compose table's sequences nor name the file it read, so
// the file is read here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct xkb_compose_table;

namespace morva {

// The locale's compose file; empty where the locale has none.
std::string localeComposeFile(const std::string &locale);

struct LocaleCopy {
    std::string locale, file; // the locale and its compose file
    std::string lines;        // its lines, its includes expanded, without the replaced sequences
    size_t replaced = 0;      // sequences left out for the keyboard's
    bool found() const { return !file.empty(); }
};

// The locale's compose file without the sequences that meet one of
// ours (each the keysyms of a sequence): the same keys, or keys that begin
// or are begun by ours.
LocaleCopy copyOfLocaleSequences(const std::string &locale, const std::vector<std::vector<uint32_t>> &ours);

// The table libxkbcommon compiles for a locale. A locale it has no table
// for has none: every look-up then finds nothing.
class LocaleCompose {
public:
    explicit LocaleCompose(const std::string &locale);
    ~LocaleCompose();
    LocaleCompose(const LocaleCompose &) = delete;
    LocaleCompose &operator=(const LocaleCompose &) = delete;

    // Whether longer sequences begin with these keysyms.
    bool beginsLonger(const std::vector<uint32_t> &keysyms) const;
    // The keysym these keysyms compose to (the keysym of its character
    // where the table gives only the character); 0 for none.
    uint32_t composed(const std::vector<uint32_t> &keysyms) const;

private:
    struct Table;
    std::unique_ptr<Table> m;
};

} // namespace morva
