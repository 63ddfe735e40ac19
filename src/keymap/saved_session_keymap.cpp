/*
 * Keeps one keyboard state as text in a file of the user's runtime folder until it is forgotten.
 * The constructor settles the path; if it stays empty, keep fails, read gives nothing and forget
 * does nothing. keyboardStateText and parseKeyboardState are a pair and must change together, as
 * the parser expects the lines in exactly the order they are written. applySessionKeymap joins
 * file and server: it keeps the current state first, then writes the new one.
 */
#include "saved_session_keymap.h"

#include "platform/file_transaction.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

namespace {
constexpr const char *kHeader = "morva session keymap 1";
// A keymap's text is a few tens of kilobytes; no file read here is larger.
constexpr size_t kMaxBytes = 4 * 1024 * 1024;

// The display as a file name: ":0.0" and ":0" are one server.
std::string fileNameOf(std::string display)
{
    // The dot is looked for only after the last colon, so those of a host name stay:
    // "host.lan:0.1" becomes "host.lan:0".
    const size_t colon = display.rfind(':');
    if (colon != std::string::npos) {
        const size_t dot = display.find('.', colon);
        if (dot != std::string::npos)
            display.resize(dot);
    }
    std::string name = "morva-session-keymap-";
    // Everything else, a slash included, turns into an underscore, so the name cannot lead out of
    // the folder. ":0" ends the name as "_0".
    for (char c : display)
        name += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ? c : '_';
    return name;
}

std::string hexByte(unsigned value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02x", value & 0xff);
    return text;
}
} // namespace

SavedSessionKeymap::SavedSessionKeymap(const XKeyboardServer &server)
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string display = server.displayName();
    // Only an absolute folder is accepted; a relative one would depend on where the program was
    // started.
    if (runtime && *runtime == '/' && !display.empty())
        m_path = joinPath(runtime, fileNameOf(display));
}

// Reads and parses the file, so one that is damaged or cut short does not count as a kept keymap.
bool SavedSessionKeymap::exists() const { return read().has_value(); }

std::optional<XKeyboardState> SavedSessionKeymap::read() const
{
    std::string text;
    XKeyboardState state;
    if (m_path.empty() || readFile(m_path, text, kMaxBytes) != ReadResult::Read || !parseKeyboardState(text, state))
        return std::nullopt;
    return state;
}

bool SavedSessionKeymap::keep(const XKeyboardState &state)
{
    if (m_path.empty())
        return false;
    // Written whole beside it, then linked into place: a link never
    // replaces a keymap kept by another program in the meantime.
    std::string temp = m_path + ".XXXXXX";
    // Made beside the final name because a hard link cannot cross file systems. The call writes
    // the name it chose into temp, which link and unlink use below.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string text = keyboardStateText(state);
    bool written = ::fchmod(fd, 0600) == 0;
    // A write may take only part of the text, so it goes on from done. An interrupted write is
    // tried again; any other error, or a write of nothing, ends the loop as a failure.
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    // Flushed before the link, so the final name is not given to text that has not reached the
    // disk.
    written = written && ::fsync(fd) == 0;
    ::close(fd);
    // Fails when the name exists, which is how an earlier keymap stays. The temporary name is
    // removed either way; after a successful link the data lives on under the final one.
    const bool kept = written && ::link(temp.c_str(), m_path.c_str()) == 0;
    ::unlink(temp.c_str());
    return kept;
}

