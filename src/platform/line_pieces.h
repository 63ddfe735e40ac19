#pragma once
// A text file as a line reader with a 255-byte buffer returns it: text mode
// (a carriage return before a line feed is dropped), at most 254 characters
// a read, so a longer line arrives in pieces. Each piece keeps its "\n".
#include <string>
#include <vector>

namespace morva {

std::vector<std::string> readLinePieces(const std::string &bytes, size_t maxPiece = 254);
std::string withoutNewline(const std::string &piece);

} // namespace morva
