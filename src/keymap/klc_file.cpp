/*
 * Turns the bytes of a Windows layout source into a KlcLayout and back again. Reading decodes the
 * bytes to text and walks it line by line: a line whose first word is a section name goes to
 * header(), any other to row(), which reads it by the section last opened. The first bad line ends
 * the reading. SHIFTSTATE has to come before LAYOUT, because the number of states fixes the number
 * of cells in a row. Writing goes the other way, gathering lines in a list that is joined and
 * encoded at the end.
 */
#include "klc_file.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace morva {

namespace {

// The sections, in the order the Windows layout creator writes them.
const QStringList kSections = {"KBD",     "COPYRIGHT",   "COMPANY",      "LOCALENAME",   "LOCALEID",
                               "VERSION", "ATTRIBUTES",  "SHIFTSTATE",   "LAYOUT",       "LIGATURE",
                               "DEADKEY", "KEYNAME",     "KEYNAME_EXT",  "KEYNAME_DEAD", "DESCRIPTIONS",
                               "LANGUAGENAMES", "ENDKBD"};

// Bytes that begin with ff fe are read as UTF-16 LE, all others as UTF-8, with or without its own
// mark ef bb bf. On failure `text` may already have been filled, so it is used only after true.
bool decode(const std::string &bytes, QString &text, std::string &error)
{
    // fromRawData copies nothing: `data` borrows the memory of `bytes` and must not outlive it.
    const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype skip = 0;
    if (data.startsWith("\xff\xfe")) {
        encoding = QStringConverter::Utf16LE;
        skip = 2;
    } else if (data.startsWith("\xef\xbb\xbf")) {
        skip = 3;
    }
    // Stateless because the whole file comes in one call: a sequence cut short at the end, such as
    // an odd last byte in UTF-16, is then an error and is not held back for a next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    text = decoder.decode(data.mid(skip));
    // A surrogate alone is no character, though the decoder passes it on.
    if (decoder.hasError() || !text.isValidUtf16()) {
        error = encoding == QStringConverter::Utf8 ? "it is neither UTF-16 LE with a byte-order mark nor UTF-8"
                                                   : "its UTF-16 text is broken";
        return false;
    }
    return true;
}

// The line without its comment: "//" outside quotes, or ";" starting a word.
QString withoutComment(const QString &line)
{
    // A quote that is never closed keeps the rest of the line quoted, so no comment is found in
    // it. `COMPANY "A // B"` stays whole, `1.0 ; x` is cut before the semicolon, and `a;b` is kept
    // since the semicolon is inside a word.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '/' && i + 1 < line.size() && line[i + 1] == '/')
            return line.left(i);
        else if (!quoted && c == ';' && (i == 0 || line[i - 1].isSpace()))
            return line.left(i);
    }
    return line;
}

// The words of a line, a quoted text one word without its quotes.
QStringList wordsOf(const QString &line)
{
    QStringList words;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        if (i == line.size())
            break;
        // A quote counts only at the start of a word. Without a closing quote the word runs to the
        // end of the line. `""` gives an empty word, so an empty value still holds its place among
        // the words.
        if (line[i] == '"') {
            const qsizetype end = line.indexOf('"', i + 1);
            words << line.mid(i + 1, (end < 0 ? line.size() : end) - i - 1);
            i = end < 0 ? line.size() : end + 1;
            continue;
        }
        const qsizetype start = i;
        while (i < line.size() && !line[i].isSpace())
            ++i;
        words << line.mid(start, i - start);
    }
    return words;
}

// One character stands for itself, so "7" is the digit seven and not code 7; anything longer must
// be exactly four hexadecimal digits, as "0071" for q. Counting in UTF-32 lets a character past
// U+FFFF pass as one although it takes two UTF-16 units. The result may be half of a surrogate
// pair, which LIGATURE rows need and cellOf refuses.
std::optional<char32_t> characterOf(const QString &word)
{
    const std::u32string units = word.toStdU32String();
    if (units.size() == 1)
        return units[0];
    bool ok = false;
    const uint value = word.toUInt(&ok, 16);
    if (word.size() != 4 || !ok)
        return std::nullopt;
    return static_cast<char32_t>(value);
}

