/*
 * Drops the carriage return of each CR LF pair, then cuts the text after every line feed and
 * wherever a line runs past maxPiece.
 */
#include "line_pieces.h"

#include <algorithm>

namespace morva {

std::vector<std::string> readLinePieces(const std::string &bytes, size_t maxPiece)
{
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (pos < text.size()) {
        // Each line's end is found once, however many pieces it makes.
        size_t nl = text.find('\n', pos);
        size_t lineEnd = nl == std::string::npos ? text.size() : nl + 1;
        while (pos < lineEnd) {
            // maxPiece must be above zero, or pos would never advance. With 254, a line of 300
            // characters and its newline gives pieces of 254 and 47.
            size_t len = std::min(lineEnd - pos, maxPiece);
            pieces.push_back(text.substr(pos, len));
            pos += len;
        }
    }
    return pieces;
}

std::string withoutNewline(const std::string &piece)
{
    if (!piece.empty() && piece.back() == '\n')
        return piece.substr(0, piece.size() - 1);
    return piece;
}

} // namespace morva