void SavedSessionKeymap::forget()
{
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

std::string keyboardStateText(const XKeyboardState &state)
{
    std::ostringstream out;
    out << kHeader << "\nkeycodes " << unsigned(state.minKeycode) << ' ' << unsigned(state.maxKeycode) << ' '
        << unsigned(state.keysymsPerKeycode) << "\nkeysyms" << std::hex;
    for (uint32_t keysym : state.keysyms)
        out << ' ' << keysym;
    out << std::dec;
    for (size_t m = 0; m < state.modifiers.size(); ++m) {
        out << "\nmodifier " << m;
        for (uint8_t code : state.modifiers[m])
            out << ' ' << unsigned(code);
    }
    out << "\nrepeat ";
    for (size_t k = 0; k < 256; k += 8) {
        unsigned byte = 0;
        // The lowest bit is the lowest keycode: if of keys 8 to 15 only key 9 repeats, the second
        // byte is 02. The parser undoes this with k / 8 and k % 8.
        for (size_t bit = 0; bit < 8; ++bit)
            byte |= state.autoRepeat[k + bit] ? 1u << bit : 0u;
        out << hexByte(byte);
    }
    out << "\nxkb ";
    for (uint8_t byte : state.xkbKeys)
        out << hexByte(byte);
    out << '\n';
    return out.str();
}

namespace {
// Bytes written as pairs of lower-case hexadecimal digits.
bool hexBytes(const std::string &hex, std::vector<uint8_t> &out)
{
    // An empty string passes and adds no bytes, which the xkb line relies on.
    if (hex.size() % 2 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return true;
}
} // namespace

bool parseKeyboardState(const std::string &text, XKeyboardState &state)
{
    // Written whole, with its last line ended: anything else was cut short.
    if (text.empty() || text.back() != '\n')
        return false;
    std::istringstream in(text);
    std::string line;
    // The next line, which must begin with the word; fields is the rest of it.
    std::istringstream fields;
    auto next = [&](const std::string &word) {
        // The word must be the whole line or be followed by a space, so a header ending in "10"
        // does not pass for one ending in "1".
        if (!std::getline(in, line) || line.compare(0, word.size(), word) != 0
            || (line.size() > word.size() && line[word.size()] != ' '))
            return false;
        // A new stream also drops the end-of-input state and the hex setting left by the line
        // before; the modifier lines are decimal again.
        fields = std::istringstream(line.substr(word.size()));
        return true;
    };
    XKeyboardState s;
    unsigned min = 0, max = 0, per = 0;
    // X keycodes run from 8 to 255. The checks also keep the casts to uint8_t below from cutting
    // anything off.
    if (!next(kHeader) || !next("keycodes") || !(fields >> min >> max >> per) || min < 8 || max > 255 || min > max
        || per == 0 || per > 255 || !next("keysyms"))
        return false;
    s.minKeycode = static_cast<uint8_t>(min);
    s.maxKeycode = static_cast<uint8_t>(max);
    s.keysymsPerKeycode = static_cast<uint8_t>(per);
    for (uint32_t keysym; fields >> std::hex >> keysym;)
        s.keysyms.push_back(keysym);
    // Reading stops at the first word that is not hexadecimal, and this count catches it. Keycodes
    // 8 to 255 with 7 keysyms each need 248 * 7 = 1736.
    if (s.keysyms.size() != size_t(max - min + 1) * per)
        return false;
    for (size_t m = 0; m < s.modifiers.size(); ++m) {
        size_t index = 0;
        if (!next("modifier") || !(fields >> index) || index != m)
            return false;
        for (unsigned code; fields >> code;) {
            if (code < min || code > max)
                return false;
            s.modifiers[m].push_back(static_cast<uint8_t>(code));
        }
    }
    std::string hex;
    std::vector<uint8_t> repeat;
    // 32 bytes hold one bit for each of the 256 keycodes.
    if (!next("repeat") || !(fields >> hex) || !hexBytes(hex, repeat) || repeat.size() != 32)
        return false;
    for (size_t k = 0; k < 256; ++k)
        s.autoRepeat[k] = (repeat[k / 8] >> (k % 8)) & 1;
    // Needed because reading from an empty xkb line leaves the string untouched, and the repeat
    // digits would be taken for xkb bytes.
    hex.clear();
    // The result of the extraction is ignored, as the list may be empty. Nothing may follow this
    // line.
    if (!next("xkb") || (fields >> hex, !hexBytes(hex, s.xkbKeys)) || std::getline(in, line))
        return false;
    // Assigned only here, so a refused text leaves the caller's state unchanged.
    state = std::move(s);
    return true;
}

bool applySessionKeymap(XKeyboardServer &server, const XKeyboardState &current, const XKeyboardState &next,
                        SavedSessionKeymap &saved, std::string &error)
{
    // Kept before the server is touched, so a crash during the write still leaves a way back. It
    // is false when a keymap was kept already, and that one must then survive a failure here.
    const bool kept = saved.keep(current);
    if (server.write(next, error))
        return true;
    XKeyboardState now;
    std::string ignored;
    // Forgets only what this call kept, and only after reading back proves the session unchanged.
    // If it cannot be read or differs, the file stays for a later restore.
    if (kept && server.read(now, ignored) && now == current)
        saved.forget(); // nothing was changed: there is nothing to restore
    return false;
}

} // namespace morva
