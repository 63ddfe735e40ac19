/*
 * Turns a keyboard read from a keyboard-layout editor file into outlines on a grid, with scan
 * codes where the legends are recognised, and puts them into a document. importPhysicalLayout
 * drives it: readKleFile fills a KleKeyboard, layoutOfKle checks and converts it into a KleImport,
 * and the document is touched only after both succeed. scanCodesOfKeys picks the codes by looking
 * each key's cleaned-up legends up in a map built once from kNamedKeys. Whatever cannot be carried
 * over is collected as text along the way and shown after the replacement.
 */
#include "kle_import.h"

#include "binding/scan_code.h"
#include "document/morva_doc.h"
#include "document/outline_placement.h"
#include "keymap/exchange_file.h"
#include "platform/key_names.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace morva {

namespace {

// The legends the keys of the PC 105-key set carry on the keyboard-layout
// editor's presets (US and UK), on this program's own pictures and in its
// key names; "\n" parts a key's upper legend from its lower. A legend that
// names several keys lists them here left to right.
struct NamedKey {
    int scanCode;
    const char *legends; // tab-separated
};
// Row order matters where rows share a legend: the codes are handed out in this order from left to
// right, so 0x2A stands before 0x36 for "Shift" and the digit row's 0x02 before the keypad's 0x4F
// for "1". Each code must stay below 0x200, the size of the table of taken codes in
// scanCodesOfKeys.
constexpr NamedKey kNamedKeys[] = {
    {0x01, "Esc\tEscape"},
    {0x3B, "F1"}, {0x3C, "F2"}, {0x3D, "F3"}, {0x3E, "F4"}, {0x3F, "F5"}, {0x40, "F6"},
    {0x41, "F7"}, {0x42, "F8"}, {0x43, "F9"}, {0x44, "F10"}, {0x57, "F11"}, {0x58, "F12"},
    {0x137, "PrtSc\tPrtSc\nSysRq\tPrint Screen\tPrint\tPrnt Scrn\tPrt\tSysR\nPrt"},
    {0x46, "Scroll Lock\tScrLk\tScLk\tScroll"},
    {0x45, "Pause\nBreak\tPause\tPaus\tBrk\nPaus"},
    {0x29, "~\n`\t¬\n`\t`"},
    {0x02, "!\n1\t1"}, {0x03, "@\n2\t\"\n2\t2"}, {0x04, "#\n3\t£\n3\t3"}, {0x05, "$\n4\t4"}, {0x06, "%\n5\t5"},
    {0x07, "^\n6\t6"}, {0x08, "&\n7\t7"}, {0x09, "*\n8\t8"}, {0x0A, "(\n9\t9"}, {0x0B, ")\n0\t0"},
    {0x0C, "_\n-\t-"}, {0x0D, "+\n=\t="},
    {0x0E, "Backspace\tBack Space\tBkSp"},
    {0x0F, "Tab\tLTab\nTab"},
    {0x10, "Q"}, {0x11, "W"}, {0x12, "E"}, {0x13, "R"}, {0x14, "T"}, {0x15, "Y"}, {0x16, "U"},
    {0x17, "I"}, {0x18, "O"}, {0x19, "P"}, {0x1A, "{\n[\t["}, {0x1B, "}\n]\t]"},
    {0x2B, "|\n\\\t~\n#\t\\"},
    {0x3A, "Caps Lock\tCapsLock\tCaps"},
    {0x1E, "A"}, {0x1F, "S"}, {0x20, "D"}, {0x21, "F"}, {0x22, "G"}, {0x23, "H"}, {0x24, "J"},
    {0x25, "K"}, {0x26, "L"}, {0x27, ":\n;\t;"}, {0x28, "\"\n'\t@\n'\t'"},
    {0x1C, "Enter\tReturn\tRet"},
    {0x2A, "Shift\tShft\tLeft Shift"},
    {0x56, "|\n\\\t>\n<\t\\"},
    {0x2C, "Z"}, {0x2D, "X"}, {0x2E, "C"}, {0x2F, "V"}, {0x30, "B"}, {0x31, "N"}, {0x32, "M"},
    {0x33, "<\n,\t,"}, {0x34, ">\n.\t."}, {0x35, "?\n/\t/"},
    {0x36, "Shift\tShft\tRight Shift"},
    {0x1D, "Ctrl\tControl\tLeft Ctrl"},
    {0x15B, "Win\tSuper\tSupr\tWindows\tLeft Windows"},
    {0x38, "Alt\tMeta\nAlt\tLeft Alt"},
    {0x39, "Space\tSpacebar"},
    {0x138, "AltGr\tAlt Gr\tRight Alt\tAltG\tMode\tAlt\tMeta\nAlt"},
    {0x15C, "Win\tSuper\tSupr\tWindows\tRight Windows"},
    {0x15D, "Menu\tApplication\tApps"},
    {0x11D, "Ctrl\tControl\tRight Ctrl"},
    {0x152, "Insert\tIns"}, {0x147, "Home"}, {0x149, "PgUp\tPage Up"},
    {0x153, "Delete\tDel"}, {0x14F, "End"}, {0x151, "PgDn\tPage Down"},
    {0x148, "↑\tUp"}, {0x14B, "←\tLeft"}, {0x150, "↓\tDown"}, {0x14D, "→\tRight"},
    {0x145, "Num Lock\tNumLock\tNmLk"}, {0x135, "/\tNum /"}, {0x37, "*\tNum *"}, {0x4A, "-\tNum -"},
    {0x47, "7\nHome\tNum 7\t7"}, {0x48, "8\n↑\tNum 8\t8"}, {0x49, "9\nPgUp\tNum 9\t9"}, {0x4E, "+\tNum +"},
    {0x4B, "4\n←\tNum 4\t4"}, {0x4C, "5\t5\nBgn\tNum 5"}, {0x4D, "6\n→\tNum 6\t6"},
    {0x4F, "1\nEnd\tNum 1\t1"}, {0x50, "2\n↓\tNum 2\t2"}, {0x51, "3\nPgDn\tNum 3\t3"},
    {0x11C, "Enter\tEnt\tNum Enter"}, {0x52, "0\nIns\tNum 0\t0"}, {0x53, ".\nDel\tNum Del\t."},
};

// The legends of a key as one text to look up: those on the left and in
// the middle of the cap (the right ones are AltGr's, the front ones say
// something else), without markup, each once whatever its case ("Q" and
// "q" of a letter), lower-cased; a wide key without legends is the space bar.
QString lookupText(const KleKey &key)
{
    // Static, so the pattern is compiled once and not for each key.
    static const QRegularExpression markup("<[^>]*>");
    QStringList parts;
    // The order of places has to give the upper legend before the lower, as the table writes them:
    // "!" at the top left and "1" at the bottom left make "!\n1", while "1\n!" would match no row.
    for (int place : {KleTopLeft, KleTopCenter, KleCenterLeft, KleCenter, KleBottomLeft, KleBottomCenter}) {
        const QString legend = QString(key.legends[static_cast<size_t>(place)]).remove(markup).trimmed();
        if (!legend.isEmpty() && !parts.contains(legend, Qt::CaseInsensitive))
            parts << legend;
    }
    // Only a key with no legend left after the clean-up gets here, so a wide key with an unknown
    // legend is not taken for the space bar.
    if (parts.isEmpty() && key.w >= 3)
        return "space";
    return parts.join('\n').toLower();
}

// Maps each lower-cased legend text to the codes that carry it, in table order. More than one code
// marks the legend as shared, which scanCodesOfKeys treats separately.
const std::map<QString, std::vector<int>> &keysByLegends()
{
    static const std::map<QString, std::vector<int>> table = [] {
        std::map<QString, std::vector<int>> byLegends;
        for (const NamedKey &key : kNamedKeys) {
            // The literals hold arrows and other characters beyond ASCII, hence fromUtf8. A row
            // must not list one legend twice, even in another case: its code would be entered
            // twice and the legend would look shared.
            for (const QString &legends : QString::fromUtf8(key.legends).split('\t'))
                byLegends[legends.toLower()].push_back(key.scanCode);
        }
        return byLegends;
    }();
    return table;
}

// Writes a length for messages with at most three decimals: 1.25 becomes "1.250" and then "1.25",
// 2 becomes "2.000" and then "2". The point stops the loop, so the zeros of 10000 survive.
std::string unitsText(double units)
{
    QString text = QString::number(units, 'f', 3);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text.toStdString();
}

// Grid steps of a length in key units, and whether it fell on a quarter unit.
int steps(double units, bool &onGrid)
{
    // With four steps to a unit, 1.25 units are exactly 5 steps, while 0.3 units are 1.2 steps and
    // round to 1.
    const double exact = units * kKleGridStepsPerUnit;
    const double rounded = std::round(exact);
    // The flag is only ever cleared here, so one variable passed through several calls tells
    // whether all the lengths fell on the grid. The tolerance absorbs floating-point error from
    // summed positions.
    onGrid = onGrid && std::fabs(exact - rounded) < 1e-6;
    return static_cast<int>(rounded);
}

} // namespace

