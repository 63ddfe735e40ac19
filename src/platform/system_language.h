#pragma once
// The user's interface language as a primary language identifier
// (0x09 English, 0x07 German, ...), from LC_ALL, LC_MESSAGES or LANG.
#include <string>

namespace morva {

int primaryLanguageOfLocale(const std::string &localeName);
int systemUiLanguage();

} // namespace morva
