/*
 * Turns the POSIX locale variables into a primary language identifier by matching the language
 * part of the locale name against a fixed table; 0 means neutral or not listed.
 */
#include "system_language.h"

#include <cstdlib>

namespace morva {

int primaryLanguageOfLocale(const std::string &localeName)
{
    // "de_AT.UTF-8" gives "de"; a name without a separator stays whole.
    std::string lang = localeName.substr(0, localeName.find_first_of("_.@"));
    struct Entry {
        const char *code;
        int id;
    };
    static const Entry table[] = {{"en", 0x09}, {"fr", 0x0C}, {"es", 0x0A}, {"de", 0x07},
                                  {"it", 0x10}, {"ja", 0x11}, {"pt", 0x16}, {"nl", 0x13},
                                  {"sv", 0x1D}, {"da", 0x06}, {"fi", 0x0B}, {"nb", 0x14},
                                  {"pl", 0x15}, {"ru", 0x19}, {"zh", 0x04}, {"ko", 0x12}};
    for (const Entry &e : table) {
        if (lang == e.code)
            return e.id;
    }
    return 0x00; // C, POSIX and unset locales are neutral
}

int systemUiLanguage()
{
    // The first non-empty variable decides, even when its language is not listed.
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *v = std::getenv(var);
        if (v && *v)
            return primaryLanguageOfLocale(v);
    }
    return 0x00;
}

} // namespace morva