// Reads one cell of a LAYOUT row or the result in a DEADKEY row. "-1" is an empty cell, "00b4@" a
// dead key with accent U+00B4, and "q" and "0071" are the same character. No value means that the
// word is none of these, which callers report as an error.
std::optional<KlcCell> cellOf(const QString &word)
{
    if (word == "-1")
        return KlcCell{};
    if (word == "%%")
        return KlcCell{KlcCell::Kind::Ligature, 0};
    // The length check leaves a lone "@" to be the at sign itself and not a dead key without an
    // accent.
    const bool dead = word.size() > 1 && word.endsWith('@');
    const std::optional<char32_t> c = characterOf(dead ? word.chopped(1) : word);
    // A dead key is named by one UTF-16 unit.
    if (!c || (*c >= 0xd800 && *c < 0xe000) || (dead && *c > 0xffff))
        return std::nullopt;
    // Code 0 is read as an empty cell, so a Character or DeadKey cell made here never holds 0. The
    // import relies on that when it uses 0 for "no character".
    if (*c == 0)
        return KlcCell{};
    return KlcCell{dead ? KlcCell::Kind::DeadKey : KlcCell::Kind::Character, *c};
}

// "02" or "e05b" (an extended key).
std::optional<int> scanCodeOf(const QString &word)
{
    bool ok = false;
    const uint value = word.toUInt(&ok, 16);
    if (!ok || word.size() > 4)
        return std::nullopt;
    // The prefix e0 becomes the 0x100 bit: "e05b" gives 0x15b, while "5b" gives 0x5b. Any other
    // value above 0xff, such as "0153", is refused below.
    if ((value & 0xff00) == 0xe000)
        return static_cast<int>(0x100 | (value & 0xff));
    if (value > 0xff)
        return std::nullopt;
    return static_cast<int>(value);
}

// Ligature characters are UTF-16 units: a surrogate pair is one character.
std::u32string joinedUnits(const std::vector<char32_t> &units)
{
    // Going through a QString pairs the surrogates: the units d83d and de00 come back as the
    // single character U+1F600.
    QString text;
    for (char32_t unit : units)
        text += QChar(static_cast<char16_t>(unit));
    return text.toStdU32String();
}

// Reads one text into one KlcLayout. Line number, section and flags carry on from line to line and
// are not reset, so each reading needs a new reader.
class KlcReader {
public:
    explicit KlcReader(KlcLayout &out) : m_out(out) {}
    bool read(const QString &text, std::string &error);

private:
    bool fail(const std::string &why)
    {
        m_error = "line " + std::to_string(m_line) + ": " + why;
        return false;
    }
    bool header(const QStringList &words);
    bool row(const QStringList &words, const QString &line);
    bool layoutRow(const QStringList &words);

    KlcLayout &m_out;
    // The section last opened, empty until the first one. It decides how row() takes a line.
    QString m_section;
    int m_line = 0;
    std::string m_error;
    bool m_sawKbd = false, m_sawLayout = false;
};

// Stops at the first line that fails or at ENDKBD, after which nothing is looked at. Blank and
// comment lines are skipped but still counted, so that the numbers in errors match the file.
bool KlcReader::read(const QString &text, std::string &error)
{
    const QStringList lines = text.split('\n');
    for (const QString &raw : lines) {
        ++m_line;
        // The comment goes first and takes a carriage return behind it along; the check below
        // removes the one on lines without a comment.
        QString line = withoutComment(raw);
        if (line.endsWith('\r'))
            line.chop(1);
        const QStringList words = wordsOf(line);
        if (words.isEmpty())
            continue;
        const bool ok = kSections.contains(words[0]) ? header(words) : row(words, line);
        if (!ok) {
            error = m_error;
            return false;
        }
        if (m_section == "ENDKBD")
            break;
    }
    // These two errors concern the file as a whole and so carry no line number.
    if (!m_sawKbd) {
        error = "it has no KBD line: it is not a Windows layout source";
        return false;
    }
    if (!m_sawLayout) {
        error = "it has no LAYOUT section";
        return false;
    }
    return true;
}