// Works in two passes so that unambiguous legends claim their codes first: a key marked "AltGr"
// takes 0x138, and a key marked "Alt" is then left with 0x38 wherever it lies. The result has one
// entry per key, in the order of keys, and gives no code twice.
std::vector<int> scanCodesOfKeys(const std::vector<KleKey> &keys)
{
    std::vector<int> codes(keys.size(), 0);
    std::vector<bool> taken(0x200, false);
    std::vector<size_t> shared;
    const auto &table = keysByLegends();
    for (size_t i = 0; i < keys.size(); ++i) {
        auto it = table.find(lookupText(keys[i]));
        // Decals stay at 0 even when their text names a key, so they use up no code.
        if (it == table.end() || keys[i].decal)
            continue;
        if (it->second.size() > 1) {
            shared.push_back(i);
        } else if (!taken[static_cast<size_t>(it->second.front())]) {
            // The first key in file order wins; a later one with the same unshared legend finds
            // the code taken and stays at 0.
            codes[i] = it->second.front();
            taken[static_cast<size_t>(codes[i])] = true;
        }
    }
    // Sorts by x, then by y, so of two keys in one column the upper comes first, and exact ties
    // keep file order. The positions must be finite, as NaN has no place in an ordering;
    // layoutOfKle checks this before it calls.
    std::stable_sort(shared.begin(), shared.end(), [&keys](size_t a, size_t b) {
        return std::pair(keys[a].x, keys[a].y) < std::pair(keys[b].x, keys[b].y);
    });
    for (size_t i : shared) {
        // at() finds the entry because only keys found in the first pass are in shared. Each takes
        // the first code still free: of three keys marked "Shift" the leftmost gets 0x2A, the next
        // 0x36 and the third none.
        for (int code : table.at(lookupText(keys[i]))) {
            if (!taken[static_cast<size_t>(code)]) {
                codes[i] = code;
                taken[static_cast<size_t>(code)] = true;
                break;
            }
        }
    }
    return codes;
}

