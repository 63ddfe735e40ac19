// The whole open of a keyboard: a keyboard file and the layout file it
// names, both from the input, with the keyboard directory's side files
// (morva.ini, macros.ini, layouts.ini) where the input holds them, and a
// side file that cannot be written where it asks for one. An open either
// succeeds or fails cleanly; a failed open writes nothing; nothing is ever
// written outside the keyboard directory. An opened keyboard saves, the
// saved file opens with the same keys, compose sequences, macro bindings
// and settings, and saving it again writes the same bytes.
//
// With MORVA_FUZZ_INPUT_MS set, an input that takes more processor time
// than that many milliseconds is a finding: quadratic work shows on inputs of
// tens of kilobytes. This thread's processor time, not the clock: waiting
// for the disk to sync a save is not work. (Run it with -detect_leaks=0:
// libFuzzer's leak hunt traces every allocation of some inputs.) That pass
// checks the round trip as well: values of any length read back whole. A
// save keeps every comment line of the file (in [keys], [Macro_Bindings],
// [compose] and anywhere else).
#include "fuzz_support.h"

#include "platform/file_transaction.h"
#include "platform/ini_document.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <tuple>

using namespace morva;

namespace {
// What an open reads that a save must give back.
auto contentOf(const CMorvaDoc &doc)
{
    std::vector<std::string> keys, compose, macros;
    for (const auto &key : doc.keys())
        keys.push_back(scanCodeText(key.m_scanCode) + "=" + key.m_binding.bindingText());
    for (const ComposeList::Entry &e : doc.composeSequences())
        compose.push_back(e.keyText + "=" + e.valueText);
    // A binding without a macro name is dropped by the save, as it always was.
    for (const MacroBindingList::Entry &e : doc.macroBindings()) {
        if (!e.keyText.empty() && !e.macroName.empty())
            macros.push_back(e.keyText + "=" + e.macroName);
    }
    return std::make_tuple(keys, compose, macros, doc.keyboardName(), doc.keyboardDescription(), doc.layoutName(),
                           doc.localNumLock(), doc.unlatchedNumLock(), doc.unlatchedScrollLock(),
                           doc.unlatchedCapsLock());
}

// Cuts "[[name]]\n" parts out of the keyboard text: the text after such a
// line, up to the next one, is that side file.
std::string takeSideFile(std::string &keyboard, const std::string &name)
{
    const std::string marker = "[[" + name + "]]\n";
    size_t at = keyboard.find(marker);
    if (at == std::string::npos)
        return std::string();
    size_t begin = at + marker.size();
    size_t end = keyboard.find("[[", begin);
    std::string part = keyboard.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    keyboard.erase(at, (end == std::string::npos ? keyboard.size() : end) - at);
    return part;
}

void removeAll(const std::string &dir)
{
    QDir folder(QString::fromStdString(dir));
    for (const QString &name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFileInfo info(folder.filePath(name));
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            folder.remove(name);
    }
}

double cpuMilliseconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

int inputLimitMs()
{
    const char *limit = std::getenv("MORVA_FUZZ_INPUT_MS");
    return limit ? std::atoi(limit) : 0;
}

// The comment lines of a keyboard file, sorted.
std::vector<std::string> commentLines(const std::string &bytes)
{
    std::vector<std::string> comments;
    size_t begin = 0;
    while (begin < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = trimBlanks(bytes.substr(begin, end - begin));
        if (!line.empty() && line[0] == ';')
            comments.push_back(line);
        begin = end + 1;
    }
    std::sort(comments.begin(), comments.end());
    return comments;
}

void openAndSave(fuzz::Harness *h, const uint8_t *data, size_t size)
{
    removeAll(h->dir());

    auto [keyboard, layout] = fuzz::split(data, size);
    const std::string dir = h->dir();
    for (const char *side : {"morva.ini", "macros.ini", "layouts.ini"}) {
        std::string text = takeSideFile(keyboard, side);
        if (!text.empty())
            fuzz::writePlain(dir + "/" + side, text);
    }
    // A side file that cannot be read or written: a folder in its place.
    if (size_t at = keyboard.find("[[unwritable "); at != std::string::npos) {
        for (const char *side : {"morva.ini", "macros.ini", "l.kbt"}) {
            if (keyboard.compare(at + 13, std::strlen(side), side) == 0) {
                QFile::remove(QString::fromStdString(dir + "/" + side));
                QDir(QString::fromStdString(dir)).mkdir(side);
            }
        }
    }
    const std::string kbf = dir + "/k.kbf";
    // Keyboards name "l.kbt" unless the input names another file.
    if (keyboard.find("KeyboardLayout") == std::string::npos)
        keyboard = "[main]\nKeyboardLayout=l.kbt\n" + keyboard;
    fuzz::writePlain(kbf, keyboard);
    if (!QFileInfo(QString::fromStdString(dir + "/l.kbt")).isDir())
        fuzz::writePlain(dir + "/l.kbt", layout);

    CMorvaDoc &doc = *h->app.document();
    bool opened = doc.OnOpenDocument(kbf);
    std::string after;
    readWholeFile(kbf, after);
    if (!opened && after != keyboard)
        std::abort();
    if (opened) {
        const auto read = contentOf(doc);
        // Old strings are converted only when a keyboard has no macro
        // bindings; a save drops bindings without a macro name, so the next
        // open of such a keyboard may convert them (and rewrite the file).
        const bool mayConvertLater = std::get<2>(read).empty() && IniDocument::parse(after).hasSection("strings");
        doc.SetModifiedFlag();
        if (doc.DoSave(kbf)) { // a refused save (too many entries, for one) says so and writes nothing
            std::string first, second;
            readWholeFile(kbf, first);
            if (commentLines(first) != commentLines(after))
                std::abort();
            if (!doc.OnOpenDocument(kbf))
                std::abort();
            auto again = contentOf(doc);
            if (mayConvertLater)
                std::get<2>(again) = std::get<2>(read);
            if (again != read)
                std::abort();
            doc.SetModifiedFlag();
            if (!doc.DoSave(kbf))
                std::abort();
            readWholeFile(kbf, second);
            if (second != first && !mayConvertLater)
                std::abort();
        }
    }
    if (h->wroteOutside())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz::Harness *h = new fuzz::Harness;
    static const int limitMs = inputLimitMs();
    // Quadratic work is slow every time; a busy machine only now and then:
    // an input is slow when the fastest of three runs is.
    double fastest = 0;
    for (int run = 0; run < (limitMs > 0 ? 3 : 1); ++run) {
        const double started = cpuMilliseconds();
        openAndSave(h, data, size);
        const double spent = cpuMilliseconds() - started;
        fastest = run == 0 ? spent : std::min(fastest, spent);
        if (fastest <= limitMs)
            break;
    }
    if (limitMs > 0 && fastest > limitMs) {
        std::fprintf(stderr, "one input took %.0f ms of processor time (limit %d ms)\n", fastest, limitMs);
        std::abort();
    }
    return 0;
}