// Opens a section and stores the values that stand on its own line. Sections without a branch
// here, such as ATTRIBUTES or KEYNAME, only change m_section.
bool KlcReader::header(const QStringList &words)
{
    m_section = words[0];
    const QString value = words.size() > 1 ? words[1] : QString();
    if (m_section == "KBD") {
        if (words.size() < 2)
            return fail("KBD has no name");
        m_sawKbd = true;
        m_out.name = value;
        m_out.text = words.size() > 2 ? words[2] : QString();
    } else if (m_section == "COPYRIGHT") {
        m_out.copyright = value;
    } else if (m_section == "COMPANY") {
        m_out.company = value;
    } else if (m_section == "LOCALENAME") {
        m_out.localeName = value;
    } else if (m_section == "LOCALEID") {
        m_out.localeId = value;
    } else if (m_section == "VERSION") {
        m_out.version = value;
    } else if (m_section == "SHIFTSTATE") {
        // Once LAYOUT has begun the states may not change, since the rows already read have one
        // cell for each state known then.
        if (!m_out.shiftStates.empty() || m_sawLayout)
            return fail("a second SHIFTSTATE");
    } else if (m_section == "LAYOUT") {
        if (m_out.shiftStates.empty())
            return fail("LAYOUT comes before SHIFTSTATE");
        m_sawLayout = true;
    } else if (m_section == "DEADKEY") {
        const std::optional<char32_t> accent = characterOf(value);
        if (!accent || *accent > 0xffff)
            return fail("DEADKEY names no character of one UTF-16 unit");
        // The table is added along with its header, so deadKeys.back() in row() is the table of
        // the section being read and exists whenever a DEADKEY row arrives.
        m_out.deadKeys.push_back({*accent, {}});
    }
    return true;
}

// Reads a line that opens no section. `words` is never empty here. The line itself is needed as
// well, because names may hold blanks that wordsOf would split at.
bool KlcReader::row(const QStringList &words, const QString &line)
{
    if (m_section == "SHIFTSTATE") {
        bool ok = false;
        const int state = words[0].toInt(&ok);
        if (!ok || state < 0 || state > 15)
            return fail("a shift state is a number from 0 to 15");
        m_out.shiftStates.push_back(state);
        return true;
    }
    if (m_section == "LAYOUT")
        return layoutRow(words);
    if (m_section == "LIGATURE") {
        bool ok = false;
        // The column counts from 0 within the SHIFTSTATE list and is not a shift state: with
        // states 0, 1, 2, 6 the number 3 means state 6. When the word is absent `ok` stays false
        // and the row is refused.
        const int cell = words.size() > 1 ? words[1].toInt(&ok) : -1;
        if (!ok || cell < 0 || static_cast<size_t>(cell) >= m_out.shiftStates.size() || words.size() < 3)
            return fail("a LIGATURE row is a virtual key, a shift state's column and characters");
        std::vector<char32_t> units;
        for (qsizetype i = 2; i < words.size(); ++i) {
            const std::optional<char32_t> unit = characterOf(words[i]);
            if (!unit)
                return fail("'" + words[i].toLocal8Bit().toStdString() + "' is no character");
            units.push_back(*unit);
        }
        m_out.ligatures.push_back({words[0], cell, joinedUnits(units)});
        return true;
    }
    if (m_section == "DEADKEY") {
        const std::optional<char32_t> base = characterOf(words[0]);
        // The result is read as a cell so that a trailing "@" marks a chained dead key. "-1",
        // "0000" and "%%" are cells too, but nothing a dead key can make, and are refused.
        const std::optional<KlcCell> result = words.size() == 2 ? cellOf(words[1]) : std::nullopt;
        if (!base || *base > 0xffff || !result || result->kind == KlcCell::Kind::None
            || result->kind == KlcCell::Kind::Ligature || result->character > 0xffff)
            return fail("a DEADKEY row is a character and what the dead key makes of it, each one UTF-16 unit");
        m_out.deadKeys.back().entries.push_back(
            {*base, result->character, result->kind == KlcCell::Kind::DeadKey});
        return true;
    }
    std::vector<KlcName> *names = m_section == "KEYNAME"         ? &m_out.keyNames
                                  : m_section == "KEYNAME_EXT"   ? &m_out.keyNamesExt
                                  : m_section == "KEYNAME_DEAD"  ? &m_out.keyNamesDead
                                  : m_section == "DESCRIPTIONS"  ? &m_out.descriptions
                                  : m_section == "LANGUAGENAMES" ? &m_out.languageNames
                                                                 : nullptr;
    if (names) {
        static const QRegularExpression code("^[0-9A-Fa-f]{1,8}$");
        // A code in quotes is refused because words[0] has lost its quotes, and cutting the line
        // at that word's length would then miss the start of the text. For `0409 German - Custom`
        // the code is "0409" and the text "German - Custom".
        if (!code.match(words[0]).hasMatch() || line.trimmed().startsWith('"'))
            return fail("a " + m_section.toStdString() + " row begins with a hexadecimal code");
        // The text is the rest of the line, quoted or not.
        QString text = line.trimmed().mid(words[0].size()).trimmed();
        if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
            text = text.mid(1, text.size() - 2);
        names->push_back({words[0], text});
        return true;
    }
    if (m_section.isEmpty())
        return fail("it does not begin with KBD: it is not a Windows layout source");
    // ATTRIBUTES and the like: words the layout's picture does not need.
    return true;
}

