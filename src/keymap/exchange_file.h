#pragma once
// What the exchange with other tools' files (klc_*, kle_*) shares: the
// file prompt's request, the read that refuses a file larger than any real
// one of its kind, the write that leaves the old file whole on a failure,
// and the lists the messages show.
#include "platform/file_limits.h"
#include "platform/file_prompt.h"

#include <string>
#include <vector>

namespace morva {

struct Services;

// Its title and filter from the bundle; files of the pattern listed, a
// save asking before it replaces one.
FilePromptRequest exchangePrompt(const Services &services, int titleId, int filterId, const std::string &pattern,
                                 bool open);

// False, with why, for a file that cannot be read or is too large.
bool readExchangeFile(const std::string &path, FileKind kind, std::string &bytes, std::string &error);

// Written through a transaction; false, having said why, when it is not.
bool writeExchangeFile(const Services &services, const std::string &path, const std::string &bytes);

// What was not carried, each item on a line of its own after the message's text.
std::string itemLines(const std::vector<std::string> &items);
// Names in a line: "Esc, Prnt Scrn".
std::string nameList(const std::vector<std::string> &names);

} // namespace morva
