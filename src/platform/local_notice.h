#pragma once
// The sending side of the local endpoint: one line to the program that
// listens at a path, and its one-line answer.
#include <string>

namespace morva {

// Sends the line within the time; false when nobody listens there, the
// path is no socket, or the peer takes nothing. With an answer to fill, it
// also waits, within the same time, for the peer's one-line answer (kept
// without its newline); without, it leaves at once, so a peer that answers
// only later (or this very process) never holds the caller.
bool sendLocalLine(const std::string &path, const std::string &line, int timeoutMs = 2000,
                   std::string *answer = nullptr);

} // namespace morva