// Reads a key's row or the Caps Lock row that may follow an SGCap key. Scan code, virtual key and
// Cap are checked before the column count, so that the error names the most telling word.
bool KlcReader::layoutRow(const QStringList &words)
{
    const size_t states = m_out.shiftStates.size();
    // Such a row is taken only right after an SGCap row that has no Caps Lock cells yet. Anywhere
    // else "-1" goes on to scanCodeOf, which refuses it. Its cells may be fewer than the shift
    // states, as their number is not checked.
    if (words[0] == "-1" && words.size() >= 3 && !m_out.rows.empty() && m_out.rows.back().cap == "SGCap"
        && m_out.rows.back().capsLockCells.empty()) {
        // What the SGCap key above types with Caps Lock.
        for (qsizetype i = 3; i < words.size(); ++i) {
            const std::optional<KlcCell> cell = cellOf(words[i]);
            if (!cell)
                return fail("'" + words[i].toLocal8Bit().toStdString() + "' is neither a character nor four hexadecimal digits");
            m_out.rows.back().capsLockCells.push_back(*cell);
        }
        return true;
    }
    const std::optional<int> scanCode = scanCodeOf(words[0]);
    if (!scanCode)
        return fail("'" + words[0].toLocal8Bit().toStdString() + "' is no scan code");
    static const QRegularExpression virtualKey("^[A-Za-z0-9_]+$"), cap("^([0-9]+|SGCap)$");
    if (words.size() > 2 && !virtualKey.match(words[1]).hasMatch())
        return fail("'" + words[1].toLocal8Bit().toStdString() + "' is no virtual key");
    if (words.size() > 2 && !cap.match(words[2]).hasMatch())
        return fail("the Cap value '" + words[2].toLocal8Bit().toStdString() + "' is neither a number nor SGCap");
    // From here on words[1] and words[2] exist and each stored row has exactly one cell per shift
    // state. The import indexes shiftStates by cell number and depends on this.
    if (static_cast<size_t>(words.size()) != 3 + states)
        return fail("the row has " + std::to_string(words.size() - 3) + " columns where SHIFTSTATE lists "
                    + std::to_string(states));
    KlcRow row;
    row.scanCode = *scanCode;
    row.virtualKey = words[1];
    row.cap = words[2];
    row.line = m_line;
    for (size_t i = 0; i < states; ++i) {
        const QString &word = words[static_cast<qsizetype>(3 + i)];
        const std::optional<KlcCell> cell = cellOf(word);
        if (!cell)
            return fail("'" + word.toLocal8Bit().toStdString() + "' is neither a character nor four hexadecimal digits");
        row.cells.push_back(*cell);
    }
    m_out.rows.push_back(std::move(row));
    return true;
}