bool readKleFile(const std::string &path, KleKeyboard &out, std::string &error)
{
    std::string bytes;
    // The text is parsed only once it was read, and error comes from whichever of the two steps
    // failed.
    return readExchangeFile(path, FileKind::PhysicalLayout, bytes, error) && readKle(bytes, out, error);
}

bool layoutOfKle(const KleKeyboard &kle, const KeyNameService &names, KleImport &out, std::string &error)
{
    constexpr size_t kMostKeys = 511; // the keys a layout file holds (file_limits)
    // Clears what an earlier call left, so a refused keyboard leaves out empty.
    out = KleImport();
    if (kle.keys.empty()) {
        error = "it has no keys";
        return false;
    }
    if (kle.keys.size() > kMostKeys) {
        error = "it has " + std::to_string(kle.keys.size()) + " keys, more than the " + std::to_string(kMostKeys)
                + " a layout holds";
        return false;
    }
    // Farther than any keyboard reaches, a place is no place: its grid steps
    // would not fit the layout file's numbers.
    constexpr double kFarthest = 10000;
    for (size_t i = 0; i < kle.keys.size(); ++i) {
        const KleKey &k = kle.keys[i];
        // The second rectangle's numbers are not checked, since they are only compared and printed
        // below and do not enter the grid. At the limit a place is 40000 steps or 400000 pixels,
        // well within an int.
        for (double v : {k.x, k.y, k.w, k.h, k.r, k.rx, k.ry}) {
            if (!std::isfinite(v) || std::fabs(v) > kFarthest) {
                error = "key " + std::to_string(i + 1) + " is placed or sized beyond " + unitsText(kFarthest) + " key units";
                return false;
            }
        }
    }
    // Computed for the whole keyboard before any key is dropped, so codes is indexed like
    // kle.keys. A key left out below still holds on to its code.
    const std::vector<int> codes = scanCodesOfKeys(kle.keys);
    // Keeps the index into kle.keys beside the rectangle, because skipped keys make positions in
    // placed differ from it.
    struct Placed {
        Rect grid;
        size_t key;
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < kle.keys.size(); ++i) {
        const KleKey &key = kle.keys[i];
        QString legend;
        for (const QString &text : key.legends)
            legend += legend.isEmpty() || text.isEmpty() ? text : " " + text;
        // Names the key in the messages, counting from 1 in file order with decals included, for
        // example: key 3 "! 1" at 1, 0.
        const std::string what = "key " + std::to_string(i + 1) + (legend.isEmpty() ? "" : " \"" + legend.toLocal8Bit().toStdString() + "\"")
                                 + " at " + unitsText(key.x) + ", " + unitsText(key.y);
        if (key.decal) {
            out.notCarried.push_back(what + ": a decal, not a key; left out");
            continue;
        }
        double x = key.x, y = key.y;
        if (key.r != 0) {
            // Placed upright where its middle turns to.
            const double angle = key.r * M_PI / 180, cx = key.x + key.w / 2 - key.rx, cy = key.y + key.h / 2 - key.ry;
            // The key's middle is turned about (rx, ry), then half the size is taken off to get
            // the corner back. A 1 x 1 key at 0, 0 turned by 90 degrees about 0, 0 has its middle
            // go from 0.5, 0.5 to -0.5, 0.5, so it lands at -1, 0.
            x = key.rx + cx * std::cos(angle) - cy * std::sin(angle) - key.w / 2;
            y = key.ry + cx * std::sin(angle) + cy * std::cos(angle) - key.h / 2;
            out.notCarried.push_back(what + ": rotated by " + unitsText(key.r) + " degrees; placed upright");
        }
        bool onGrid = true;
        // Each edge is rounded by itself, not the width, so keys that touch still touch on the
        // grid. A 1-unit key at 0.3 spans steps 1 to 5, and its neighbour at 1.3 begins at 5.
        const Rect grid{steps(x, onGrid), steps(y, onGrid), steps(x + key.w, onGrid), steps(y + key.h, onGrid)};
        // A turned key is listed already, and its computed place rarely falls on a quarter.
        if (!onGrid && key.r == 0)
            out.notCarried.push_back(what + ": placed at the nearest quarter of a key unit");
        if (key.stepped)
            out.notCarried.push_back(what + ": its step is not drawn");
        else if (key.x2 != 0 || key.y2 != 0 || key.w2 != key.w || key.h2 != key.h)
            out.notCarried.push_back(what + ": its second part (" + unitsText(key.w2) + " x " + unitsText(key.h2)
                                     + ") is not drawn; the outline is its main part");
        // Rounding can close a narrow key up: at x 0, a width of 0.1 is 0.4 steps, so both edges
        // land on 0.
        if (grid.isEmpty()) {
            out.notCarried.push_back(what + ": too small for the grid; left out");
            continue;
        }
        std::vector<Rect> others;
        for (const Placed &p : placed)
            others.push_back(p.grid);
        // Compared with the keys accepted so far, so of two overlapping keys the earlier in the
        // file stays.
        if (overlapsAny(grid, others)) {
            out.notCarried.push_back(what + ": it would overlap another key; left out");
            continue;
        }
        placed.push_back({grid, i});
    }
    // Keys left of or above the origin (turned there, or moved there by
    // negative offsets) move the whole keyboard onto the grid.
    int left = 0, top = 0;
    // Starting from 0 means only negative places cause a shift; a keyboard that begins right of or
    // below the origin keeps its margin.
    for (const Placed &p : placed) {
        left = std::min(left, p.grid.left);
        top = std::min(top, p.grid.top);
    }
    LayoutContents &layout = out.layout;
    layout.gx = layout.gy = kKleGridStep;
    for (const Placed &p : placed) {
        CRectTr outline;
        // The same shift goes to all edges, so sizes and gaps are kept: with left at -4, a key
        // from -4 to 0 moves to 0 to 4.
        outline.m_grid = {p.grid.left - left, p.grid.top - top, p.grid.right - left, p.grid.bottom - top};
        outline.pixelsFromGrid(layout.gx, layout.gy);
        // The index is the outline's position in layout.outlines, pushed at the end of this round.
        // The CKeyW below refers to its outline through it, so both must stay in step.
        outline.m_keyIndex = static_cast<int>(layout.outlines.size());
        // Without a code the outline gets no CKeyW and no caption here; its legends from the file
        // are not used as a caption.
        if (const int code = codes[p.key]) {
            outline.m_caption = names.keyName(code);
            if (outline.m_caption.empty())
                outline.m_caption = scanCodeText(code);
            outline.m_assigned = 1;
            CKeyW key;
            key.m_keyIndex = outline.m_keyIndex;
            key.m_scanCode = code;
            layout.keys.push_back(key);
        }
        // Has to come before the outline is moved into the list.
        layout.bounds = layout.bounds.united(outline.m_rect);
        layout.outlines.push_back(std::move(outline));
    }
    return true;
}

bool importPhysicalLayout(CMorvaDoc &doc, const Services &services)
{
    const FilePromptRequest request = exchangePrompt(services, sid::KleImportTitle, sid::KleFilter, "*.json *.txt", true);
    std::string path;
    // A missing prompt service, a cancelled prompt and an empty path all end quietly, without a
    // message.
    if (!services.filePrompt || !services.filePrompt->prompt(request, path) || path.empty())
        return false;
    KleKeyboard kle;
    KleImport imported;
    std::string error;
    if (!readKleFile(path, kle, error) || !layoutOfKle(kle, *services.keyNames, imported, error)) {
        services.messages->show(messageById(sid::KleUnreadable, MessageIcon::Error, {path, error}));
        return false;
    }
    // Reached only with a complete layout, so a file that cannot be read or converted leaves the
    // document as it was.
    const std::vector<std::string> gone = doc.replaceLayout(imported.layout);
    if (!imported.notCarried.empty())
        services.messages->show(messageById(sid::KleNotCarried, MessageIcon::Warning, {itemLines(imported.notCarried)}));
    if (!gone.empty())
        services.messages->show(messageById(sid::KleKeysGone, MessageIcon::Information, {nameList(gone)}));
    return true;
}

} // namespace morva