// ---- writing

bool writtenAsItself(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Pads to four lowercase digits, 0xb4 giving "00b4". A value past 0xffff would come out longer,
// which is why cellWord turns such characters into "%%".
QString hex4(uint value) { return QString("%1").arg(value, 4, 16, QChar('0')); }

QString characterWord(char32_t c) { return writtenAsItself(c) ? QString(QChar(static_cast<char16_t>(c))) : hex4(c); }

QString cellWord(const KlcCell &cell)
{
    switch (cell.kind) {
    case KlcCell::Kind::None: return "-1";
    case KlcCell::Kind::Ligature: return "%%";
    case KlcCell::Kind::DeadKey: return hex4(cell.character) + "@";
    case KlcCell::Kind::Character: break;
    }
    return cell.character > 0xffff ? QString("%%") : characterWord(cell.character);
}

// The cell as the comment behind a row shows it. Codes below 0x20 appear as digits, since a line
// feed written as itself would break the row in two.
QString shown(const KlcCell &cell)
{
    if (cell.kind == KlcCell::Kind::None)
        return "<none>";
    const QString c = cell.character >= 0x20 ? QString::fromUcs4(&cell.character, 1) : hex4(cell.character);
    return cell.kind == KlcCell::Kind::DeadKey ? c + " (dead)" : c;
}

// A text in quotes; a quote in it would end them, so it becomes an apostrophe.
QString quoted(const QString &text) { return "\"" + QString(text).replace('"', '\'') + "\""; }

// A word of its own: in quotes where it is empty or holds blanks.
QString word(const QString &text)
{
    // An empty text is quoted because it would otherwise vanish between the tabs and the words
    // after it would move up by one.
    const bool blank = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    return text.isEmpty() || blank ? quoted(text) : text;
}

// A name's text: a key's name is a word, quoted where it holds blanks (as the
// Windows layout creator writes "Num Enter"); a description or a language
// is the rest of the line as it is, quoted only where a comment would
// start in it or its blanks at either end would be lost.
QString nameText(const QString &text, bool restOfLine)
{
    const QString kept = QString(text).replace('"', '\'');
    if (!restOfLine)
        return word(kept);
    // The pattern finds the same comment starts as withoutComment: "//" anywhere, or a semicolon
    // at the start or after a blank. If one of them changes, the other has to follow.
    static const QRegularExpression comment("//|(^|\\s);");
    const bool quote = kept.isEmpty() || kept.front().isSpace() || kept.back().isSpace() || comment.match(kept).hasMatch();
    return quote ? quoted(kept) : kept;
}

void names(QStringList &out, const char *section, const std::vector<KlcName> &rows, bool restOfLine)
{
    out << section << "";
    for (const KlcName &name : rows)
        out << word(name.code) + "\t" + nameText(name.text, restOfLine);
    out << "";
}

} // namespace

// When decoding fails `out` is left as it was; when a later line fails it holds whatever was read
// up to there.
bool readKlc(const std::string &bytes, KlcLayout &out, std::string &error)
{
    QString text;
    if (!decode(bytes, text, error))
        return false;
    out = KlcLayout();
    return KlcReader(out).read(text, error);
}

// Each item of `out` is one line and an empty item a blank line.
std::string writeKlc(const KlcLayout &layout)
{
    QStringList out;
    out << "KBD\t" + word(layout.name) + "\t" + quoted(layout.text) << "";
    out << "COPYRIGHT\t" + quoted(layout.copyright) << "";
    out << "COMPANY\t" + quoted(layout.company) << "";
    out << "LOCALENAME\t" + quoted(layout.localeName) << "";
    out << "LOCALEID\t" + quoted(layout.localeId) << "";
    out << "VERSION\t" + word(layout.version) << "";
    out << "SHIFTSTATE" << "";
    QString heading = "//SC\tVK_\t\tCap";
    for (size_t i = 0; i < layout.shiftStates.size(); ++i) {
        // The labels begin at 4 because scan code, virtual key and Cap are the first three
        // columns.
        out << QString::number(layout.shiftStates[i]) + "\t//Column " + QString::number(i + 4);
        heading += "\t" + QString::number(layout.shiftStates[i]);
    }
    out << "" << "LAYOUT\t\t;an extra '@' at the end is a dead key" << "" << heading << "";
    // A copy, because characters past U+FFFF found in the rows below add ligatures of their own
    // and the layout is const.
    std::vector<KlcLigature> ligatures = layout.ligatures;
    for (const KlcRow &row : layout.rows) {
        // The reverse of scanCodeOf: 0x138 becomes "e038" and 0x1e becomes "1e".
        const QString scan = row.scanCode > 0xff ? "e0" + QString("%1").arg(row.scanCode & 0xff, 2, 16, QChar('0'))
                                                 : QString("%1").arg(row.scanCode, 2, 16, QChar('0'));
        // The second tab behind a name shorter than eight letters only lines up the columns; the
        // reader takes any run of blanks as one gap.
        QString line = scan + "\t" + row.virtualKey + "\t" + (row.virtualKey.size() < 8 ? "\t" : "") + row.cap;
        QStringList comment;
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const KlcCell &cell = row.cells[i];
            line += "\t" + cellWord(cell);
            comment << shown(cell);
            // cellWord has written "%%" for this cell, so the LIGATURE section must list it under
            // the same virtual key and cell number. U+1F600 is written there as d83d and de00.
            if (cell.kind == KlcCell::Kind::Character && cell.character > 0xffff)
                ligatures.push_back({row.virtualKey, static_cast<int>(i), std::u32string(1, cell.character)});
        }
        out << line + "\t// " + comment.join(", ");
        if (!row.capsLockCells.empty()) {
            QString capsLock = "-1\t-1\t\t0";
            for (const KlcCell &cell : row.capsLockCells)
                capsLock += "\t" + cellWord(cell);
            out << capsLock;
        }
    }
    out << "";
    // Comes after the rows because only then is the list complete.
    if (!ligatures.empty()) {
        out << "LIGATURE" << "" << "//VK_\tMod#\tChar0\tChar1\tChar2\tChar3" << "";
        for (const KlcLigature &ligature : ligatures) {
            QString line = ligature.virtualKey + "\t" + QString::number(ligature.cell);
            for (QChar unit : QString::fromStdU32String(ligature.characters))
                line += "\t" + hex4(unit.unicode());
            out << line;
        }
        out << "";
    }
    for (const KlcDeadKey &dead : layout.deadKeys) {
        out << "DEADKEY\t" + hex4(dead.accent) << "";
        for (const KlcDeadKeyEntry &entry : dead.entries)
            out << hex4(entry.base) + "\t" + hex4(entry.result) + (entry.resultIsDead ? "@" : "") + "\t// "
                       + QString::fromUcs4(&entry.base, 1) + " -> " + QString::fromUcs4(&entry.result, 1);
        out << "";
    }
    names(out, "KEYNAME", layout.keyNames, false);
    names(out, "KEYNAME_EXT", layout.keyNamesExt, false);
    names(out, "KEYNAME_DEAD", layout.keyNamesDead, false);
    names(out, "DESCRIPTIONS", layout.descriptions, true);
    names(out, "LANGUAGENAMES", layout.languageNames, true);
    out << "ENDKBD" << "";
    const QString text = out.join("\r\n");
    // The encoder writes no byte-order mark unless told to, so the mark is put in front by hand.
    // The result holds zero bytes and has to be handled by its size, not as a C string.
    QStringEncoder encoder(QStringConverter::Utf16LE);
    const QByteArray bytes = QByteArray("\xff\xfe", 2) + QByteArray(encoder.encode(text));
    return bytes.toStdString();
}

} // namespace morva
